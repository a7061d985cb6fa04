// formats/xlsx/styles_part.cpp — fonts, fills, borders, alignments and formats.
#include "formats/xlsx/styles_part.h"

#include <algorithm>
#include <cmath>

#include "core/name_compare.h"
#include "formats/shared/builtin_number_format.h"
#include "formats/xlsx/feature_property_bags.h"
#include "formats/xlsx/read_color.h"
#include "model/styles/border_style_names.h"

namespace calvix::xlsx {

namespace {

using model::Style;

// A child's val attribute.
std::optional<std::string_view> child_val(const XmlElement& e, std::string_view name) {
    // The result is empty both when the child is missing and when it has no val, so a caller that
    // must tell these apart looks for the child itself, as read_font does for the name.
    const XmlElement* c = e.child(name);
    return c ? c->attr("val") : std::nullopt;
}

// A flag element such as <b/> or <b val="0"/>.
bool flag(const XmlElement& e, std::string_view name) {
    // The element's presence is what turns the flag on: <b/> gives true, <b val="0"/> gives false,
    // and no element at all gives false.
    const XmlElement* c = e.child(name);
    return c && c->attr_bool("val").value_or(true);
}

// Serves both the fonts list and the dxf fonts. What the element does not state keeps the default
// of model::Font, except the name. read_dxf copies most fields from the result but works out size,
// name and minor itself.
model::Font read_font(const XmlElement& f, const IndexedPalette& palette) {
    model::Font font;
    auto name = child_val(f, "name");
    // rFont is consulted only when there is no name element at all. A name element without val
    // leads straight to "Calibri".
    if (!f.child("name")) name = child_val(f, "rFont");
    font.name = name ? std::string(*name) : "Calibri";
    if (const XmlElement* sz = f.child("sz")) {
        // Sizes are held to 1 to 409, so 0 becomes 1 and 500 becomes 409. An element without a
        // readable number leaves the default size.
        if (const auto v = sz->attr_number("val"))
            font.size = static_cast<float>(std::clamp(*v, 1.0, 409.0));
    }
    font.bold = flag(f, "b");
    font.italic = flag(f, "i");
    font.strike = flag(f, "strike");
    if (const XmlElement* u = f.child("u")) {
        const auto v = u->attr("val");
        // A bare <u/> means a single underline, and so does a value not listed here. Only "none"
        // switches the underline off, which read_dxf relies on to notice an explicit removal.
        font.underline = !v                         ? model::Underline::Single
                         : *v == "double"           ? model::Underline::Double
                         : *v == "singleAccounting" ? model::Underline::SingleAccounting
                         : *v == "doubleAccounting" ? model::Underline::DoubleAccounting
                         : *v == "none"             ? model::Underline::None
                                                    : model::Underline::Single;
    }
    const auto vert = child_val(f, "vertAlign");
    // An empty optional compares unequal to any text, so a missing vertAlign ends at Baseline
    // without a check of its own.
    font.vert = vert == "superscript" ? model::VertAlign::Superscript
                : vert == "subscript" ? model::VertAlign::Subscript
                                      : model::VertAlign::Baseline;
    if (const XmlElement* cs = f.child("charset")) {
        // Values from 256 up are dropped before the cast, because narrowing to 8 bits would turn
        // 256 into charset 0.
        if (const auto v = cs->attr_u32("val"); v && *v < 256)
            font.charset = static_cast<std::uint8_t>(*v);
    }
    if (const XmlElement* fam = f.child("family")) {
        // Family 2 and values from 15 up are not stored, so the field keeps its default just as if
        // the element were missing.
        if (const auto v = fam->attr_u32("val"); v && *v < 15 && *v != 2) {
            font.family = static_cast<std::uint8_t>(*v);
        }
    }
    // This is not final for the fonts list: read_styles_part also sets minor on each font whose
    // name differs from the theme's body font.
    font.minor = child_val(f, "scheme") == "minor";
    if (const XmlElement* c = f.child("color")) {
        font.color = read_color(*c, palette);
        // The automatic font colour is written as theme colour 1.
        if (font.color.kind() == model::Color::Kind::Theme && font.color.theme_index() == 1 &&
            font.color.tint() == 0) {
            // Only the untinted theme colour 1 is replaced. With any tint it names a distinct
            // shade and has to stay a theme colour.
            font.color = model::Color::automatic();
        }
    }
    return font;
}

// The match is exact and case-sensitive. "none" is not in the table and takes the same way out as
// an unknown name, so both give PatternType::None.
model::PatternType pattern_type(std::string_view name) {
    static constexpr std::pair<std::string_view, model::PatternType> kNames[] = {
        {"solid", model::PatternType::Solid},
        {"mediumGray", model::PatternType::Gray50},
        {"darkGray", model::PatternType::Gray75},
        {"lightGray", model::PatternType::Gray25},
        {"gray125", model::PatternType::Gray125},
        {"gray0625", model::PatternType::Gray0625},
        {"darkHorizontal", model::PatternType::DarkHorizontal},
        {"darkVertical", model::PatternType::DarkVertical},
        {"darkDown", model::PatternType::DarkDown},
        {"darkUp", model::PatternType::DarkUp},
        {"darkGrid", model::PatternType::DarkGrid},
        {"darkTrellis", model::PatternType::DarkTrellis},
        {"lightHorizontal", model::PatternType::LightHorizontal},
        {"lightVertical", model::PatternType::LightVertical},
        {"lightDown", model::PatternType::LightDown},
        {"lightUp", model::PatternType::LightUp},
        {"lightGrid", model::PatternType::LightGrid},
        {"lightTrellis", model::PatternType::LightTrellis},
    };
    for (const auto& [text, type] : kNames) {
        if (text == name) return type;
    }
    return model::PatternType::None;
}

// `differential` is true for fills inside a dxf, where a solid fill keeps its visible colour in
// bgColor. In the fills list a solid fill has it in fgColor, so the same XML means different
// things in the two places.
model::Fill read_fill(const XmlElement& f, const IndexedPalette& palette, bool differential) {
    model::Fill fill;
    if (const XmlElement* p = f.child("patternFill")) {
        const XmlElement* fg_el = p->child("fgColor");
        const XmlElement* bg_el = p->child("bgColor");
        const model::Color fg = fg_el ? read_color(*fg_el, palette) : model::Color::automatic();
        const model::Color bg = bg_el ? read_color(*bg_el, palette) : model::Color::automatic();
        const auto type = p->attr("patternType");
        if (differential && (!type || *type == "solid")) {
            // A dxf pattern with neither type nor colours states nothing and must not become a
            // solid fill. With an explicit "solid" the fill is kept even when both colours are
            // automatic.
            if (!type && fg.is_auto() && bg.is_auto()) return fill;
            fill.pattern = model::PatternType::Solid;
            // With a red fgColor and a yellow bgColor the result is yellow. The foreground is used
            // only when bgColor is missing or automatic.
            fill.fg = bg.is_auto() ? fg : bg;
            return fill;
        }
        fill.pattern = type ? pattern_type(*type) : model::PatternType::None;
        // Colours are copied only for a real pattern, so a fill of type none, or of an unknown
        // type, equals a default Fill whatever colours the file gives it.
        if (fill.pattern != model::PatternType::None) {
            fill.fg = fg;
            fill.bg = bg;
        }
        return fill;
    }
    if (const XmlElement* g = f.child("gradientFill")) {
        // A gradient is reduced to a solid fill in the colour of its first stop. If that stop or
        // its colour is missing, the fill stays at its default.
        if (const XmlElement* stop = g->child("stop")) {
            if (const XmlElement* c = stop->child("color")) {
                fill.pattern = model::PatternType::Solid;
                fill.fg = read_color(*c, palette);
            }
        }
    }
    return fill;
}

// Accepts null, so read_border can pass the result of a child lookup directly. A side without a
// style, or with an unknown one, comes back as no line and its colour is not read.
model::BorderLine read_border_side(const XmlElement* side, const IndexedPalette& palette) {
    model::BorderLine line;
    if (!side) return line;
    const auto style = side->attr("style");
    if (!style) return line;
    line.style = model::border_style_named(*style).value_or(model::BorderStyle::None);
    if (line.style == model::BorderStyle::None) return line;
    if (const XmlElement* c = side->child("color")) line.color = read_color(*c, palette);
    return line;
}

model::Borders read_border(const XmlElement& b, const IndexedPalette& palette) {
    model::Borders borders;
    // start and end are the direction-neutral names for left and right. They are used only when
    // the left or right element is absent; an empty <left/> still wins over <start>.
    borders.left = read_border_side(b.child("left") ? b.child("left") : b.child("start"), palette);
    borders.right = read_border_side(b.child("right") ? b.child("right") : b.child("end"), palette);
    borders.top = read_border_side(b.child("top"), palette);
    borders.bottom = read_border_side(b.child("bottom"), palette);
    // The file has a single diagonal line, and two attributes of the border element say in which
    // directions it is drawn. With neither attribute set the line that was read is dropped.
    const model::BorderLine diagonal = read_border_side(b.child("diagonal"), palette);
    if (b.attr_bool("diagonalDown").value_or(false)) borders.diag_down = diagonal;
    if (b.attr_bool("diagonalUp").value_or(false)) borders.diag_up = diagonal;
    return borders;
}

model::Alignment read_alignment(const XmlElement& a) {
    model::Alignment align;
    const auto h = a.attr("horizontal");
    // A missing attribute compares unequal to each name, so it ends at the same fallback as an
    // unknown value: General here, Bottom for the vertical alignment below.
    align.h = h == "left"               ? model::HAlign::Left
              : h == "center"           ? model::HAlign::Center
              : h == "right"            ? model::HAlign::Right
              : h == "fill"             ? model::HAlign::Fill
              : h == "justify"          ? model::HAlign::Justify
              : h == "centerContinuous" ? model::HAlign::CenterAcross
              : h == "distributed"      ? model::HAlign::Distributed
                                        : model::HAlign::General;
    const auto v = a.attr("vertical");
    align.v = v == "top"           ? model::VAlign::Top
              : v == "center"      ? model::VAlign::Center
              : v == "justify"     ? model::VAlign::Justify
              : v == "distributed" ? model::VAlign::Distributed
                                   : model::VAlign::Bottom;
    align.wrap = a.attr_bool("wrapText").value_or(false);
    align.shrink = a.attr_bool("shrinkToFit").value_or(false);
    // The limit is applied before the cast to 8 bits: an indent of 300 becomes 250, where a plain
    // cast would give 44.
    align.indent =
        static_cast<std::uint8_t>(std::min<std::uint32_t>(a.attr_u32("indent").value_or(0), 250));
    if (const auto r = a.attr_i64("textRotation")) {
        // The file counts downward angles on from 90, while the model uses negative numbers: 45
        // stays 45, 135 becomes -45 and 180 becomes -90. 255 is kept as it is, and other values
        // such as 200 or -5 leave the default rotation.
        if (*r >= 0 && *r <= 90) {
            align.rotation = static_cast<std::int16_t>(*r);
        } else if (*r >= 91 && *r <= 180) {
            align.rotation = static_cast<std::int16_t>(90 - *r);
        } else if (*r == 255) {
            align.rotation = 255;
        }
    }
    return align;
}

model::Protection read_protection(const XmlElement* p) {
    model::Protection prot;
    if (p) {
        // An element without attributes means locked and not hidden. The dxf reader compares
        // against exactly this pair.
        prot.locked = p->attr_bool("locked").value_or(true);
        prot.hidden = p->attr_bool("hidden").value_or(false);
    }
    return prot;
}

// What the xf and dxf readers need besides their own element. An id in the file is a position in
// these vectors, so one entry must be added for each element read, even an empty one, or later ids
// would shift. The two references point into the StylesPart being built, which must outlive this
// struct.
struct Lists {
    const IndexedPalette& palette;
    const std::map<std::uint32_t, std::string>& number_formats;
    std::vector<model::Font> fonts;
    std::vector<model::Fill> fills;
    std::vector<model::Borders> borders;
};

std::string number_format_for_id(const std::map<std::uint32_t, std::string>& custom,
                                 std::uint32_t id) {
    // The file's own formats come first, so a numFmt that reuses a built-in id overrides the
    // built-in code. An id known to neither gives "General".
    if (const auto it = custom.find(id); it != custom.end()) return it->second;
    if (const auto code = builtin_number_format(id)) return std::string(*code);
    return "General";
}

// Resolves the ids of one xf against the lists, for cellXfs and cellStyleXfs alike. A missing or
// out-of-range fontId falls back to the first font, whereas a bad fillId or borderId leaves the
// default fill or borders.
Style read_xf(const XmlElement& xf, const Lists& lists, const CheckboxFlags& flags) {
    Style style;
    const auto font = xf.attr_u32("fontId");
    if (font && *font < lists.fonts.size()) {
        style.font = lists.fonts[*font];
    } else if (!lists.fonts.empty()) {
        style.font = lists.fonts[0];
    }
    if (const auto fill = xf.attr_u32("fillId"); fill && *fill < lists.fills.size()) {
        style.fill = lists.fills[*fill];
    }
    if (const auto b = xf.attr_u32("borderId"); b && *b < lists.borders.size()) {
        style.borders = lists.borders[*b];
    }
    // The checkbox mark takes precedence: such a cell gets the format text "checkbox" and its
    // numFmtId is not looked at.
    style.num_fmt = model::SharedText(
        xf_has_checkbox(xf, flags)
            ? std::string("checkbox")
            : number_format_for_id(lists.number_formats, xf.attr_u32("numFmtId").value_or(0)));
    if (const XmlElement* a = xf.child("alignment")) style.align = read_alignment(*a);
    style.protection = read_protection(xf.child("protection"));
    return style;
}

// A dxf lists only what it changes, but a Style has a value in each field. dxf_stated therefore
// records the settings the file states with a value equal to the default, which would otherwise
// look the same as settings left out.
Style read_dxf(const XmlElement& dxf, const Lists& lists) {
    Style style;
    if (const XmlElement* f = dxf.child("font")) {
        const model::Font read = read_font(*f, lists.palette);
        model::Font& font = style.font;
        font.color = read.color;
        font.charset = read.charset;
        font.family = read.family;
        font.vert = read.vert;
        font.underline = read.underline;
        font.bold = read.bold;
        font.italic = read.italic;
        font.strike = read.strike;
        const XmlElement* sz = f->child("sz");
        // Size and name are taken from the element again rather than from `read`, because the
        // optionals show whether the file stated them. That is needed below to tell a stated 11 or
        // "Calibri" from the fallback.
        const auto size = sz ? sz->attr_number("val") : std::nullopt;
        font.size = size ? static_cast<float>(*size) : 11.0f;
        const auto name = child_val(*f, "name");
        font.name = name ? std::string(*name) : "Calibri";
        font.minor = true;
        model::DxfStated& stated = style.dxf_stated;
        // Only an explicit "off" needs the mark. <b val="0"/> leaves bold false and sets
        // stated.bold, while <b/> sets bold itself and needs nothing more.
        stated.bold = f->child("b") && !read.bold;
        stated.italic = f->child("i") && !read.italic;
        stated.strike = f->child("strike") && !read.strike;
        stated.underline = f->child("u") && read.underline == model::Underline::None;
        // A stated size of 11 is marked because it equals the fallback; a size of 12 differs from
        // it and shows by itself.
        stated.size = size && font.size == 11.0f;
        stated.name = name && *name == "Calibri";
        if (const auto scheme = child_val(*f, "scheme")) stated.scheme = std::string(*scheme);
    }
    if (const XmlElement* nf = dxf.child("numFmt")) {
        // A format code in the element wins. The id is looked up, first among the file's formats
        // and then the built-in ones, only when there is no code.
        if (const auto code = nf->attr("formatCode")) {
            style.num_fmt = model::SharedText(*code);
        } else if (const auto id = nf->attr_u32("numFmtId")) {
            style.num_fmt = model::SharedText(number_format_for_id(lists.number_formats, *id));
        }
    }
    if (const XmlElement* f = dxf.child("fill")) style.fill = read_fill(*f, lists.palette, true);
    if (const XmlElement* b = dxf.child("border")) style.borders = read_border(*b, lists.palette);
    if (const XmlElement* a = dxf.child("alignment")) style.align = read_alignment(*a);
    if (const XmlElement* p = dxf.child("protection")) {
        style.protection = read_protection(p);
        // Marked when the element gives the default pair, locked and not hidden, since the Style
        // alone could not show that the dxf mentions protection.
        style.dxf_stated.protection = style.protection.locked && !style.protection.hidden;
    }
    return style;
}

// The children of that name of the root's first child `list`.
std::vector<const XmlElement*> items(const XmlElement& root, std::string_view list,
                                     std::string_view item) {
    // A missing list gives an empty vector, so the caller's loops need no check. The pointers
    // refer to elements inside `root` and are good only as long as that tree is unchanged.
    const XmlElement* l = root.child(list);
    return l ? l->children_named(item) : std::vector<const XmlElement*>{};
}

}  // namespace

// The order of steps matters: colours need the palette, and the xf and dxf readers need the number
// formats, fonts, fills and borders, so those are read first.
StylesPart read_styles_part(const XmlElement& root, const CheckboxFlags& checkbox_flags,
                            std::string_view minor_font) {
    StylesPart out;
    out.palette = default_indexed_palette();
    if (const XmlElement* indexed = root.child_at_path({"colors", "indexedColors"})) {
        IndexedPalette palette;
        for (const XmlElement* c : indexed->children_named("rgbColor")) {
            // Entries are read against the default palette, as the new one is still being built.
            // One that is not plain RGB is stored as 0 instead of being skipped, so the entries
            // after it keep their indexes.
            const model::Color color = read_color(*c, default_indexed_palette());
            palette.push_back(color.kind() == model::Color::Kind::Rgb ? color.rgb_value() : 0);
        }
        if (!palette.empty()) out.palette = std::move(palette);
    }
    for (const XmlElement* nf : items(root, "numFmts", "numFmt")) {
        const auto id = nf->attr_u32("numFmtId");
        const auto code = nf->attr("formatCode");
        // When an id occurs twice the later format code replaces the earlier one.
        if (id && code) out.number_formats[*id] = std::string(*code);
    }
    Lists lists{out.palette, out.number_formats, {}, {}, {}};
    for (const XmlElement* f : items(root, "fonts", "font")) {
        model::Font font = read_font(*f, out.palette);
        // After this step minor is false only for a font that has the body font's name and whose
        // scheme is not "minor".
        if (font.name != minor_font) font.minor = true;
        lists.fonts.push_back(std::move(font));
    }
    for (const XmlElement* f : items(root, "fills", "fill")) {
        lists.fills.push_back(read_fill(*f, out.palette, false));
    }
    for (const XmlElement* b : items(root, "borders", "border")) {
        lists.borders.push_back(read_border(*b, out.palette));
    }
    // Each xf adds exactly one Style, so a position in cell_formats is the index a cell's style
    // number refers to.
    for (const XmlElement* xf : items(root, "cellXfs", "xf")) {
        out.cell_formats.push_back(read_xf(*xf, lists, checkbox_flags));
    }
    std::vector<Style> style_xfs;
    // These styles are needed only to resolve xfId in the loop that follows and are not returned.
    // They are read without checkbox flags.
    for (const XmlElement* xf : items(root, "cellStyleXfs", "xf")) {
        style_xfs.push_back(read_xf(*xf, lists, {}));
    }
    for (const XmlElement* cs : items(root, "cellStyles", "cellStyle")) {
        const auto name = cs->attr("name");
        const auto xf = cs->attr_u32("xfId");
        // "Normal" is left out of the named styles. An entry without a name, or whose xfId lies
        // outside cellStyleXfs, is skipped as well.
        if (!name || !xf || *xf >= style_xfs.size() || *name == "Normal") continue;
        out.cell_styles.emplace_back(std::string(*name), style_xfs[*xf]);
    }
    for (const XmlElement* dxf : items(root, "dxfs", "dxf")) {
        out.dxfs.push_back(read_dxf(*dxf, lists));
    }
    return out;
}

}  // namespace calvix::xlsx
