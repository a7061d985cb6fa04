// formats/xlsx/write/ink_shape_writer.cpp — ink strokes written to drawing parts.
#include "formats/xlsx/write/ink_shape_writer.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/drawing/anchor_geometry.h"
#include "formats/xlsx/write/drawing_part_writer.h"

namespace calvix::xlsx {

namespace {

// Turns an ink shape into the text of one xdr:sp element. write_ink_shape runs its checks on kind,
// outline, pen, box, points and colour before it builds any text, and returns none at the first
// that fails, so no partial element comes out. points_of parses the stroke's text, with
// read_number for each coordinate, and the EMU values it returns become the moveTo and lnTo steps
// of the path.
constexpr std::uint32_t kHighlighterPen = 8;  // wider pens draw translucent

// from_chars has to consume the whole text: an empty string, "12px" or " 3" gives none instead of
// a partial value.
std::optional<double> read_number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // The negated comparison also refuses NaN, which from_chars accepts as text and which compares
    // false with everything. The bound keeps the later scaling and rounding to EMU on finite
    // values.
    if (!(std::abs(value) <= kMaxInkLength)) return std::nullopt;
    return value;
}

// The points in EMU, or none when the text is not a list of "x,y" pairs.
std::optional<std::vector<std::pair<std::int64_t, std::int64_t>>> points_of(std::string_view text) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        // For "1,2;3,4" the first item is "1,2" and start moves to 4; the next search finds no
        // ';', so the item is the rest, "3,4". A trailing ';' leaves an empty item without a
        // comma, which fails the whole list.
        const std::string_view item = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::size_t comma = item.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        const auto x = read_number(item.substr(0, comma));
        const auto y = read_number(item.substr(comma + 1));
        if (!x || !y) return std::nullopt;
        // Tested before the append, so exactly kMaxInkPoints points pass and one more gives none.
        if (out.size() == kMaxInkPoints) return std::nullopt;
        out.emplace_back(std::llround(*x * kEmuPerPixel), std::llround(*y * kEmuPerPixel));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (out.size() < 2) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> write_ink_shape(const model::Shape& shape, const model::Theme& theme,
                                           std::uint32_t object_id) {
    if (shape.kind != model::ShapeKind::Ink || (shape.format && shape.format->no_line)) {
        return std::nullopt;
    }
    std::uint32_t pen = 2;
    if (shape.fill.kind() == model::Color::Kind::Rgb) {
        // The pen width in pixels travels in the red byte of an RGB fill: 0x0C0000 gives 12, and 0
        // is raised to 1. A fill of another kind leaves the width at 2.
        pen = std::max<std::uint32_t>((shape.fill.rgb_value() >> 16) & 0xFF, 1);
        if (pen > kMaxInkPenWidth) return std::nullopt;
    }
    const model::Anchor& a = shape.anchor;
    // Written as a negated conjunction so that a NaN width or height fails too.
    if (!(a.width > 0 && a.width <= kMaxInkLength && a.height > 0 && a.height <= kMaxInkLength) ||
        !std::isfinite(a.dx) || !std::isfinite(a.dy)) {
        return std::nullopt;
    }
    const auto points = points_of(shape.text.view());
    if (!points) return std::nullopt;
    const auto rgb = shape.line.to_rgb(theme);
    if (!rgb) return std::nullopt;

    std::string out = "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"";
    push_decimal(out, object_id);
    out += "\" name=\"Ink ";
    push_decimal(out, object_id);
    out += "\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>";
    out += xfrm_xml("a:xfrm", a);
    out += "<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:pathLst><a:path w=\"";
    // The path's box is held to at least 1 EMU even if a tiny width converts to 0.
    push_signed_decimal(out, std::max<std::int64_t>(pixels_to_emu(a.width), 1));
    out += "\" h=\"";
    push_signed_decimal(out, std::max<std::int64_t>(pixels_to_emu(a.height), 1));
    out += "\" fill=\"none\">";
    for (std::size_t i = 0; i < points->size(); ++i) {
        const std::string_view step = i == 0 ? "moveTo" : "lnTo";
        out += "<a:";
        out += step;
        out += "><a:pt x=\"";
        push_signed_decimal(out, (*points)[i].first);
        out += "\" y=\"";
        push_signed_decimal(out, (*points)[i].second);
        out += "\"/></a:";
        out += step;
        out += '>';
    }
    out += "</a:path></a:pathLst></a:custGeom><a:noFill/><a:ln w=\"";
    // Pixels to EMU: the default pen of 2 gives 19050.
    push_decimal(out, std::uint64_t{pen} * 9525);
    out += "\" cap=\"flat\"><a:solidFill><a:srgbClr val=\"";
    out += rgb_hex(*rgb);
    out += "\">";
    if (pen > kHighlighterPen) out += "<a:alpha val=\"45000\"/>";
    out += "</a:srgbClr></a:solidFill><a:miter/></a:ln></xdr:spPr></xdr:sp>";
    return out;
}

}  // namespace calvix::xlsx
