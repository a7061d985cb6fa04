// formats/xlsx/write/styles_writer.cpp — assembling the styles part.
#include "formats/xlsx/write/styles_writer.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/write/style_elements.h"

namespace calvix::xlsx {

namespace {

constexpr std::string_view kStylesDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Goes last inside an xf, after alignment and protection, where the schema puts extLst. The ext
// element declares its own namespace prefix, so the styleSheet root does not have to.
constexpr std::string_view kCheckboxExt =
    "<extLst><ext uri=\"{C7286773-470A-42A8-94C5-96B5CB345126}\" "
    "xmlns:xfpb=\"http://schemas.microsoft.com/office/spreadsheetml/2022/featurepropertybag\">"
    "<xfpb:xfComplement i=\"0\"/></ext></extLst>";

// Byte keys holding every field of a record, so that equal keys mean equal
// records; they index the shared lists.
void put_style_key(std::string& key, const model::Color& c) {
    // Widening each field to 64 bits leaves no padding in the array, so the raw bytes depend on
    // the values alone. A colour adds a fixed 32 bytes to a key.
    const std::uint64_t words[] = {static_cast<std::uint64_t>(c.kind()), c.theme_index(),
                                   static_cast<std::uint16_t>(c.tint()), c.rgb_value()};
    // The bytes are in the machine's own order, which is fine because keys live only as long as
    // the Lists of one save and are not written out.
    key.append(reinterpret_cast<const char*>(words), sizeof words);
}

void put_style_key(std::string& key, const model::BorderLine& line) {
    key += static_cast<char>(line.style);
    put_style_key(key, line.color);
}

// Everything before the name has a fixed width (4 bytes of size, 10 single bytes, 32 of colour),
// and the name, the one part of variable length, comes last. Fields therefore cannot run into each
// other and no separator is needed; a second variable-length field would need its length stored
// too.
std::string font_key(const model::Font& f) {
    std::string key;
    // Keys compare as bytes, not as floats: without the two adjustments below, -0 and +0 would
    // become two fonts, and so would NaNs with different bits.
    float size = f.size;
    if (size != size) size = std::bit_cast<float>(0x7FC00000u);  // every NaN alike
    if (size == 0.0f) size = 0.0f;                               // -0 as +0
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key += static_cast<char>(f.bold);
    key += static_cast<char>(f.italic);
    key += static_cast<char>(f.strike);
    key += static_cast<char>(f.underline);
    key += static_cast<char>(f.vert);
    key += static_cast<char>(f.minor);
    // Presence has its own byte because an absent charset and charset 0 both store 0 as the value:
    // absent gives 0,0 and a stated zero gives 1,0. The family below works the same way.
    key += static_cast<char>(f.charset ? 1 : 0);
    key += static_cast<char>(f.charset.value_or(0));
    key += static_cast<char>(f.family ? 1 : 0);
    key += static_cast<char>(f.family.value_or(0));
    put_style_key(key, f.color);
    key += f.name;
    return key;
}

std::string fill_key(const model::Fill& f) {
    std::string key(1, static_cast<char>(f.pattern));
    put_style_key(key, f.fg);
    put_style_key(key, f.bg);
    return key;
}

// The fixed order of the lines tells sides apart: a thin left line and a thin right line put the
// same bytes at different offsets, so they stay two borders.
std::string border_key(const model::Borders& b) {
    std::string key;
    for (const model::BorderLine* line :
         {&b.left, &b.right, &b.top, &b.bottom, &b.diag_down, &b.diag_up})
        put_style_key(key, *line);
    return key;
}

// One list of distinct records in first-use order.
template <class Record>
class InternList {
  public:
    // Returns the position of the record, adding it only if its key is new. Interning A, B, A
    // gives 0, 1, 0. The key must be built from the same record, since a known key returns the
    // earlier entry without looking at the record.
    std::uint32_t intern(const Record& record, std::string key) {
        const auto [it, added] =
            index_.try_emplace(std::move(key), static_cast<std::uint32_t>(items_.size()));
        if (added) items_.push_back(record);
        return it->second;
    }
    // A record's place here is the id intern returned for it, so the list must be written in this
    // order. The reference shows later additions too; read it once interning is finished.
    const std::vector<Record>& items() const noexcept { return items_; }

  private:
    std::vector<Record> items_;
    std::unordered_map<std::string, std::uint32_t> index_;
};

// Shared by the cell xfs and the named style xfs of one save, so both refer to the same entries.
// Ids follow first use, which is why the fixed entries have to be interned before any style.
struct Lists {
    InternList<model::Font> fonts;
    InternList<model::Fill> fills;
    InternList<model::Borders> borders;

    std::uint32_t font(const model::Font& f) { return fonts.intern(f, font_key(f)); }
    std::uint32_t fill(const model::Fill& f) { return fills.intern(f, fill_key(f)); }
    std::uint32_t border(const model::Borders& b) { return borders.intern(b, border_key(b)); }
};

// Leaves the start tag open: the caller adds further attributes and must close it, with "/>" or
// with ">" and children.
void push_ids(std::string& out, std::uint32_t num_fmt, std::uint32_t font, std::uint32_t fill,
              std::uint32_t border) {
    out += "<xf numFmtId=\"";
    push_decimal(out, num_fmt);
    out += "\" fontId=\"";
    push_decimal(out, font);
    out += "\" fillId=\"";
    push_decimal(out, fill);
    out += "\" borderId=\"";
    push_decimal(out, border);
    out += '"';
}

void write_cell_xf(std::string& out, const model::Style& style, Lists& lists,
                   NumFmtTable& num_fmts) {
    const std::uint32_t font = lists.font(style.font);
    const std::uint32_t fill = lists.fill(style.fill);
    const std::uint32_t border = lists.border(style.borders);
    const bool checkbox = style.num_fmt.view() == kCheckboxFormatCode;
    // The checkbox code is not a real number format. It is written as id 0 and never passed to
    // num_fmt_id, which keeps it out of the numFmts list.
    const std::uint32_t num_fmt = checkbox ? 0 : num_fmt_id(num_fmts, style.num_fmt.view());
    const std::string align = alignment_xml(style.align);
    const bool protection = !is_default_protection(style.protection);
    push_ids(out, num_fmt, font, fill, border);
    out += " xfId=\"0\"";
    // Id 0 is the default in each list, so an apply attribute is written only where the style
    // departs from it. For fonts, 0 is the font of style 0.
    if (num_fmt != 0) out += " applyNumberFormat=\"1\"";
    if (font != 0) out += " applyFont=\"1\"";
    if (fill != 0) out += " applyFill=\"1\"";
    if (border != 0) out += " applyBorder=\"1\"";
    if (!align.empty()) out += " applyAlignment=\"1\"";
    if (protection) out += " applyProtection=\"1\"";
    if (align.empty() && !protection && !checkbox) {
        out += "/>";
        return;
    }
    out += '>';
    out += align;
    if (protection) out += protection_xml(style.protection);
    if (checkbox) out += kCheckboxExt;
    out += "</xf>";
}

// Unlike a cell xf, a differential format carries its font, fill and border inline and interns
// none of them. Only its number format code goes through the shared table, so its id agrees with
// the cells'. The children follow the order the schema requires: font, numFmt, fill, alignment,
// border, protection.
void write_dxf(std::string& out, const model::Style& dxf, NumFmtTable& num_fmts) {
    const model::Style plain;
    const model::Font& f = dxf.font;
    const model::DxfStated& st = dxf.dxf_stated;
    out += "<dxf>";
    // A stated value counts even when it equals the default: a format that states "not bold" has
    // f.bold false but st.bold set, and still needs its font element.
    const bool plain_font =
        !f.bold && !f.italic && !f.strike && f.underline == model::Underline::None &&
        f.vert == model::VertAlign::Baseline && f.color.is_auto() && f.size == 11.0f &&
        f.name == "Calibri" && !st.bold && !st.italic && !st.strike && !st.underline && !st.size &&
        !st.name && !st.protection && !st.scheme;
    if (!plain_font) out += write_font_xml(f, &st, false);
    if (dxf.num_fmt.view() != "General") {
        out += "<numFmt numFmtId=\"";
        push_decimal(out, num_fmt_id(num_fmts, dxf.num_fmt.view()));
        out += "\" formatCode=\"" + escape_xml_attr(dxf.num_fmt.view()) + "\"/>";
    }
    if (!same_fill(dxf.fill, plain.fill)) out += write_fill_xml(dxf.fill, true);
    out += alignment_xml(dxf.align);
    if (!same_borders(dxf.borders, plain.borders)) out += write_border_xml(dxf.borders);
    // As with the font, protection that was stated is written even when its values are the
    // defaults.
    if (st.protection || !is_default_protection(dxf.protection))
        out += protection_xml(dxf.protection);
    out += "</dxf>";
}

void push_count_open(std::string& out, std::string_view tag, std::size_t count) {
    out += '<';
    out += tag;
    out += " count=\"";
    push_decimal(out, count);
    out += "\">";
}

}  // namespace

bool has_checkbox_style(const model::StyleTable& styles) {
    for (const model::Style& s : styles.styles)
        if (s.num_fmt.view() == kCheckboxFormatCode) return true;
    return false;
}

// The xfs and dxfs are built into separate strings first, because building them is what fills the
// font, fill, border and number format lists, and those lists stand earlier in the finished text.
std::string write_styles_part(const model::Workbook& workbook, const DxfList& dxfs,
                              std::span<const std::string> extra_num_fmts, NumFmtTable& num_fmts) {
    const model::StyleTable& table = *workbook.styles;
    const std::string_view minor_font = workbook.theme->minor_font;
    Lists lists;
    // Fills 0 and 1 and border 0 are the fixed entries every reader expects.
    lists.fill(model::Fill{});
    // Differs from the empty fill interned just before, so it gets id 1.
    lists.fill(model::Fill{model::PatternType::Gray125, {}, {}});
    lists.border(model::Borders{});
    // Makes the font of style 0 font 0, the one the Normal style's xf below refers to with its
    // fontId of 0.
    lists.font(table.get(0).font);

    std::string cell_xfs;
    // An empty table still yields one xf, taken from table.get(0), so that style index 0 has an
    // entry.
    const std::size_t style_count = table.styles.empty() ? 1 : table.styles.size();
    cell_xfs.reserve(style_count * 64);
    for (std::size_t i = 0; i < style_count; ++i)
        write_cell_xf(cell_xfs, table.get(static_cast<std::uint32_t>(i)), lists, num_fmts);

    std::string style_xfs = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>";
    std::string cell_styles = "<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>";
    std::size_t style_xf_count = 1;
    for (const auto& [name, style] : *workbook.cell_styles) {
        // Normal is already entry 0. Skipped names do not advance the count, so xfIds stay dense:
        // with Normal, Good and Bad in the map, the latter two get 1 and 2 in map order.
        if (name.empty() || name == "Normal") continue;
        const std::uint32_t font = lists.font(style.font);
        const std::uint32_t fill = lists.fill(style.fill);
        const std::uint32_t border = lists.border(style.borders);
        const std::uint32_t num_fmt = num_fmt_id(num_fmts, style.num_fmt.view());
        push_ids(style_xfs, num_fmt, font, fill, border);
        const std::string align = alignment_xml(style.align);
        const bool protection = !is_default_protection(style.protection);
        if (align.empty() && !protection) {
            style_xfs += "/>";
        } else {
            style_xfs += '>' + align;
            if (protection) style_xfs += protection_xml(style.protection);
            style_xfs += "</xf>";
        }
        cell_styles += "<cellStyle name=\"" + escape_xml_attr(name) + "\" xfId=\"";
        // The count before its increment is the index of the xf just added to style_xfs, which
        // ties the name to its formatting.
        push_decimal(cell_styles, style_xf_count);
        cell_styles += "\" customBuiltin=\"1\"/>";
        ++style_xf_count;
    }

    std::string dxf_text;
    for (const model::Style& dxf : dxfs.styles) write_dxf(dxf_text, dxf, num_fmts);
    // Called only to register the codes; the ids are dropped here. This has to come before the
    // numFmts element is written, or the codes would be missing from it.
    for (const std::string& code : extra_num_fmts) num_fmt_id(num_fmts, code);

    std::string out;
    out.reserve(cell_xfs.size() + style_xfs.size() + dxf_text.size() + 4096);
    out += kStylesDeclaration;
    out += "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    if (!num_fmts.custom().empty()) {
        push_count_open(out, "numFmts", num_fmts.custom().size());
        for (const auto& [id, code] : num_fmts.custom()) {
            out += "<numFmt numFmtId=\"";
            push_decimal(out, id);
            out += "\" formatCode=\"" + escape_xml_attr(code) + "\"/>";
        }
        out += "</numFmts>";
    }
    const auto& fonts = lists.fonts.items();
    push_count_open(out, "fonts", fonts.size());
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // The scheme mark is written only while the font still has the theme's minor font name.
        // Font 0 gets it on the name alone; others must also be flagged minor.
        const bool minor = (i == 0 || fonts[i].minor) && fonts[i].name == minor_font;
        out += write_font_xml(fonts[i], nullptr, minor);
    }
    out += "</fonts>";
    push_count_open(out, "fills", lists.fills.items().size());
    for (const model::Fill& fill : lists.fills.items()) out += write_fill_xml(fill, false);
    out += "</fills>";
    push_count_open(out, "borders", lists.borders.items().size());
    for (const model::Borders& b : lists.borders.items()) out += write_border_xml(b);
    out += "</borders>";
    // One count serves both cellStyleXfs and cellStyles, because each named style adds exactly one
    // entry to each.
    push_count_open(out, "cellStyleXfs", style_xf_count);
    out += style_xfs;
    out += "</cellStyleXfs>";
    push_count_open(out, "cellXfs", style_count);
    out += cell_xfs;
    out += "</cellXfs>";
    push_count_open(out, "cellStyles", style_xf_count);
    out += cell_styles;
    out += "</cellStyles>";
    push_count_open(out, "dxfs", dxfs.styles.size());
    out += dxf_text;
    out += "</dxfs>";
    out +=
        "<tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium2\" "
        "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
    return out;
}

}  // namespace calvix::xlsx
