// formats/xlsx/write/theme_part_writer.cpp — the theme part.
#include "formats/xlsx/write/theme_part_writer.h"

#include "formats/shared/text_lists.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/theme_part.h"

namespace calvix::xlsx {

namespace {

// Builds the DrawingML theme part as one string, appended in document order: colour scheme, major
// and minor fonts, then a format scheme whose fills, lines and effects are fixed. The theme's own
// texts pass through XML escaping on their way in, and the typefaces for single scripts follow the
// three general ones of their font group.
std::string script_fonts(const std::vector<model::ScriptTypeface>& fonts) {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(fonts.size());
    for (const model::ScriptTypeface& f : fonts) pairs.emplace_back(f.script, f.typeface);
    return theme_font_elements(pairs);
}

// The tag goes in unescaped as an element name, so it must be a plain XML name. The latin, ea and
// cs elements are written even when their typeface is empty.
void write_font_group(std::string& out, std::string_view tag, const std::string& latin,
                      const std::string& ea, const std::string& cs,
                      const std::vector<model::ScriptTypeface>& scripts) {
    out += "<a:";
    out += tag;
    out += "><a:latin typeface=\"";
    out += escape_xml_attr(latin);
    out += "\"/><a:ea typeface=\"";
    out += escape_xml_attr(ea);
    out += "\"/><a:cs typeface=\"";
    out += escape_xml_attr(cs);
    out += "\"/>";
    out += script_fonts(scripts);
    out += "</a:";
    out += tag;
    out += '>';
}

}  // namespace

std::string write_theme_part(const model::Theme& theme) {
    // Escaped once and used three times, for the theme, its colour scheme and its font scheme; an
    // empty name falls back to a fixed one.
    const std::string name = escape_xml_attr(theme.name.empty() ? "Ostrel" : theme.name);
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"";
    out += name;
    out += "\"><a:themeElements><a:clrScheme name=\"";
    out += name;
    out += "\">";
    // The table's order sets the order of the elements, while its index picks the colour, so the
    // two need not agree.
    for (const auto& [slot, index] : kThemeColorSlots) {
        out += "<a:";
        out += slot;
        out += "><a:srgbClr val=\"";
        // The mask keeps the low 24 bits, so 0xFF102030 is written as 102030 and always fills six
        // digits.
        push_hex_digits(out, theme.colors[index] & 0xFFFFFF, 6);
        out += "\"/></a:";
        out += slot;
        out += '>';
    }
    out += "</a:clrScheme><a:fontScheme name=\"";
    out += name;
    out += "\">";
    write_font_group(out, "majorFont", theme.major_font, theme.major_font_ea, theme.major_font_cs,
                     theme.major_font_scripts);
    write_font_group(out, "minorFont", theme.minor_font, theme.minor_font_ea, theme.minor_font_cs,
                     theme.minor_font_scripts);
    out += "</a:fontScheme><a:fmtScheme name=\"";
    // The default is not escaped, so it must stay free of XML special characters.
    out += theme.effects.empty() ? std::string(model::Theme::kDefaultEffects)
                                 : escape_xml_attr(theme.effects);
    out += "\"><a:fillStyleLst>";
    constexpr std::string_view kPlaceholderFill =
        "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
    // The schema asks for at least three entries in each of the four style lists, hence the
    // repeats here and below.
    for (int i = 0; i < 3; ++i) out += kPlaceholderFill;
    out += "</a:fillStyleLst><a:lnStyleLst>";
    // Widths are in EMU, 12700 to the point: 0.5, 1 and 1.5 points.
    for (const char* width : {"6350", "12700", "19050"}) {
        out += "<a:ln w=\"";
        out += width;
        out +=
            "\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\"><a:solidFill><a:schemeClr "
            "val=\"phClr\"/></a:solidFill><a:prstDash val=\"solid\"/></a:ln>";
    }
    out += "</a:lnStyleLst><a:effectStyleLst>";
    for (int i = 0; i < 3; ++i) out += "<a:effectStyle><a:effectLst/></a:effectStyle>";
    out += "</a:effectStyleLst><a:bgFillStyleLst>";
    for (int i = 0; i < 3; ++i) out += kPlaceholderFill;
    out +=
        "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/>"
        "<a:extraClrSchemeLst/></a:theme>";
    return out;
}

}  // namespace calvix::xlsx
