// engine/command_families/insert/cond_format_commands.cpp — "home.conditionalFormat",
// "home.clearRules" and "home.manageRules": adding, clearing, listing and
// reordering a sheet's conditional formats.
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/cell_input.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/cell_entry.h"
#include "engine/command_families/format/style_args.h"
#include "engine/command_families/insert/cond_format_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/dialog_request.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/helpers/cond_format_parts.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/rule_records.h"
#include "formula/parser.h"
#include "model/rules/conditional_format.h"
#include "model/sheet.h"

namespace calvix::engine {

namespace {

// Turns JSON parameters into conditional-format rules and edits the list of them that a sheet
// keeps in `cond_formats`. Adding runs in a fixed order: ranges and sheet are resolved, the style
// and the rule are built, the rule's formulas are parsed, and then a transaction puts the rule at
// the front of the list. Clearing and managing work on a copy of that list and store it back when
// it differs, otherwise they mark the transaction as having changed nothing. The list order and
// the `priority` numbers go together, with 1 at the front, so code that inserts or reorders has to
// renumber as well.
constexpr std::string_view kCondFormatCommand = command_ids::kHomeConditionalFormat;

// The member under `key`, or null when absent: the rule readers below take a
// value, never a pointer.
const nlohmann::json& rule_member(const nlohmann::json& rule, const char* key) {
    // Being static, this null value outlives the call, so the reference handed back stays valid
    // when the key is absent. Callers therefore can't tell an absent member from an explicit null;
    // where that matters, as for `value` in build_rule, they ask contains() too.
    static const nlohmann::json kAbsent;
    const nlohmann::json* v = param_member(rule, key);
    return v ? *v : kAbsent;
}

// Copies the text, so the result doesn't depend on how long the JSON lives, and value_or can
// supply a default of its own.
std::optional<std::string> rule_text_of(const nlohmann::json& rule, const char* key) {
    const std::optional<std::string_view> text = param_str(rule, key);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// Strips the whole run of equals signs, not just one: "==A1>3" becomes "A1>3", and a text of
// nothing but "=" becomes empty.
std::string without_leading_equals(std::string text) {
    const std::size_t n = text.find_first_not_of('=');
    return n == std::string::npos ? std::string() : text.substr(n);
}

// `role` names the formula's part in the rule and serves the error message alone.
[[nodiscard]] calvix::Expected<void, CommandError> check_cf_formula(std::string_view role,
                                                                    std::string_view text) {
    // Threshold formulas keep the "=" they were given, while comparison values and rule
    // expressions have lost theirs by now. One leading "=" is dropped for the parse, and the
    // message still quotes the text as stored.
    const std::string_view body = text.starts_with('=') ? text.substr(1) : text;
    if (formula::parse_formula(body)) return {};
    return std::unexpected(CommandError::invalid_fmt(
        kCondFormatCommand,
        "invalid " + std::string(role) + " formula `" + std::string(text) +
            "` — it does not parse; other spreadsheet programs would reject the "
            "saved file"));
}

// The match is exact, including case. The four ordering operators have a short and a long
// spelling, so "less" and "lessThan" give the same operator; an unknown name gives none, which
// build_rule reports as an error.
std::optional<model::RuleOperator> operator_named(std::string_view name) {
    using model::RuleOperator;
    constexpr std::pair<std::string_view, RuleOperator> kOperators[] = {
        {"between", RuleOperator::Between},
        {"notBetween", RuleOperator::NotBetween},
        {"equal", RuleOperator::Equal},
        {"notEqual", RuleOperator::NotEqual},
        {"greater", RuleOperator::Greater},
        {"greaterThan", RuleOperator::Greater},
        {"less", RuleOperator::Less},
        {"lessThan", RuleOperator::Less},
        {"greaterOrEqual", RuleOperator::GreaterOrEqual},
        {"greaterThanOrEqual", RuleOperator::GreaterOrEqual},
        {"lessOrEqual", RuleOperator::LessOrEqual},
        {"lessThanOrEqual", RuleOperator::LessOrEqual},
    };
    for (const auto& [text, op] : kOperators)
        if (name == text) return op;
    return std::nullopt;
}

// Reads one end of a data bar. {"type":"percentile","value":90} gives Percentile 90, and
// {"value":5} gives Number 5 because a missing type counts as "num".
model::CfValueKind cf_threshold_param(const nlohmann::json& value, model::CfValueKind fallback) {
    // The fallback applies when the value isn't an object, which covers an absent member. An
    // object with an unknown type doesn't come back here: it ends as a Number below.
    if (!value.is_object()) return fallback;
    const std::string type = rule_text_of(value, "type").value_or("num");
    const nlohmann::json& v = rule_member(value, "value");
    // A value that isn't a number counts as 0 for the numeric kinds; the formula kind reads the
    // same member as text instead.
    const double number = v.is_number() ? v.get<double>() : 0.0;
    if (type == "min") return {model::CfValueKind::Min{}};
    if (type == "max") return {model::CfValueKind::Max{}};
    if (type == "percent") return {model::CfValueKind::Percent{number}};
    if (type == "percentile") return {model::CfValueKind::Percentile{number}};
    if (type == "formula")
        return {model::CfValueKind::Formula{v.is_string() ? v.get<std::string>() : std::string()}};
    return {model::CfValueKind::Number{number}};
}

// Colors that can't be read are left out and the later ones move up, so the result can be shorter
// than the input, and color_scale chooses the form of the scale by this shorter count.
std::vector<model::Color> parse_color_list(const nlohmann::json& colors) {
    std::vector<model::Color> out;
    for (const nlohmann::json& c : colors)
        if (auto color = parse_color_param(c)) out.push_back(*color);
    return out;
}

// Without a `colors` array the scale gets three built-in colors. The number of colors then decides
// the form: exactly two give a minimum and a maximum stop, and every other count gives three
// stops.
model::CfRule::ColorScale color_scale(const nlohmann::json& rule) {
    const nlohmann::json& given = rule_member(rule, "colors");
    const std::vector<model::Color> colors =
        given.is_array()
            ? parse_color_list(given)
            : std::vector<model::Color>{model::Color::rgb(0xF8696B), model::Color::rgb(0xFFEB84),
                                        model::Color::rgb(0x63BE7B)};
    model::CfRule::ColorScale scale;
    if (colors.size() == 2) {
        scale.stops = {{{model::CfValueKind::Min{}}, colors[0]},
                       {{model::CfValueKind::Max{}}, colors[1]}};
        return scale;
    }
    // Guards the index for lists shorter than three: with one color, the second and third stops
    // get a default Color. Colors past the third are ignored.
    const auto at = [&](std::size_t i) { return i < colors.size() ? colors[i] : model::Color(); };
    // The middle stop sits at the 50th percentile of the values, not halfway between the lowest
    // and the highest.
    scale.stops = {{{model::CfValueKind::Min{}}, at(0)},
                   {{model::CfValueKind::Percentile{50}}, at(1)},
                   {{model::CfValueKind::Max{}}, at(2)}};
    return scale;
}

// The rank of a top or bottom rule. A whole number written as a float is accepted, so 5.0 gives 5,
// while 2.5, -1, text or an absent member give the default 10.
std::uint32_t rank_of(const nlohmann::json& rule) {
    const nlohmann::json& v = rule_member(rule, "rank");
    if (v.is_number_unsigned()) return static_cast<std::uint32_t>(v.get<std::uint64_t>());
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0)
        return static_cast<std::uint32_t>(v.get<std::int64_t>());
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The upper bound is 2 to the power 64. Converting a double at or above it to a 64-bit
        // integer is undefined in C++, so the test must come before the cast. NaN fails the first
        // comparison.
        if (d >= 0 && d == std::floor(d) && d < 18446744073709551616.0)
            return static_cast<std::uint32_t>(static_cast<std::uint64_t>(d));
    }
    return 10;
}

// The rule of the given type from the rule object, with `style` where the
// kind carries one.
[[nodiscard]] calvix::Expected<model::CfRule, CommandError> build_rule(const nlohmann::json& rule,
                                                                       const model::Style& style) {
    // A rule object without a type is a cell comparison, and one without an operator compares with
    // "greater", so {"value":5} alone means greater than 5.
    const std::string type = rule_text_of(rule, "type").value_or("cellIs");
    const auto text = [&] { return rule_text_of(rule, "text").value_or(""); };
    if (type == "cellIs") {
        const std::string op_name = rule_text_of(rule, "operator").value_or("greater");
        const auto op = operator_named(op_name);
        if (!op)
            return std::unexpected(CommandError::invalid_fmt(kCondFormatCommand,
                                                             "unknown operator `" + op_name + "`"));
        model::CfRule::CellIs r;
        r.op = *op;
        const nlohmann::json& value = rule_member(rule, "value");
        // An absent `value` becomes empty text, which normalize_cf_value turns into a quoted empty
        // literal. An explicit null goes through json_to_cell_text like other values.
        r.a = normalize_cf_value(value.is_null() && !(rule.is_object() && rule.contains("value"))
                                     ? std::string()
                                     : json_to_cell_text(value));
        // The contains() test has to come first, since indexing a const JSON object with a missing
        // key is undefined. Without `value2`, `b` stays unset and check_rule_formulas skips it.
        if (rule.is_object() && rule.contains("value2"))
            r.b = normalize_cf_value(json_to_cell_text(rule["value2"]));
        r.style = style;
        return model::CfRule{r};
    }
    // The formula is kept without its leading equals signs. A missing formula becomes empty text
    // here, and whether that is acceptable is left to the parse in check_rule_formulas.
    if (type == "expression")
        return model::CfRule{model::CfRule::Expression{
            without_leading_equals(rule_text_of(rule, "formula").value_or("")), style}};
    if (type == "containsText") return model::CfRule{model::CfRule::ContainsText{text(), style}};
    if (type == "notContainsText")
        return model::CfRule{model::CfRule::NotContainsText{text(), style}};
    if (type == "beginsWith") return model::CfRule{model::CfRule::BeginsWith{text(), style}};
    if (type == "endsWith") return model::CfRule{model::CfRule::EndsWith{text(), style}};
    if (type == "blanks") return model::CfRule{model::CfRule::Blanks{style}};
    if (type == "noBlanks") return model::CfRule{model::CfRule::NoBlanks{style}};
    if (type == "errors") return model::CfRule{model::CfRule::Errors{style}};
    if (type == "noErrors") return model::CfRule{model::CfRule::NoErrors{style}};
    if (type == "duplicate") return model::CfRule{model::CfRule::Duplicate{style}};
    if (type == "unique") return model::CfRule{model::CfRule::Unique{style}};
    if (type == "top10")
        return model::CfRule{model::CfRule::Top10{*param_bool(rule, "bottom", false),
                                                  *param_bool(rule, "percent", false),
                                                  rank_of(rule), style}};
    if (type == "aboveAverage")
        return model::CfRule{
            model::CfRule::AboveAverage{*param_bool(rule, "below", false), false, 0, style}};
    if (type == "timePeriod")
        return model::CfRule{
            model::CfRule::TimePeriod{rule_text_of(rule, "period").value_or("today"), style}};
    if (type == "colorScale") return model::CfRule{color_scale(rule)};
    // Data bars, like color scales and icon sets, don't use `style`; they carry their own looks.
    // The two ends fall back to the lowest and highest value when `min` or `max` isn't an object.
    if (type == "dataBar") {
        model::CfRule::DataBar bar;
        bar.min = cf_threshold_param(rule_member(rule, "min"), {model::CfValueKind::Min{}});
        bar.max = cf_threshold_param(rule_member(rule, "max"), {model::CfValueKind::Max{}});
        bar.color =
            parse_color_param(rule_member(rule, "color")).value_or(model::Color::rgb(0x638EC6));
        bar.gradient = *param_bool(rule, "gradient", true);
        bar.show_value = true;
        return model::CfRule{bar};
    }
    // The set name is stored as given, without being compared with a list of known sets.
    if (type == "iconSet") {
        model::CfRule::IconSet icons;
        icons.set = rule_text_of(rule, "set").value_or("3TrafficLights1");
        icons.reverse = *param_bool(rule, "reverse", false);
        icons.show_value = true;
        return model::CfRule{icons};
    }
    return std::unexpected(
        CommandError::invalid_fmt(kCondFormatCommand, "unknown rule type `" + type + "`"));
}

// Parses each formula text a rule may hold and returns the first failure. Kinds without formula
// text, such as Blanks or Top10, fall through to success. It has to run after build_rule, because
// it checks comparison values in the normalized form that will be stored.
[[nodiscard]] calvix::Expected<void, CommandError> check_rule_formulas(const model::CfRule& rule) {
    const auto threshold = [](std::string_view role,
                              const model::CfValueKind& v) -> calvix::Expected<void, CommandError> {
        // Only the Formula kind holds text to parse; the other threshold kinds pass.
        if (const auto* f = std::get_if<model::CfValueKind::Formula>(&v.data))
            return check_cf_formula(role, f->text);
        return {};
    };
    if (const auto* r = std::get_if<model::CfRule::CellIs>(&rule.data)) {
        if (auto ok = check_cf_formula("comparison value", r->a); !ok) return ok;
        if (r->b)
            if (auto ok = check_cf_formula("second comparison value", *r->b); !ok) return ok;
    } else if (const auto* e = std::get_if<model::CfRule::Expression>(&rule.data)) {
        return check_cf_formula("rule", e->formula);
    } else if (const auto* d = std::get_if<model::CfRule::DataBar>(&rule.data)) {
        if (auto ok = threshold("data bar minimum", d->min); !ok) return ok;
        return threshold("data bar maximum", d->max);
    } else if (const auto* s = std::get_if<model::CfRule::ColorScale>(&rule.data)) {
        for (const auto& stop : s->stops)
            if (auto ok = threshold("color scale threshold", stop.first); !ok) return ok;
    }
    return {};
}

// A non-negative whole JSON number, capped at 4,294,967,295.
std::optional<std::uint64_t> index_param(const nlohmann::json& params, const char* key) {
    const nlohmann::json& v = rule_member(params, key);
    // The cap keeps the arithmetic of the callers from wrapping: manage_rules computes `*down + 1`
    // in 64 bits, and 4,294,967,295 + 1 still fits there. A huge index thus simply lies past the
    // end of the list.
    if (v.is_number_unsigned()) return std::min<std::uint64_t>(v.get<std::uint64_t>(), 0xFFFFFFFFu);
    if (v.is_number_integer()) {
        const std::int64_t i = v.get<std::int64_t>();
        if (i >= 0) return std::min<std::uint64_t>(static_cast<std::uint64_t>(i), 0xFFFFFFFFu);
        return std::nullopt;
    }
    // Whole floats count, so 2.0 gives 2, while 2.5, -1.0 and NaN give none. Values at or over the
    // cap are replaced before the cast, so the conversion stays in range; infinity ends at the cap
    // as well.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d >= 0 && d == std::floor(d)) return d >= 4294967295.0 ? 0xFFFFFFFFu : std::uint64_t(d);
    }
    return std::nullopt;
}

// Both ends of a range are inclusive, and start must not lie after end. A1:B2 and B2:C3 share B2;
// A1:B2 and C1:C2 don't, because column B ends before column C starts.
bool shares_cell(const RangeRef& r, const RangeRef& c) noexcept {
    return r.end.row >= c.start.row && c.end.row >= r.start.row && r.end.col >= c.start.col &&
           c.end.col >= r.start.col;
}

}  // namespace

// The order of the tests matters: numbers first, then empty text, formulas and text that is
// already quoted, and the rest becomes a quoted literal. So 12 stays 12, =A1 becomes A1, and say
// "hi" becomes "say ""hi""".
std::string normalize_cf_value(std::string_view t) {
    // The trimmed text serves the test only; a number typed with spaces around it is returned with
    // them.
    if (parse_number_text(trim_white_space(t), false)) return std::string(t);
    if (t.empty()) return "\"\"";
    if (t.starts_with('=')) return without_leading_equals(std::string(t));
    // At least two characters are needed, since a single quotation mark would be its own front and
    // back. It goes on to be quoted as text instead, giving four quotation marks.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
        const std::string_view inner = t.substr(1, t.size() - 2);
        bool lone = false;
        // Looks for a quotation mark inside that isn't doubled. "a""b" is a complete literal and
        // is kept. "a"b" isn't, so its outer marks count as text too and the result is """a""b""".
        for (std::size_t i = 0; i < inner.size(); ++i) {
            if (inner[i] != '"') continue;
            if (i + 1 < inner.size() && inner[i + 1] == '"') {
                ++i;
                continue;
            }
            lone = true;
            break;
        }
        if (!lone) return std::string(t);
    }
    std::string out = "\"";
    for (const char c : t) {
        out.push_back(c);
        if (c == '"') out.push_back('"');
    }
    out.push_back('"');
    return out;
}

CommandResult add_conditional_format(Engine& engine, const nlohmann::json& params) {
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    auto sheet_index = sheet_arg(engine, params);
    if (!sheet_index) return std::unexpected(sheet_index.error());
    // Ranges and sheet are resolved before this point, so bad ones fail even when just the dialog
    // is wanted.
    if (!params.is_object() || !params.contains("rule")) {
        // The form the ribbon's New Rule… opens: a rule of a formula.
        request_dialog(
            engine, RequestedDialog::CfQuick,
            JsonValue(nlohmann::json{{"type", "expression"}, {"title", "New Formatting Rule"}}));
        return nlohmann::json();
    }
    const nlohmann::json& rule_param = params["rule"];
    auto style = build_rule_style(rule_param);
    if (!style) return std::unexpected(style.error());
    auto rule = build_rule(rule_param, *style);
    if (!rule) return std::unexpected(rule.error());
    // Building and checking are finished before commit, so a bad style, operator or formula
    // returns an error without a transaction being started.
    if (auto ok = check_rule_formulas(*rule); !ok) return std::unexpected(ok.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto writable = tx.sheet_mut(*sheet_index);
        if (!writable) return std::unexpected(CommandError::message("no such sheet"));
        auto& list = (*writable)->cond_formats.write();
        // Everything already there steps back by one to free priority 1 for the new rule:
        // priorities 1 and 2 become 2 and 3. Inserting at the front keeps the list order in step
        // with these numbers.
        for (model::CondFormat& cf : list) ++cf.priority;
        // The rule is moved out of the enclosing function's variable, so this body is good for a
        // single run. The count returned below includes the new rule.
        list.insert(list.begin(), model::CondFormat{*ranges, std::move(*rule), 1, false});
        return nlohmann::json{{"rules", list.size()}};
    });
}

CommandResult clear_rules(Engine& engine, const nlohmann::json& params) {
    auto sheet_index = sheet_arg(engine, params);
    if (!sheet_index) return std::unexpected(sheet_index.error());
    // `sheet` is read twice: by sheet_arg to choose the sheet, and here as a flag, where true
    // means that the whole sheet is cleared.
    const bool whole_sheet = *param_bool(params, "sheet", false);
    // The ranges are resolved for a whole-sheet clear too, although they aren't used then, so an
    // invalid range still fails the command.
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* read = tx.workbook.find_sheet(*sheet_index);
        if (!read) return std::unexpected(CommandError::message("no such sheet"));
        // Touched ranges go whole, never cut; a rule left with none goes.
        std::vector<model::CondFormat> kept;
        // For a whole-sheet clear `kept` stays empty and is what gets stored at the end; the
        // command counts as a change when there was a rule to remove.
        bool changed = whole_sheet && !read->cond_formats->empty();
        if (!whole_sheet) {
            kept = *read->cond_formats;
            for (model::CondFormat& cf : kept) {
                const std::size_t before = cf.ranges.size();
                // Clearing A3 from a rule on A1:A10 and C1:C5 drops A1:A10 entirely and leaves the
                // rule on C1:C5.
                std::erase_if(cf.ranges, [&](const RangeRef& r) {
                    return std::ranges::any_of(
                        *ranges, [&](const RangeRef& c) { return shares_cell(r, c); });
                });
                // Ranges are erased and never added here, so comparing counts is enough to detect
                // a change. The |= keeps a change found in an earlier rule.
                changed |= cf.ranges.size() != before;
            }
            prune_empty_cond_formats(kept);
        }
        // This has to come before sheet_mut, so that a clear that touches nothing leaves without
        // asking for a writable sheet.
        if (!changed) {
            tx.nothing_changed = true;
            return nlohmann::json();
        }
        auto writable = tx.sheet_mut(*sheet_index);
        if (!writable) return std::unexpected(writable.error());
        (*writable)->cond_formats.set(std::move(kept));
        return nlohmann::json();
    });
}

CommandResult manage_rules(Engine& engine, const nlohmann::json& params) {
    auto sheet_index = sheet_arg(engine, params);
    if (!sheet_index) return std::unexpected(sheet_index.error());
    // The mere presence of an action key selects editing. With an unusable value, such as
    // {"delete":-1}, the command still takes the edit path and doesn't answer with the list.
    const bool edit =
        params.is_object() &&
        (params.contains("delete") || params.contains("moveUp") || params.contains("moveDown"));
    if (!edit) {
        auto doc = active_document(engine);
        if (!doc) return std::unexpected(CommandError::no_workbook());
        nlohmann::json list = nlohmann::json::array();
        // A sheet that can't be found gives an empty list here, whereas the edit path reports an
        // error.
        if (const model::Sheet* sheet = (*doc)->workbook().find_sheet(*sheet_index)) {
            // Rules are listed in stored order, so a position in the answer is the zero-based
            // index that `delete`, `moveUp` and `moveDown` expect.
            for (const model::CondFormat& cf : *sheet->cond_formats) {
                nlohmann::json ranges = nlohmann::json::array();
                for (const RangeRef& r : cf.ranges) ranges.push_back(r.to_a1());
                JsonValueWriter writer;
                write_cf_rule(writer, cf.rule);
                // One rule that can't be written fails the whole listing, so the positions in an
                // answer have no gaps.
                if (writer.failure())
                    return std::unexpected(CommandError::message(*writer.failure()));
                list.push_back(
                    nlohmann::json{{"ranges", std::move(ranges)}, {"rule", writer.take()}});
            }
        }
        return nlohmann::json{{"rules", std::move(list)}};
    }
    const auto remove = index_param(params, "delete");
    const auto up = index_param(params, "moveUp");
    const auto down = index_param(params, "moveDown");
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* read = tx.workbook.find_sheet(*sheet_index);
        if (!read) return std::unexpected(CommandError::message("no such sheet"));
        // Works on a copy, so that the result can be compared with the stored list before anything
        // is written.
        std::vector<model::CondFormat> list = *read->cond_formats;
        // The actions run in the order delete, up, down, each on the result of the one before.
        // With rules A, B, C, D, deleting 0 and moving up 1 first leaves B, C, D and then gives C,
        // B, D. Indexes out of range are skipped without an error.
        if (remove && *remove < list.size())
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(*remove));
        if (up && *up != 0 && *up < list.size()) std::swap(list[*up], list[*up - 1]);
        if (down && *down + 1 < list.size()) std::swap(list[*down], list[*down + 1]);
        // Swapping and erasing move entries along with their old priorities, so these are numbered
        // again from 1 by position.
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i].priority = static_cast<std::uint32_t>(i + 1);
        if (list == *read->cond_formats) {
            tx.nothing_changed = true;
            return nlohmann::json();
        }
        auto writable = tx.sheet_mut(*sheet_index);
        if (!writable) return std::unexpected(writable.error());
        (*writable)->cond_formats.set(std::move(list));
        return nlohmann::json();
    });
}

}  // namespace calvix::engine
