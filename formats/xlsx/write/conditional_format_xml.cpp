// formats/xlsx/write/conditional_format_xml.cpp — conditional formats and their
// data-bar extension entries.
#include "formats/xlsx/write/conditional_format_xml.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <type_traits>
#include <utility>

#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/rule_names.h"
#include "formats/xlsx/write/file_formula.h"
#include "formats/xlsx/write/range_list_text.h"
#include "formats/xlsx/write/style_elements.h"
#include "formats/xlsx/write/xml_pieces.h"

namespace calvix::xlsx {

namespace {

using model::CfRule;
using model::CfValueKind;

// Written both inside a rule, by write_data_bar, and on the sheet's extension, so the two places
// declare the same namespace.
constexpr std::string_view kX14Ns = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
constexpr std::string_view kXmNs = "http://schemas.microsoft.com/office/excel/2006/main";

// "{00000000-0000-0000-0000-" and the priority in 12 digits: the id that
// ties a data bar's rule to its extension entry.
std::string data_bar_id(std::uint32_t priority) {
    std::string digits = std::to_string(priority);
    // A 32-bit priority has at most 10 decimal digits, so the number always fits and the last
    // group is exactly 12 long: priority 7 gives 000000000007.
    if (digits.size() < 12) digits.insert(0, 12 - digits.size(), '0');
    return "{00000000-0000-0000-0000-" + digits + "}";
}

// The formula of a date-period rule, over the anchor cell `a`.
std::string period_formula(std::string_view period, const std::string& a) {
    // Rounding down drops the time of day, so a cell holding today at 15:30 still equals TODAY().
    const std::string f = "FLOOR(" + a + ",1)";
    if (period == "yesterday") return f + "=TODAY()-1";
    if (period == "tomorrow") return f + "=TODAY()+1";
    // Covers today and the six days before it; the second condition keeps future dates out.
    if (period == "last7Days") return "AND(TODAY()-" + f + "<=6," + f + "<=TODAY())";
    // WEEKDAY counts from Sunday as 1, so weeks run Sunday to Saturday. On a Wednesday it gives 4:
    // the date must lie 4 to 10 days back, from last Saturday to the Sunday before it.
    if (period == "lastWeek") {
        return "AND(TODAY()-ROUNDDOWN(" + a + ",0)>=(WEEKDAY(TODAY())),TODAY()-ROUNDDOWN(" + a +
               ",0)<(WEEKDAY(TODAY())+7))";
    }
    // On a Wednesday this allows up to 3 days back, to Sunday, and up to 3 days ahead, to
    // Saturday, which meets the last-week and next-week tests without gap or overlap.
    if (period == "thisWeek") {
        return "AND(TODAY()-ROUNDDOWN(" + a + ",0)<=WEEKDAY(TODAY())-1,ROUNDDOWN(" + a +
               ",0)-TODAY()<=7-WEEKDAY(TODAY()))";
    }
    // On a Wednesday the date must lie more than 3 and fewer than 11 days ahead, so from the
    // coming Sunday to the Saturday after it.
    if (period == "nextWeek") {
        return "AND(ROUNDDOWN(" + a + ",0)-TODAY()>(7-WEEKDAY(TODAY())),ROUNDDOWN(" + a +
               ",0)-TODAY()<(15-WEEKDAY(TODAY())))";
    }
    // EDATE carries the year along, so in January the test looks for December of the year before.
    // Comparing the month alone would match the same month of every year.
    if (period == "lastMonth") {
        return "AND(MONTH(" + a + ")=MONTH(EDATE(TODAY(),0-1)),YEAR(" + a +
               ")=YEAR(EDATE(TODAY(),0-1)))";
    }
    if (period == "thisMonth") {
        return "AND(MONTH(" + a + ")=MONTH(TODAY()),YEAR(" + a + ")=YEAR(TODAY()))";
    }
    if (period == "nextMonth") {
        return "AND(MONTH(" + a + ")=MONTH(EDATE(TODAY(),0+1)),YEAR(" + a +
               ")=YEAR(EDATE(TODAY(),0+1)))";
    }
    return f + "=TODAY()";  // "today" and any period the format does not name
}

// The three variable parts of a rule that applies a style.
struct StyledRule {
    std::string_view type;
    std::string extra;    // attributes, each with its leading blank
    std::string content;  // the formula elements
};

std::string text_attrs(std::string_view op, const std::string& text) {
    std::string out;
    push_attr(out, "operator", op);
    push_escaped_attr(out, "text", text);
    return out;
}

std::string formula_content(const std::string& formula, const FormulaNames& names) {
    std::string out;
    cf_formula_element(out, formula, names);
    return out;
}

// Turns each kind of rule into its type name, extra attributes and formulas. Kinds that test the
// cell's content spell the test out as a formula over `a`, the top-left cell of the rule's first
// range, which the reader shifts for the other cells. Duplicate, unique, top and average rules
// look at the whole range and have no formula.
StyledRule styled_rule(const CfRule& rule, const std::string& a, const FormulaNames& names) {
    return std::visit(
        [&](const auto& r) -> StyledRule {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, CfRule::CellIs>) {
                std::string content;
                cf_formula_element(content, r.a, names);
                // The second operand exists only for operators that take two, such as between, and
                // must follow the first.
                if (r.b) cf_formula_element(content, *r.b, names);
                return {"cellIs",
                        std::string(" operator=\"") + std::string(rule_operator_name(r.op)) + '"',
                        std::move(content)};
            } else if constexpr (std::is_same_v<T, CfRule::Expression>) {
                return {"expression", {}, formula_content(r.formula, names)};
            } else if constexpr (std::is_same_v<T, CfRule::ContainsText>) {
                // SEARCH gives an error when the text is not found, so "no error" means
                // "contains". It ignores case and reads * and ? in the text as wildcards.
                return {"containsText", text_attrs("containsText", r.text),
                        formula_content("NOT(ISERROR(SEARCH(" + formula_string_literal(r.text) +
                                            "," + a + ")))",
                                        names)};
            } else if constexpr (std::is_same_v<T, CfRule::NotContainsText>) {
                // The format spells the type notContainsText but the operator notContains, so the
                // two strings differ on purpose.
                return {"notContainsText", text_attrs("notContains", r.text),
                        formula_content(
                            "ISERROR(SEARCH(" + formula_string_literal(r.text) + "," + a + "))",
                            names)};
            } else if constexpr (std::is_same_v<T, CfRule::BeginsWith>) {
                // The length is left to the formula's LEN, so the rule counts characters as the
                // spreadsheet does, not bytes of the UTF-8 text. For "ab" over B2 it reads
                // LEFT(B2,LEN("ab"))="ab".
                const std::string l = formula_string_literal(r.text);
                return {"beginsWith", text_attrs("beginsWith", r.text),
                        formula_content("LEFT(" + a + ",LEN(" + l + "))=" + l, names)};
            } else if constexpr (std::is_same_v<T, CfRule::EndsWith>) {
                const std::string l = formula_string_literal(r.text);
                return {"endsWith", text_attrs("endsWith", r.text),
                        formula_content("RIGHT(" + a + ",LEN(" + l + "))=" + l, names)};
            } else if constexpr (std::is_same_v<T, CfRule::Blanks>) {
                return {"containsBlanks", {}, formula_content("LEN(TRIM(" + a + "))=0", names)};
            } else if constexpr (std::is_same_v<T, CfRule::NoBlanks>) {
                return {"notContainsBlanks", {}, formula_content("LEN(TRIM(" + a + "))>0", names)};
            } else if constexpr (std::is_same_v<T, CfRule::Errors>) {
                return {"containsErrors", {}, formula_content("ISERROR(" + a + ")", names)};
            } else if constexpr (std::is_same_v<T, CfRule::NoErrors>) {
                return {"notContainsErrors", {}, formula_content("NOT(ISERROR(" + a + "))", names)};
            } else if constexpr (std::is_same_v<T, CfRule::Duplicate>) {
                return {"duplicateValues", {}, {}};
            } else if constexpr (std::is_same_v<T, CfRule::Unique>) {
                return {"uniqueValues", {}, {}};
            } else if constexpr (std::is_same_v<T, CfRule::Top10>) {
                std::string extra;
                // Flags are written only when they differ from the format's defaults, which are a
                // count rather than a percentage, and the top rather than the bottom. The rank has
                // no default and is always there.
                if (r.percent) extra += R"( percent="1")";
                if (r.bottom) extra += R"( bottom="1")";
                extra += " rank=\"" + std::to_string(r.rank) + '"';
                return {"top10", std::move(extra), {}};
            } else if constexpr (std::is_same_v<T, CfRule::AboveAverage>) {
                std::string extra;
                // The attribute is true when absent, so only a below-average rule writes it, as 0.
                // A deviation of 0 means the plain average and is left out.
                if (r.below) extra += R"( aboveAverage="0")";
                if (r.equal) extra += R"( equalAverage="1")";
                if (r.std_dev != 0) extra += " stdDev=\"" + std::to_string(r.std_dev) + '"';
                return {"aboveAverage", std::move(extra), {}};
            } else if constexpr (std::is_same_v<T, CfRule::TimePeriod>) {
                return {"timePeriod", " timePeriod=\"" + escape_xml_attr(r.period) + '"',
                        formula_content(period_formula(r.period, a), names)};
            } else {
                // Colour scales, data bars and icon sets carry no style and
                // are written apart.
                return {};
            }
        },
        rule.data);
}

void write_color_scale(std::string& out, const CfRule::ColorScale& scale,
                       const FormulaNames& names) {
    out += "<colorScale>";
    // The format wants all thresholds first and then all colours, paired by position, so the stops
    // are walked twice instead of writing each pair together.
    for (const auto& [threshold, color] : scale.stops) cfvo_xml(out, threshold, names);
    for (const auto& [threshold, color] : scale.stops) {
        out += "<color ";
        out += color_attrs_xml(color);
        out += "/>";
    }
    out += "</colorScale>";
}

void write_data_bar(std::string& out, const CfRule::DataBar& bar, std::uint32_t priority,
                    const FormulaNames& names) {
    out += "<dataBar";
    if (!bar.show_value) out += R"( showValue="0")";
    out += '>';
    cfvo_xml(out, bar.min, names);
    cfvo_xml(out, bar.max, names);
    out += "<color ";
    // An automatic colour has no value to write, so a fixed one takes its place.
    out += bar.color.is_auto() ? std::string(R"(rgb="FF638EC6")") : color_attrs_xml(bar.color);
    out += "/></dataBar>";
    // The basic element cannot say that a bar is solid, so only solid bars go on to write the id
    // that links to the extension entry. That entry is written by write_data_bar_extension, which
    // must be given the same priority or the link breaks.
    if (bar.gradient) return;
    out += R"(<extLst><ext uri="{B025F937-C7B1-47D3-B67F-A62EFF666E3E}" xmlns:x14=")";
    out += kX14Ns;
    out += "\"><x14:id>";
    out += data_bar_id(priority);
    out += "</x14:id></ext></extLst>";
}

// A reader expects one threshold per icon, so the list is brought to that length whatever the rule
// holds.
void write_icon_set(std::string& out, const CfRule::IconSet& icons, const FormulaNames& names) {
    const std::size_t n = model::icon_set_count(icons.set);
    std::vector<CfValueKind> thresholds;
    if (icons.thresholds.size() == n) {
        thresholds = icons.thresholds;
    } else {
        thresholds = model::icon_set_thresholds(icons.set);
        // One short means that the lowest threshold was left implied: the set's own first
        // threshold is kept and the given ones follow. For three icons with 50 and 80 given, the
        // result is the default first, then 50, then 80. Any other wrong count falls back to the
        // set's defaults entirely.
        if (icons.thresholds.size() + 1 == n && !thresholds.empty()) {
            thresholds.resize(1);
            thresholds.insert(thresholds.end(), icons.thresholds.begin(), icons.thresholds.end());
        }
    }
    out += "<iconSet";
    push_escaped_attr(out, "iconSet", icons.set);
    if (icons.reverse) out += R"( reverse="1")";
    if (!icons.show_value) out += R"( showValue="0")";
    out += '>';
    for (const CfValueKind& t : thresholds) cfvo_xml(out, t, names);
    out += "</iconSet>";
}

// Writes `<cfRule type="…" priority="…"{stop}>` for the rules without style.
void open_unstyled_rule(std::string& out, std::string_view type, std::uint32_t priority,
                        bool stop) {
    out += "<cfRule type=\"";
    out += type;
    out += "\" priority=\"";
    push_decimal(out, priority);
    out += '"';
    if (stop) out += R"( stopIfTrue="1")";
    out += '>';
}

// Decides which bars get an extension entry. The test for ranges matches
// write_conditional_formatting, which skips formats without any, so no entry is written for a rule
// that is not there.
bool is_solid_bar(const model::CondFormat& format) {
    const auto* bar = std::get_if<CfRule::DataBar>(&format.rule.data);
    return bar && !bar->gradient && !format.ranges.empty();
}

// The threshold's value in the extension's text form, or none for Min and
// Max; the type name in `type`.
std::optional<std::string> threshold_value(const CfValueKind& value, std::string_view& type,
                                           const FormulaNames& names) {
    // The same value serves both spellings of a threshold, the basic cfvo and the x14 one, so a
    // new kind needs adding only here. Whatever is not listed is treated as a formula and read
    // through its text member.
    return std::visit(
        [&](const auto& v) -> std::optional<std::string> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, CfValueKind::Min>) {
                type = "min";
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, CfValueKind::Max>) {
                type = "max";
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, CfValueKind::Number>) {
                type = "num";
                return format_xml_number(v.value);
            } else if constexpr (std::is_same_v<T, CfValueKind::Percent>) {
                type = "percent";
                return format_xml_number(v.value);
            } else if constexpr (std::is_same_v<T, CfValueKind::Percentile>) {
                type = "percentile";
                return format_xml_number(v.value);
            } else {
                type = "formula";
                return formula_for_file(v.text, names);
            }
        },
        value.data);
}

}  // namespace

// Replaces the stored priorities with 1, 2, 3 and so on, without gaps or repeats, in the order of
// the formats list. Stored 5, 2, 5 becomes 2, 1, 3. The uniqueness matters beyond ordering, since
// data bar ids are made from these numbers.
std::vector<std::uint32_t> written_cf_priorities(const std::vector<model::CondFormat>& formats) {
    std::vector<std::size_t> order(formats.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort lets formats with equal priority keep their list order, so the result is the
    // same on every save.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return formats[x].priority < formats[y].priority;
    });
    std::vector<std::uint32_t> priorities(formats.size());
    for (std::size_t place = 0; place < order.size(); ++place) {
        // `order` maps a place to a format, so writing through it inverts the mapping and gives
        // each format its place, counting from 1.
        priorities[order[place]] = static_cast<std::uint32_t>(place + 1);
    }
    return priorities;
}

// Inside a formula a quote is written twice: say "hi" becomes "say ""hi""". XML escaping is a
// separate step, done later by cf_formula_element, and must not be done here as well.
std::string formula_string_literal(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

void cf_formula_element(std::string& out, std::string_view formula, const FormulaNames& names) {
    out += "<formula>";
    // The formula is converted to its file form first and escaped last, so characters such as <
    // and & that the conversion leaves or adds are covered.
    out += escape_xml_text(formula_for_file(formula, names));
    out += "</formula>";
}

void cfvo_xml(std::string& out, const CfValueKind& value, const FormulaNames& names) {
    std::string_view type;
    const std::optional<std::string> text = threshold_value(value, type, names);
    out += "<cfvo type=\"";
    out += type;
    out += '"';
    // Minimum and maximum have no value, so the attribute is left out for them rather than written
    // empty.
    if (text) push_escaped_attr(out, "val", *text);
    out += "/>";
}

// The extension form puts the value in an xm:f child element instead of a val attribute, for plain
// numbers as well as formulas.
void x14_cfvo_xml(std::string& out, const CfValueKind& value, const FormulaNames& names) {
    std::string_view type;
    const std::optional<std::string> text = threshold_value(value, type, names);
    out += "<x14:cfvo type=\"";
    out += type;
    if (!text) {
        out += "\"/>";
        return;
    }
    out += "\"><xm:f>";
    out += escape_xml_text(*text);
    out += "</xm:f></x14:cfvo>";
}

// Colour scales, data bars and icon sets are handled first and return early, so they never add a
// style to `dxfs`. Every other rule goes through styled_rule and names its style by index.
void write_conditional_format(std::string& out, const model::CondFormat& format,
                              std::uint32_t priority, DxfList& dxfs, const FormulaNames& names) {
    const CfRule& rule = format.rule;
    if (const auto* scale = std::get_if<CfRule::ColorScale>(&rule.data)) {
        open_unstyled_rule(out, "colorScale", priority, format.stop_if_true);
        write_color_scale(out, *scale, names);
        out += "</cfRule>";
        return;
    }
    if (const auto* bar = std::get_if<CfRule::DataBar>(&rule.data)) {
        open_unstyled_rule(out, "dataBar", priority, format.stop_if_true);
        write_data_bar(out, *bar, priority, names);
        out += "</cfRule>";
        return;
    }
    if (const auto* icons = std::get_if<CfRule::IconSet>(&rule.data)) {
        open_unstyled_rule(out, "iconSet", priority, format.stop_if_true);
        write_icon_set(out, *icons, names);
        out += "</cfRule>";
        return;
    }
    // Relative references in a rule count from the top-left cell of its first range, so the
    // generated formulas must be built on that cell. A1 only stands in when there are no ranges.
    const std::string anchor =
        format.ranges.empty() ? std::string("A1") : format.ranges.front().start.to_a1();
    const StyledRule styled = styled_rule(rule, anchor, names);
    const model::Style* style = rule.style();
    out += "<cfRule type=\"";
    out += styled.type;
    out += "\" dxfId=\"";
    // Interning adds to `dxfs` while the sheet is being written, so the style part that holds this
    // list must be produced afterwards. A rule without a style still needs an index and gets the
    // default style.
    push_decimal(out, intern_dxf(dxfs, style ? *style : model::Style::default_style()));
    out += "\" priority=\"";
    push_decimal(out, priority);
    out += '"';
    if (format.stop_if_true) out += R"( stopIfTrue="1")";
    out += styled.extra;
    out += '>';
    out += styled.content;
    out += "</cfRule>";
}

// `priorities` runs parallel to the sheet's formats and should come from written_cf_priorities for
// the same list.
void write_conditional_formatting(std::string& out, const model::Sheet& sheet,
                                  const std::vector<std::uint32_t>& priorities, DxfList& dxfs,
                                  const FormulaNames& names) {
    const auto& formats = *sheet.cond_formats;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // An empty sqref is not valid, so a format without ranges is dropped. Its place in
        // `priorities` stays taken, and indexes still match.
        if (formats[i].ranges.empty()) continue;
        out += "<conditionalFormatting sqref=\"";
        append_sqref_text(out, formats[i].ranges);
        out += "\">";
        write_conditional_format(out, formats[i], i < priorities.size() ? priorities[i] : 1, dxfs,
                                 names);
        out += "</conditionalFormatting>";
    }
}

bool has_solid_data_bars(const model::Sheet& sheet) {
    return std::ranges::any_of(*sheet.cond_formats, is_solid_bar);
}

// Supplies what the basic rules cannot say: that these bars have no gradient. It has to receive
// the same `priorities` as write_conditional_formatting, because each id is rebuilt from them and
// must equal the one stored in the rule.
void write_data_bar_extension(std::string& out, const model::Sheet& sheet,
                              const std::vector<std::uint32_t>& priorities,
                              const FormulaNames& names) {
    // Returning early avoids an extension with an empty list inside it.
    if (!has_solid_data_bars(sheet)) return;
    out += R"(<ext uri="{78C0D931-6437-407d-A8A1-0F90B4350D7D}" xmlns:x14=")";
    out += kX14Ns;
    out += "\" xmlns:xm=\"";
    out += kXmNs;
    out += "\"><x14:conditionalFormattings>";
    const auto& formats = *sheet.cond_formats;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (!is_solid_bar(formats[i])) continue;
        // The check above has already established that the rule is a data bar, so this access
        // cannot throw.
        const auto& bar = std::get<CfRule::DataBar>(formats[i].rule.data);
        out += R"(<x14:conditionalFormatting><x14:cfRule type="dataBar" id=")";
        out += data_bar_id(i < priorities.size() ? priorities[i] : 1);
        out += R"("><x14:dataBar gradient="0">)";
        x14_cfvo_xml(out, bar.min, names);
        x14_cfvo_xml(out, bar.max, names);
        out += "</x14:dataBar></x14:cfRule><xm:sqref>";
        // The entry repeats the ranges of its rule, here as an element at the end instead of an
        // attribute at the start.
        append_sqref_text(out, formats[i].ranges);
        out += "</xm:sqref></x14:conditionalFormatting>";
    }
    out += "</x14:conditionalFormattings></ext>";
}

}  // namespace calvix::xlsx
