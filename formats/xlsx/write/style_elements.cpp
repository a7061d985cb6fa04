// formats/xlsx/write/style_elements.cpp — the element texts of style pieces.
#include "formats/xlsx/write/style_elements.h"

#include <array>
#include <cstdio>

#include "formats/shared/xml/xml_text.h"
#include "model/enum_text.h"
#include "model/styles/border_style_names.h"

namespace calvix::xlsx {

namespace {

// Turns fonts, fills, borders, alignment and protection into the element texts of the styles part,
// each returned as a string of its own. Fonts, fills and borders get their colours through
// `color_attrs_xml`. Fonts and fills have two forms: a complete one, and a differential one that
// leaves out what the rule's format does not set. The comparisons at the end work on the model's
// values, not on the written text.
constexpr std::array<std::string_view, 19> kPatternNames = {
    "none",      "solid",    "mediumGray",     "darkGray",        "lightGray",
    "gray125",   "gray0625", "darkHorizontal", "darkVertical",    "darkDown",
    "darkUp",    "darkGrid", "darkTrellis",    "lightHorizontal", "lightVertical",
    "lightDown", "lightUp",  "lightGrid",      "lightTrellis"};

constexpr std::array<std::string_view, 8> kHAlignNames = {
    "general", "left", "center", "right", "fill", "justify", "centerContinuous", "distributed"};

constexpr std::array<std::string_view, 5> kVAlignNames = {"top", "center", "bottom", "justify",
                                                          "distributed"};

// The enum's number is the index, so each name array has to keep the order of its enum. A value
// past the end, or a negative one that the cast makes huge, gives the first name.
template <std::size_t N, class E>
std::string_view name_of(const std::array<std::string_view, N>& names, E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : names[0];
}

// The colour counts even for lines of style None, so two such lines can differ here although both
// are written as the same empty element.
bool same_line(const model::BorderLine& a, const model::BorderLine& b) noexcept {
    return a.style == b.style && a.color.eq(b.color);
}

// Written flag elements: <b/>, or <b val="0"/> for a clear flag a
// differential format states.
void flag_element(std::string& out, std::string_view tag, bool on, bool stated) {
    if (on) {
        out += '<';
        out += tag;
        out += "/>";
    } else if (stated) {
        out += '<';
        out += tag;
        out += " val=\"0\"/>";
    }
}

}  // namespace

std::string color_attrs_xml(const model::Color& color) {
    switch (color.kind()) {
        case model::Color::Kind::Auto:
            return "auto=\"1\"";
        case model::Color::Kind::Rgb: {
            // The mask keeps the value to six digits behind the opaque alpha FF, so the text fits
            // the buffer: 0x1F gives FF00001F.
            char buf[32];
            std::snprintf(buf, sizeof buf, "rgb=\"FF%06X\"", color.rgb_value() & 0xFFFFFFu);
            return buf;
        }
        case model::Color::Kind::Theme: {
            std::string out = "theme=\"" + std::to_string(color.theme_index()) + "\"";
            // The model holds the tint in thousandths and the file as a fraction: -250 is written
            // as -0.25. Zero is the default and is left out.
            if (color.tint() != 0)
                out += " tint=\"" + format_xml_number(color.tint() / 1000.0) + "\"";
            return out;
        }
    }
    return "auto=\"1\"";
}

// A null `dxf` asks for the complete font, and any other for a differential one, where `dxf` tells
// which properties are stated even if they hold their default value. `write_minor_scheme` matters
// only for the complete font.
std::string write_font_xml(const model::Font& font, const model::DxfStated* dxf,
                           bool write_minor_scheme) {
    const bool diff = dxf != nullptr;
    std::string out = "<font>";
    flag_element(out, "b", font.bold, diff && dxf->bold);
    flag_element(out, "i", font.italic, diff && dxf->italic);
    flag_element(out, "strike", font.strike, diff && dxf->strike);
    switch (font.underline) {
        case model::Underline::Single:
            out += "<u/>";
            break;
        case model::Underline::Double:
            out += "<u val=\"double\"/>";
            break;
        case model::Underline::SingleAccounting:
            out += "<u val=\"singleAccounting\"/>";
            break;
        case model::Underline::DoubleAccounting:
            out += "<u val=\"doubleAccounting\"/>";
            break;
        case model::Underline::None:
            // A differential font has to say "none" to take away the cell's underline; leaving the
            // element out would keep it.
            if (diff && dxf->underline) out += "<u val=\"none\"/>";
            break;
    }
    if (font.vert == model::VertAlign::Superscript) out += "<vertAlign val=\"superscript\"/>";
    if (font.vert == model::VertAlign::Subscript) out += "<vertAlign val=\"subscript\"/>";
    // In a differential font 11 points counts as not set unless `dxf` states it, so a rule that
    // sets 11 on purpose still writes it.
    if (!diff || font.size != 11.0f || dxf->size)
        out += "<sz val=\"" + format_xml_number(static_cast<double>(font.size)) + "\"/>";
    if (!diff) {
        out += font.color.is_auto() ? std::string("<color theme=\"1\"/>")
                                    : "<color " + color_attrs_xml(font.color) + "/>";
        // A missing family, or one of 15 and above, is written as 2.
        const unsigned family = font.family && *font.family < 15 ? *font.family : 2;
        out += "<name val=\"" + escape_xml_attr(font.name) + "\"/><family val=\"" +
               std::to_string(family) + "\"/>";
        if (font.charset) out += "<charset val=\"" + std::to_string(*font.charset) + "\"/>";
        if (write_minor_scheme) out += "<scheme val=\"minor\"/>";
    } else {
        // An automatic colour is left out here, whereas the complete font writes theme colour 1
        // for it.
        if (!font.color.is_auto()) out += "<color " + color_attrs_xml(font.color) + "/>";
        if (font.name != "Calibri" || dxf->name)
            out += "<name val=\"" + escape_xml_attr(font.name) + "\"/>";
        if (dxf->scheme) out += "<scheme val=\"" + escape_xml_attr(*dxf->scheme) + "\"/>";
    }
    out += "</font>";
    return out;
}

std::string write_fill_xml(const model::Fill& fill, bool differential) {
    if (fill.pattern == model::PatternType::None)
        return "<fill><patternFill patternType=\"none\"/></fill>";
    // In a differential format readers take the colour of a solid fill from bgColor, the reverse
    // of a cell's fill, so the foreground colour is written to both. The fill's own background
    // colour is not used.
    if (differential && fill.pattern == model::PatternType::Solid && !fill.fg.is_auto()) {
        const std::string c = color_attrs_xml(fill.fg);
        return "<fill><patternFill patternType=\"solid\"><fgColor " + c + "/><bgColor " + c +
               "/></patternFill></fill>";
    }
    std::string out = "<fill><patternFill patternType=\"";
    out += name_of(kPatternNames, fill.pattern);
    out += "\">";
    // A rule's format leaves out the colours it does not set, which keep the
    // cell's own; an automatic colour written there reads as black.
    if (differential) {
        if (!fill.fg.is_auto()) out += "<fgColor " + color_attrs_xml(fill.fg) + "/>";
        if (!fill.bg.is_auto()) out += "<bgColor " + color_attrs_xml(fill.bg) + "/>";
        out += "</patternFill></fill>";
        return out;
    }
    // An automatic foreground becomes system colour 64, except for gray125, which is written
    // without fgColor.
    if (!fill.fg.is_auto())
        out += "<fgColor " + color_attrs_xml(fill.fg) + "/>";
    else if (fill.pattern != model::PatternType::Gray125)
        out += "<fgColor indexed=\"64\"/>";
    out += fill.bg.is_auto() ? std::string("<bgColor indexed=\"64\"/>")
                             : "<bgColor " + color_attrs_xml(fill.bg) + "/>";
    out += "</patternFill></fill>";
    return out;
}

std::string write_border_side_xml(std::string_view element, const model::BorderLine& line) {
    std::string out = "<";
    out += element;
    // A side without a line still gets its empty element, such as <left/>, and its colour is
    // dropped.
    if (line.style == model::BorderStyle::None) return out + "/>";
    out += " style=\"";
    out += model::border_style_name(line.style);
    out += "\">";
    out += line.color.is_auto() ? std::string("<color indexed=\"64\"/>")
                                : "<color " + color_attrs_xml(line.color) + "/>";
    out += "</";
    out += element;
    out += '>';
    return out;
}

std::string write_border_xml(const model::Borders& b) {
    std::string out = "<border";
    if (b.diag_up.style != model::BorderStyle::None) out += " diagonalUp=\"1\"";
    if (b.diag_down.style != model::BorderStyle::None) out += " diagonalDown=\"1\"";
    out += '>';
    out += write_border_side_xml("left", b.left);
    out += write_border_side_xml("right", b.right);
    out += write_border_side_xml("top", b.top);
    out += write_border_side_xml("bottom", b.bottom);
    // The file has one diagonal element for both directions, so the downward line wins when both
    // are set: thin down and thick up give both flags and a thin line.
    out += write_border_side_xml(
        "diagonal", b.diag_down.style != model::BorderStyle::None ? b.diag_down : b.diag_up);
    out += "</border>";
    return out;
}

std::string alignment_xml(const model::Alignment& a) {
    // 1..90 counter-clockwise as they stand, -90..-1 clockwise as 91..180,
    // 255 vertical text; anything else has no file form.
    std::optional<int> rotation;
    // Clockwise angles continue after 90, so -45 becomes 90 + 45 = 135. A value such as 120 leaves
    // `rotation` empty, and no textRotation is written.
    if (a.rotation == 255 || (a.rotation >= 1 && a.rotation <= 90))
        rotation = a.rotation;
    else if (a.rotation >= -90 && a.rotation <= -1)
        rotation = 90 - a.rotation;
    // An empty string tells the caller that no alignment element is needed. The test has to cover
    // every property written below, or a cell with only that one set would lose it.
    if (a.h == model::HAlign::General && a.v == model::VAlign::Bottom && a.rotation == 0 &&
        a.indent == 0 && !a.wrap && !a.shrink)
        return {};
    std::string out = "<alignment";
    if (a.h != model::HAlign::General) {
        out += " horizontal=\"";
        out += name_of(kHAlignNames, a.h);
        out += '"';
    }
    if (a.v != model::VAlign::Bottom) {
        out += " vertical=\"";
        out += name_of(kVAlignNames, a.v);
        out += '"';
    }
    if (rotation) out += " textRotation=\"" + std::to_string(*rotation) + "\"";
    if (a.wrap) out += " wrapText=\"1\"";
    if (a.indent != 0) out += " indent=\"" + std::to_string(a.indent) + "\"";
    if (a.shrink) out += " shrinkToFit=\"1\"";
    out += "/>";
    return out;
}

// Both attributes are written even at their defaults; `is_default_protection` tells when the
// element would say nothing new.
std::string protection_xml(const model::Protection& p) {
    return std::string("<protection locked=\"") + (p.locked ? "1" : "0") + "\" hidden=\"" +
           (p.hidden ? "1" : "0") + "\"/>";
}

// All three parts count whatever the pattern, so two fills of pattern None with different colours
// are unequal although `write_fill_xml` writes them alike.
bool same_fill(const model::Fill& a, const model::Fill& b) noexcept {
    return a.pattern == b.pattern && a.fg.eq(b.fg) && a.bg.eq(b.bg);
}

// Both diagonals are compared, although only one of them supplies the written line.
bool same_borders(const model::Borders& a, const model::Borders& b) noexcept {
    return same_line(a.left, b.left) && same_line(a.right, b.right) && same_line(a.top, b.top) &&
           same_line(a.bottom, b.bottom) && same_line(a.diag_down, b.diag_down) &&
           same_line(a.diag_up, b.diag_up);
}

// Locked and not hidden is what the format assumes for a cell without a protection element.
bool is_default_protection(const model::Protection& p) noexcept {
    return p.locked && !p.hidden;
}

}  // namespace calvix::xlsx
