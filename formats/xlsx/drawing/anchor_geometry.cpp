// formats/xlsx/drawing/anchor_geometry.cpp — anchors read from and written to drawing parts.
#include "formats/xlsx/drawing/anchor_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formats/shared/xml/xml_text.h"
#include "model/geometry.h"

namespace calvix::xlsx {

namespace {

// Converts between drawing anchors in EMU and the model's cell, pixel offset and pixel size.
// Reading clamps indexes and lengths, then takes differences of sheet positions to find a two-cell
// anchor's size, or looks up the cell under an absolute position. Writing goes the other way: it
// adds the size to the start position and finds the cell where the object ends. Both directions
// use the sheet's column and row positions, so those must be final before an anchor is converted.
constexpr std::uint32_t kColumnCount = 16384;
constexpr std::uint32_t kRowCount = 1048576;
constexpr double kPixelClamp = 10'000'000.0;

std::optional<std::string_view> child_text(const XmlElement& element, std::string_view name) {
    const XmlElement* child = element.child(name);
    if (!child) return std::nullopt;
    return std::string_view(child->text);
}

// A missing or unreadable text gives 0. The clamp works on the 64-bit value, so column 20000
// becomes 16383 and 4294967296 cannot wrap to 0 in the cast. count must be at least 1, or count -
// 1 would wrap.
std::uint32_t clamped_index(std::optional<std::string_view> text, std::uint32_t count) {
    if (!text) return 0;
    const auto value = parse_xml_i64(*text);
    if (!value) return 0;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(*value, 0, count - 1));
}

float clamp_pixels(double px) {
    const float stored = static_cast<float>(std::clamp(px, -kPixelClamp, kPixelClamp));
    return stored < 0 ? 0.0f : stored;
}

std::uint32_t end_col(const model::Sheet& sheet, double right) {
    return model::index_at_offset(right, sheet.default_col_width, *sheet.cols, kColumnCount);
}

std::uint32_t end_row(const model::Sheet& sheet, double bottom) {
    return model::index_at_offset(bottom, sheet.default_row_height, *sheet.rows, kRowCount);
}

// Takes the column before the row, unlike CellRef. The children are written in the order the
// drawing schema fixes. The tag goes out unescaped, so it must be a plain element name.
void push_marker(std::string& out, std::string_view tag, std::uint32_t col, std::int64_t col_off,
                 std::uint32_t row, std::int64_t row_off) {
    out += "<xdr:";
    out += tag;
    out += "><xdr:col>";
    push_decimal(out, col);
    out += "</xdr:col><xdr:colOff>";
    push_signed_decimal(out, col_off);
    out += "</xdr:colOff><xdr:row>";
    push_decimal(out, row);
    out += "</xdr:row><xdr:rowOff>";
    push_signed_decimal(out, row_off);
    out += "</xdr:rowOff></xdr:";
    out += tag;
    out += '>';
}

}  // namespace

float emu_text_to_pixels(std::optional<std::string_view> text) {
    if (!text) return 0;
    const auto emu = parse_xml_i64(*text);
    if (!emu) return 0;
    // "19050" gives 2 pixels, and "-9525" gives -1, which clamp_pixels turns into 0.
    return clamp_pixels(static_cast<double>(*emu) / kEmuPerPixel);
}

AnchorMarker read_anchor_marker(const XmlElement& marker) {
    AnchorMarker out;
    out.col = clamped_index(child_text(marker, "col"), kColumnCount);
    out.row = clamped_index(child_text(marker, "row"), kRowCount);
    // The offset is not compared with the column's width, so it may reach beyond the cell.
    out.dx = emu_text_to_pixels(child_text(marker, "colOff"));
    out.dy = emu_text_to_pixels(child_text(marker, "rowOff"));
    return out;
}

std::optional<model::Anchor> read_anchor(const model::Sheet& sheet, const XmlElement& element) {
    model::Anchor anchor;
    if (element.name == "twoCellAnchor" || element.name == "oneCellAnchor") {
        const XmlElement* from_element = element.child("from");
        if (!from_element) return std::nullopt;
        const AnchorMarker from = read_anchor_marker(*from_element);
        // CellRef takes the row first.
        anchor.cell = CellRef{from.row, from.col};
        anchor.dx = from.dx;
        anchor.dy = from.dy;
        if (element.name == "oneCellAnchor") {
            // Without ext the width and height keep the model's defaults.
            if (const XmlElement* ext = element.child("ext")) {
                anchor.width = emu_text_to_pixels(ext->attr("cx"));
                anchor.height = emu_text_to_pixels(ext->attr("cy"));
            }
            anchor.mode = model::AnchorMode::MoveOnly;
            return anchor;
        }
        const XmlElement* to_element = element.child("to");
        // Without a to marker the end equals the start, which gives a size of 0 by 0.
        const AnchorMarker to = to_element ? read_anchor_marker(*to_element) : from;
        // Size comes from sheet positions: a start column at 64 with offset 10 and an end column
        // at 192 with offset 20 give 212 - 74 = 138 pixels.
        const double x1 = sheet.col_left(from.col) + from.dx;
        const double x2 = sheet.col_left(to.col) + to.dx;
        const double y1 = sheet.row_top(from.row) + from.dy;
        const double y2 = sheet.row_top(to.row) + to.dy;
        // An end that lies before the start counts as size 0.
        anchor.width = static_cast<float>(std::max(x2 - x1, 0.0));
        anchor.height = static_cast<float>(std::max(y2 - y1, 0.0));
        const auto edit_as = element.attr("editAs");
        // An absent or unknown editAs means MoveAndSize, which is why two_cell_anchor_xml writes
        // no attribute for that mode.
        anchor.mode = edit_as == "oneCell"    ? model::AnchorMode::MoveOnly
                      : edit_as == "absolute" ? model::AnchorMode::Absolute
                                              : model::AnchorMode::MoveAndSize;
        return anchor;
    }
    if (element.name != "absoluteAnchor") return std::nullopt;
    double x = 0, y = 0;
    if (const XmlElement* pos = element.child("pos")) {
        x = emu_text_to_pixels(pos->attr("x"));
        y = emu_text_to_pixels(pos->attr("y"));
    }
    if (const XmlElement* ext = element.child("ext")) {
        anchor.width = emu_text_to_pixels(ext->attr("cx"));
        anchor.height = emu_text_to_pixels(ext->attr("cy"));
    }
    // The model always anchors to a cell, so the position is split into the cell found there and
    // the remainder: x = 100 over a column starting at 64 leaves dx = 36.
    const std::uint32_t col = end_col(sheet, x);
    const std::uint32_t row = end_row(sheet, y);
    anchor.cell = CellRef{row, col};
    anchor.dx = static_cast<float>(std::max(x - sheet.col_left(col), 0.0));
    anchor.dy = static_cast<float>(std::max(y - sheet.row_top(row), 0.0));
    anchor.mode = model::AnchorMode::Absolute;
    return anchor;
}

std::int64_t pixels_to_emu(double pixels) {
    // Tested first because std::max would pass NaN through, and casting NaN to an integer is
    // undefined.
    if (std::isnan(pixels)) return 0;
    // Rounds to the nearest unit: 0.75 pixels are 7143.75 EMU and become 7144.
    const double emu = std::round(std::max(pixels, 0.0) * kEmuPerPixel);
    constexpr double kMax = 9.2233720368547748e18;  // 2^63, the first double past the range
    // The largest int64 has no exact double, so the test is against 2^63 itself; casting that
    // value or more would be undefined.
    if (emu >= kMax) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(emu);
}

AnchorXml two_cell_anchor_xml(const model::Sheet& sheet, const model::Anchor& anchor) {
    const double left = sheet.col_left(anchor.cell.col);
    const double top = sheet.row_top(anchor.cell.row);
    // A negative width counts as 0, so the end never falls left of the start.
    const double right = left + anchor.dx + std::max(anchor.width, 0.0f);
    const double bottom = top + anchor.dy + std::max(anchor.height, 0.0f);
    const std::uint32_t col = end_col(sheet, right);
    const std::uint32_t row = end_row(sheet, bottom);
    AnchorXml out;
    out.open.reserve(256);
    out.open += "<xdr:twoCellAnchor";
    if (anchor.mode == model::AnchorMode::MoveOnly) out.open += " editAs=\"oneCell\"";
    if (anchor.mode == model::AnchorMode::Absolute) out.open += " editAs=\"absolute\"";
    out.open += '>';
    push_marker(out.open, "from", anchor.cell.col, pixels_to_emu(anchor.dx), anchor.cell.row,
                pixels_to_emu(anchor.dy));
    // The end offset is measured from the left edge of the end column, not from the start cell.
    push_marker(out.open, "to", col, pixels_to_emu(right - sheet.col_left(col)), row,
                pixels_to_emu(bottom - sheet.row_top(row)));
    // The view refers to a string literal, so it stays valid for as long as the program runs.
    out.close = "</xdr:twoCellAnchor>";
    return out;
}

std::string xfrm_xml(std::string_view tag, const model::Anchor& anchor) {
    std::string out;
    out += '<';
    out += tag;
    out += "><a:off x=\"0\" y=\"0\"/><a:ext cx=\"";
    push_signed_decimal(out, pixels_to_emu(anchor.width));
    out += "\" cy=\"";
    push_signed_decimal(out, pixels_to_emu(anchor.height));
    out += "\"/></";
    out += tag;
    out += '>';
    return out;
}

}  // namespace calvix::xlsx
