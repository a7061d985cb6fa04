// formats/xlsx/write/page_layout_xml.cpp — print options, margins, page setup, header
// and footer, manual page breaks.
#include "formats/xlsx/write/page_layout_xml.h"

#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "core/limits.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/page_setup_names.h"
#include "formats/xlsx/write/xml_pieces.h"

namespace calvix::xlsx {

namespace {

// Other spellings of the same sizes, already normalised.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kPaperAliases{{
    {"b4jis", "b4"},
    {"b5jis", "b5"},
    {"b6jis", "b6"},
    {"chou#3", "japaneseenvelope#3"},
    {"chou#4", "japaneseenvelope#4"},
    {"kaku#2", "japaneseenvelopekaku#2"},
    {"kaku#3", "japaneseenvelopekaku#3"},
    {"postcard", "japanesepostcard"},
    {"doublepostcard", "japanesedoublepostcard"},
}};

// Only a set flag is written; a cleared one relies on the attribute's default being false. A flag
// whose default is true can't go through here, which is why write_header_footer compares each of
// its flags with a default instead.
void push_flag(std::string& out, bool on, std::string_view attribute) {
    if (on) push_attr(out, attribute, "1");
}

void push_margin(std::string& out, std::string_view name, float inches) {
    // Widened as stored, so 0.7 is written as 0.699999988079071 and reads
    // back to the same float.
    push_attr(out, name, format_xml_number(static_cast<double>(inches)));
}

// `max` is the last index on the other axis, the far end of the line each break draws. Entries
// keep their stored order and any duplicates. For {0, 5, 12} the zero is dropped, both counts are
// 2, and the ids written are 5 and 12.
void write_breaks(std::string& out, std::string_view element,
                  const std::vector<std::uint32_t>& breaks, std::uint32_t max) {
    std::vector<std::uint32_t> kept;  // zero would be a break before the first line
    // The filter runs first because the count stands in the opening tag, before the first `brk` is
    // written.
    for (std::uint32_t b : breaks) {
        if (b != 0) kept.push_back(b);
    }
    // A list with nothing but zeros writes no element at all, just like an empty one.
    if (kept.empty()) return;
    const std::string count = std::to_string(kept.size());
    out += '<';
    out += element;
    // The two counts are equal because every break written below is marked as manual.
    out += " count=\"" + count + "\" manualBreakCount=\"" + count + "\">";
    const std::string max_text = std::to_string(max);
    for (std::uint32_t b : kept) {
        out += "<brk id=\"";
        push_decimal(out, b);
        out += "\" max=\"" + max_text + "\" man=\"1\"/>";
    }
    out += "</";
    out += element;
    out += '>';
}

}  // namespace

std::string normalize_paper_name(std::string_view name) {
    std::string out;
    for (char c : ascii_lowercase(trim_white_space(name))) {
        // These characters go wherever they stand, but "#" and digits stay: "Chou #3" and "Chou
        // #4" must remain different keys.
        if (c == ' ' || c == '-' || c == '_' || c == '(' || c == ')') continue;
        out += c;
    }
    return out;
}

// The name is normalised, swapped for its alias target if it has one, then compared with the
// format's sizes. "Postcard" becomes "postcard", then "japanesepostcard", which is the key looked
// for in the size table.
std::optional<std::uint16_t> paper_size_code(std::string_view name) {
    std::string key = normalize_paper_name(name);
    for (const auto& [alias, size] : kPaperAliases) {
        if (key == alias) {
            // The replacement is not looked up again or normalised, so the right-hand side of
            // kPaperAliases must already be the normalised form of a name in paper_sizes().
            key = size;
            break;
        }
    }
    for (const PaperSize& size : paper_sizes()) {
        // Both sides pass through the same normalisation, so the table can keep its display
        // spelling. The first match wins.
        if (normalize_paper_name(size.name) == key) return size.code;
    }
    return std::nullopt;
}

void write_print_options(std::string& out, const model::PrintSettings& print) {
    // This test has to name the same flags as the lines below; a flag added only there would be
    // lost whenever it is the only one on.
    if (!print.center_h && !print.center_v && !print.headings && !print.gridlines) return;
    out += "<printOptions";
    push_flag(out, print.center_h, "horizontalCentered");
    push_flag(out, print.center_v, "verticalCentered");
    push_flag(out, print.headings, "headings");
    push_flag(out, print.gridlines, "gridLines");
    out += "/>";
}

// The format requires all six attributes on this element, so none is left out, whatever its value.
void write_page_margins(std::string& out, const model::PrintSettings& print) {
    const model::Margins& m = print.margins;
    out += "<pageMargins";
    push_margin(out, "left", m.left);
    push_margin(out, "right", m.right);
    push_margin(out, "top", m.top);
    push_margin(out, "bottom", m.bottom);
    push_margin(out, "header", m.header);
    push_margin(out, "footer", m.footer);
    out += "/>";
}

void write_page_setup(std::string& out, const model::PrintSettings& print,
                      std::optional<std::string_view> kept_rid) {
    out += "<pageSetup";
    // Letter is the format's default paper.
    if (const auto code = paper_size_code(print.paper); code && *code != 1) {
        // A paper name without a code also ends up without the attribute, and the reader then
        // takes the default paper.
        push_attr(out, "paperSize", std::to_string(*code));
    }
    // 100 is the default. A scale outside 10 to 400, the format's range, is dropped and not
    // clamped: 500 writes no attribute, so the file reads back as 100.
    if (print.scale != 100 && print.scale >= 10 && print.scale <= 400) {
        push_attr(out, "scale", std::to_string(print.scale));
    }
    // The pair is pages wide, then pages tall; in the format a 0 leaves that direction automatic.
    // Readers apply these counts only when the sheet's properties turn on fit-to-page, which is
    // not done here.
    if (print.fit_to) {
        push_attr(out, "fitToWidth", std::to_string(print.fit_to->first));
        push_attr(out, "fitToHeight", std::to_string(print.fit_to->second));
    }
    out += print.orientation == model::PageOrientation::Landscape ? R"( orientation="landscape")"
                                                                  : R"( orientation="portrait")";
    // The id must match a relationship of the same worksheet part, and the root element must
    // declare the `r` prefix.
    if (kept_rid) push_escaped_attr(out, "r:id", *kept_rid);
    out += "/>";
}

void write_header_footer(std::string& out, const model::PrintSettings& print) {
    bool any_text = false;
    for (const HeaderFooterText& text : kHeaderFooterTexts) {
        // The texts are reached through member pointers in kHeaderFooterTexts, so this test and
        // the loop that writes them cover the same fields.
        any_text = any_text || !(print.*text.field).empty();
    }
    // The flags have mixed defaults: the two "different" flags are off and the other two on. The
    // element is left out only when all four stand at their defaults and no text is set.
    if (!any_text && !print.different_first && !print.different_odd_even &&
        print.hf_scale_with_doc && print.hf_align_with_margins) {
        return;
    }
    out += "<headerFooter";
    // (attribute, value, the format's default)
    const std::array<std::tuple<std::string_view, bool, bool>, 4> flags{{
        {"differentOddEven", print.different_odd_even, false},
        {"differentFirst", print.different_first, false},
        {"scaleWithDoc", print.hf_scale_with_doc, true},
        {"alignWithMargins", print.hf_align_with_margins, true},
    }};
    for (const auto& [name, value, fallback] : flags) {
        // Turning off hf_scale_with_doc writes scaleWithDoc="0", while leaving it on writes
        // nothing.
        if (value != fallback) push_attr(out, name, value ? "1" : "0");
    }
    out += '>';
    // The format fixes the order of these child elements, so the order of kHeaderFooterTexts
    // matters.
    for (const HeaderFooterText& text : kHeaderFooterTexts) {
        const std::string& value = print.*text.field;
        // Header codes begin with an ampersand, so unescaped text would break the XML.
        if (!value.empty()) push_text_element(out, text.element, escape_xml_text(value));
    }
    out += "</headerFooter>";
}

// The format's element order puts row breaks before column breaks, so the two calls can't be
// swapped.
void write_page_breaks(std::string& out, const model::PrintSettings& print) {
    // A row break runs across every column, a column break down every row.
    write_breaks(out, "rowBreaks", print.row_breaks, kLastCol);
    write_breaks(out, "colBreaks", print.col_breaks, kLastRow);
}

}  // namespace calvix::xlsx
