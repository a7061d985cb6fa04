// formats/xlsx/cond_format_reader.cpp — conditional formats of a worksheet.
#include "formats/xlsx/cond_format_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/unicode.h"
#include "formats/xlsx/formula_file_text.h"
#include "formats/xlsx/read_color.h"
#include "formats/xlsx/validation_reader.h"
#include "model/saturating.h"

namespace calvix::xlsx {

namespace {

using model::CfRule;
using model::CfValueKind;

// Turns the cfRule children of one element into model rules. read_conditional_formats collects a
// rule's style, formulas and text in a RuleParts, picks a reader by the type attribute and appends
// what that reader returns together with a copy of the ranges. The cells covered by kept rules are
// summed in the context, so the limit spans all calls that share it. An extension id is stored
// with the rule's index in the sheet's list, which ties later refinements to the right rule.
std::uint64_t covered_cells(const std::vector<RangeRef>& ranges) {
    std::uint64_t cells = 0;
    for (const RangeRef& r : ranges) {
        // Both ends belong to the range, hence the + 1: rows 2 to 5 give 4. Widening first keeps
        // the arithmetic in 64 bits. Relies on the start not lying past the end.
        const std::uint64_t rows = std::uint64_t{r.end.row} - r.start.row + 1;
        const std::uint64_t cols = std::uint64_t{r.end.col} - r.start.col + 1;
        // Saturates so that huge ranges stick at the maximum instead of wrapping to a small sum
        // that would pass the limit. Overlapping ranges are counted once for each range.
        cells = model::saturating_add(cells, model::saturating_mul(rows, cols));
    }
    return cells;
}

// The id of the rule's entry in the extension list: the id child of the
// first ext that has one; none when absent or empty.
std::optional<std::string> extension_id(const XmlElement& rule) {
    const XmlElement* list = rule.child("extLst");
    if (!list) return std::nullopt;
    for (const XmlElement& ext : list->children) {
        if (ext.name != "ext") continue;
        if (const XmlElement* id = ext.child("id")) {
            const std::string_view text = trim_white_space(id->text);
            if (text.empty()) return std::nullopt;
            return std::string(text);
        }
    }
    return std::nullopt;
}

// Keeps document order, which the callers depend on: they tell the thresholds apart by position
// alone.
std::vector<CfValueKind> thresholds(const XmlElement& holder) {
    std::vector<CfValueKind> out;
    for (const XmlElement& child : holder.children)
        if (child.name == "cfvo") out.push_back(read_cfvo(child));
    return out;
}

// What a cfRule element holds apart from its type.
struct RuleParts {
    // Both references are borrowed, so a RuleParts must not outlive the rule element or the
    // context.
    const XmlElement& element;
    const XlsxReadContext& ctx;
    // Stays the default style when dxfId is absent or past the end of the context's dxfs.
    model::Style style;
    std::vector<std::string> formulas;
    std::string text;
};

std::optional<CfRule> color_scale(const RuleParts& p) {
    const XmlElement* scale = p.element.child("colorScale");
    if (!scale) return std::nullopt;
    const std::vector<CfValueKind> values = thresholds(*scale);
    std::vector<model::Color> colors;
    for (const XmlElement& child : scale->children)
        if (child.name == "color") colors.push_back(read_color(child, p.ctx.palette));
    CfRule::ColorScale out;
    // Stop i joins the i-th cfvo with the i-th color. Surplus entries of the longer list are
    // ignored: three cfvo and two color children give two stops.
    for (std::size_t i = 0; i < std::min(values.size(), colors.size()); ++i)
        out.stops.emplace_back(values[i], colors[i]);
    return CfRule{std::move(out)};
}

std::optional<CfRule> data_bar(const RuleParts& p) {
    const XmlElement* bar = p.element.child("dataBar");
    if (!bar) return std::nullopt;
    std::vector<CfValueKind> values = thresholds(*bar);
    CfRule::DataBar out;
    // The first cfvo is the lower end and the second the upper. A missing one falls back to Min or
    // Max, so a bar with a single threshold still gets a full range.
    out.min = values.empty() ? CfValueKind{CfValueKind::Min{}} : values[0];
    out.max = values.size() < 2 ? CfValueKind{CfValueKind::Max{}} : values[1];
    if (const XmlElement* color = bar->child("color"))
        out.color = read_color(*color, p.ctx.palette);
    // A solid bar says so in the worksheet's extension list.
    out.gradient = true;
    // Compares an optional with false, so an absent attribute counts as true; comparing with true,
    // as for reverse in icon_set, makes absence count as false.
    out.show_value = bar->attr_bool("showValue") != false;
    return CfRule{std::move(out)};
}

std::optional<CfRule> icon_set(const RuleParts& p) {
    const XmlElement* icons = p.element.child("iconSet");
    if (!icons) return std::nullopt;
    CfRule::IconSet out;
    out.set = std::string(icons->attr("iconSet").value_or("3TrafficLights1"));
    out.thresholds = thresholds(*icons);
    out.reverse = icons->attr_bool("reverse") == true;
    out.show_value = icons->attr_bool("showValue") != false;
    return CfRule{std::move(out)};
}

// A rule without a formula child yields an empty string here, so the rule is kept rather than
// dropped.
std::string first_formula(const RuleParts& p) {
    return p.formulas.empty() ? std::string() : p.formulas[0];
}

// Serves the four text rule types. T must take the text first and the style second; the rule's
// formula children are not used.
template <typename T>
std::optional<CfRule> text_rule(const RuleParts& p) {
    return CfRule{T{p.text, p.style}};
}

template <typename T>
std::optional<CfRule> style_rule(const RuleParts& p) {
    return CfRule{T{p.style}};
}

std::optional<CfRule> cell_is(const RuleParts& p) {
    CfRule::CellIs out;
    out.op = compare_operator_from_name(p.element.attr("operator"));
    out.a = first_formula(p);
    // The second operand is set only when a second formula exists; further formulas are ignored.
    if (p.formulas.size() >= 2) out.b = p.formulas[1];
    out.style = p.style;
    return CfRule{std::move(out)};
}

std::optional<CfRule> expression(const RuleParts& p) {
    return CfRule{CfRule::Expression{first_formula(p), p.style}};
}

std::optional<CfRule> top10(const RuleParts& p) {
    CfRule::Top10 out;
    out.bottom = p.element.attr_bool("bottom") == true;
    out.percent = p.element.attr_bool("percent") == true;
    out.rank = p.element.attr_u32("rank").value_or(10);
    out.style = p.style;
    return CfRule{std::move(out)};
}

std::optional<CfRule> above_average(const RuleParts& p) {
    CfRule::AboveAverage out;
    out.below = p.element.attr_bool("aboveAverage") == false;
    out.equal = p.element.attr_bool("equalAverage") == true;
    // The cap comes before the narrowing cast: 300 becomes 3, while casting first would give 44.
    out.std_dev = static_cast<std::uint8_t>(
        std::min<std::uint32_t>(p.element.attr_u32("stdDev").value_or(0), 3));
    out.style = p.style;
    return CfRule{std::move(out)};
}

std::optional<CfRule> time_period(const RuleParts& p) {
    return CfRule{
        CfRule::TimePeriod{std::string(p.element.attr("timePeriod").value_or("today")), p.style}};
}

using RuleReader = std::optional<CfRule> (*)(const RuleParts&);

// The reader of each rule type; none for a type the model lacks.
std::optional<RuleReader> rule_reader(std::string_view type) {
    // Names match exactly, case included. A new rule type needs a row here, and its reader must
    // have the RuleReader signature; the templates are instantiated by the rows that name them.
    static constexpr std::pair<std::string_view, RuleReader> kTypes[] = {
        {"cellIs", cell_is},
        {"expression", expression},
        {"containsText", text_rule<CfRule::ContainsText>},
        {"notContainsText", text_rule<CfRule::NotContainsText>},
        {"beginsWith", text_rule<CfRule::BeginsWith>},
        {"endsWith", text_rule<CfRule::EndsWith>},
        {"containsBlanks", style_rule<CfRule::Blanks>},
        {"notContainsBlanks", style_rule<CfRule::NoBlanks>},
        {"containsErrors", style_rule<CfRule::Errors>},
        {"notContainsErrors", style_rule<CfRule::NoErrors>},
        {"duplicateValues", style_rule<CfRule::Duplicate>},
        {"uniqueValues", style_rule<CfRule::Unique>},
        {"top10", top10},
        {"aboveAverage", above_average},
        {"timePeriod", time_period},
        {"colorScale", color_scale},
        {"dataBar", data_bar},
        {"iconSet", icon_set},
    };
    for (const auto& [name, reader] : kTypes)
        if (name == type) return reader;
    return std::nullopt;
}

}  // namespace

// The order of the tests matters. Min and max come first because they need no value, and an
// explicit formula comes before the number test so that "5" stays a formula. With type percent,
// "50" gives Percent 50, but "$A$1" is no number and gives a Formula.
CfValueKind read_cfvo(const XmlElement& element) {
    std::optional<std::string_view> val = element.attr("val");
    if (!val) {
        if (const XmlElement* f = element.child("f")) val = f->text;
    }
    const std::optional<double> value = val ? parse_xml_number(*val) : std::nullopt;
    const std::string_view type = element.attr("type").value_or("");
    const auto formula = [&] {
        return CfValueKind{CfValueKind::Formula{formula_from_file(val.value_or(""))}};
    };
    if (type == "min" || type == "autoMin") return CfValueKind{CfValueKind::Min{}};
    if (type == "max" || type == "autoMax") return CfValueKind{CfValueKind::Max{}};
    if (type == "formula") return formula();
    // A threshold whose value is no number (a cell reference, say) is a
    // formula.
    if (!value) return formula();
    if (type == "percent") return CfValueKind{CfValueKind::Percent{*value}};
    if (type == "percentile") return CfValueKind{CfValueKind::Percentile{*value}};
    // Reached by every remaining type, a missing one included, once the value has parsed as a
    // number.
    return CfValueKind{CfValueKind::Number{*value}};
}

void read_conditional_formats(XlsxReadContext& ctx, const XmlElement& element,
                              model::Sheet& sheet) {
    const std::vector<RangeRef> ranges = parse_sqref(element.attr("sqref").value_or(""));
    // Without a range the rules would apply to nothing, so the element is skipped without a note.
    if (ranges.empty()) return;
    // Computed once because every rule of the element receives the same ranges.
    const std::uint64_t cells = covered_cells(ranges);
    for (const XmlElement& rule : element.children) {
        if (rule.name != "cfRule") continue;
        RuleParts parts{rule, ctx, model::Style::default_style(), {}, {}};
        // dxfId is a zero-based index, so a value equal to the size is already out of range.
        if (const auto dxf = rule.attr_u32("dxfId"); dxf && *dxf < ctx.dxfs.size()) {
            parts.style = ctx.dxfs[*dxf];
        }
        // Formulas are pushed in document order; cell_is takes the first as its a and the second
        // as its b.
        for (const XmlElement& child : rule.children)
            if (child.name == "formula")
                parts.formulas.push_back(formula_from_file(trim_white_space(child.text)));
        parts.text = std::string(rule.attr("text").value_or(""));
        const std::optional<std::string> id = extension_id(rule);
        const std::string_view type = rule.attr("type").value_or("");
        const auto reader = rule_reader(type);
        if (!reader) {
            ctx.note("conditional format type \"" + std::string(type) + "\" is not supported");
            continue;
        }
        std::optional<CfRule> read = (*reader)(parts);
        if (!read) continue;  // a scale, bar or icon set without its element
        // The index the rule will have once appended, so it must be taken before push_back.
        const std::uint64_t held = sheet.cond_formats->size();
        // Counted per rule, not per element: three rules over 100 cells add 300. Unsupported and
        // unreadable rules have been skipped by now and use up none of the allowance.
        const std::uint64_t kept_cells = model::saturating_add(ctx.cond_format_cells, cells);
        // Reaching the limit exactly is still allowed. Going past it ends this element and leaves
        // the running total as it was, without the refused rule.
        if (kept_cells > kMaxCondFormatRangeCells) {
            ctx.note("conditional formats past " + std::to_string(kMaxCondFormatRangeCells) +
                     " kept range cells were dropped");
            return;
        }
        ctx.cond_format_cells = kept_cells;
        // Recorded only after the limit check, so that no id points at a rule that was never
        // appended.
        if (id) ctx.extension_ids.emplace_back(*id, held);
        // The ranges are copied because the next rule needs them too, while the rule just read is
        // moved. An absent priority becomes 0.
        sheet.cond_formats.write().push_back(
            model::CondFormat{ranges, std::move(*read), rule.attr_u32("priority").value_or(0),
                              rule.attr_bool("stopIfTrue") == true});
    }
}

}  // namespace calvix::xlsx
