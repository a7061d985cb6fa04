// engine/command_families/data/validation_commands.cpp — "data.validation",
// "data.validate" and "data.circleInvalid".
#include "engine/command_families/data/validation_commands.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/data/data_args.h"
#include "engine/command_families/data/data_routines.h"
#include "engine/command_families/data/validation/validation_check.h"
#include "engine/command_families/data/validation/validation_list.h"
#include "engine/command_families/solver/solver_services.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/validation_edits.h"
#include "engine/limits.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Turns JSON parameters into data-validation rules, tests one proposed input, and lists stored
// cells that their rules refuse. For a rule, set_validation looks up the names in the tables
// below, fills a model::Validation and hands it to edit_rules, which changes the sheet's rule list
// inside one commit. Clearing takes the same path with no rule to add. validate_input and
// circle_invalid change nothing; both ask check_validation_input, so a typed value and a stored
// one are judged alike.
constexpr auto& kId = command_ids::kDataValidation;

// The unknown-type message in set_validation spells these names out by hand, so a kind added here
// must be added there too.
constexpr std::array<std::pair<std::string_view, model::ValidationKind>, 8> kKinds{{
    {"any", model::ValidationKind::Any},
    {"whole", model::ValidationKind::Whole},
    {"decimal", model::ValidationKind::Decimal},
    {"list", model::ValidationKind::List},
    {"date", model::ValidationKind::Date},
    {"time", model::ValidationKind::Time},
    {"textLength", model::ValidationKind::TextLength},
    {"custom", model::ValidationKind::Custom},
}};

// Several operators have two spellings, such as `greater` and `greaterThan`, that map to one
// value. operator_names lists the entries in this order, aliases included.
constexpr std::array<std::pair<std::string_view, model::RuleOperator>, 12> kOperators{{
    {"between", model::RuleOperator::Between},
    {"notBetween", model::RuleOperator::NotBetween},
    {"equal", model::RuleOperator::Equal},
    {"notEqual", model::RuleOperator::NotEqual},
    {"greater", model::RuleOperator::Greater},
    {"greaterThan", model::RuleOperator::Greater},
    {"less", model::RuleOperator::Less},
    {"lessThan", model::RuleOperator::Less},
    {"greaterOrEqual", model::RuleOperator::GreaterOrEqual},
    {"greaterThanOrEqual", model::RuleOperator::GreaterOrEqual},
    {"lessOrEqual", model::RuleOperator::LessOrEqual},
    {"lessThanOrEqual", model::RuleOperator::LessOrEqual},
}};

constexpr std::array<std::pair<std::string_view, model::ErrorStyle>, 3> kStyles{{
    {"stop", model::ErrorStyle::Stop},
    {"warning", model::ErrorStyle::Warning},
    {"information", model::ErrorStyle::Information},
}};

// Scans the table from the front and compares exactly, so `List` does not match `list`. An unknown
// name gives nullopt, which the callers turn into an error instead of falling back to a default.
template <class T, std::size_t N>
std::optional<T> validation_named(const std::array<std::pair<std::string_view, T>, N>& names,
                                  std::string_view name) {
    for (const auto& [n, v] : names)
        if (n == name) return v;
    return std::nullopt;
}

std::string operator_names() {
    std::string out;
    for (const auto& [name, op] : kOperators) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// Without a rule this only clears the ranges; with one it replaces whatever covered them.
CommandResult edit_rules(Engine& engine, std::size_t sheet, const std::vector<RangeRef>& ranges,
                         std::optional<model::Validation> rule) {
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        if (!tx.workbook.find_sheet(sheet))
            return std::unexpected(CommandError::message("no such sheet"));
        auto s = tx.sheet_mut(sheet);
        if (!s) return std::unexpected(s.error());
        auto& rules = (*s)->validations.write();
        // The ranges are taken out of the existing rules before the new rule is pushed. In the
        // other order the new rule would lose its own ranges.
        for (const RangeRef& r : ranges) subtract_validation_range(rules, r);
        if (rule) rules.push_back(std::move(*rule));
        return Json();
    });
}

}  // namespace

// A bare literal gets enclosing quotes so that it can later be told from a formula: Yes,No is
// stored as "Yes,No", and 5" pipe,6" pipe as "5"" pipe,6"" pipe". Text that already starts with a
// quote or an equals sign skips this step, so quotes are not doubled twice.
std::string normalize_list_source(std::string_view text) {
    const std::string_view trimmed = trim_white_space(text);
    if (!trimmed.empty() && trimmed.front() != '=' && trimmed.front() != '"' &&
        is_literal_list(trimmed)) {
        std::string out = "\"";
        for (const char c : trimmed) {
            out.push_back(c);
            if (c == '"') out.push_back('"');
        }
        out.push_back('"');
        return out;
    }
    return strip_leading_equals(text);
}

CommandResult set_validation(Engine& engine, const Json& params) {
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    // Clearing is decided before `type` is read, so it needs no type. A missing or false `clear`
    // goes on to set a rule.
    if (param_bool(params, "clear") == std::optional(true))
        return edit_rules(engine, *sheet, *ranges, std::nullopt);
    const auto type = param_str(params, "type");
    // Without a type there is nothing to store, so the call queues a request for the dialog and
    // succeeds with a null result, leaving the rules untouched. Ranges or a sheet that cannot be
    // resolved have already failed above.
    if (!params.is_object() || params.empty() || !type) {
        engine.ui_requests.push_back(
            UiRequest::open_dialog(RequestedDialog::DataValidation, JsonValue(Json::object())));
        return Json();
    }
    const auto kind = validation_named(kKinds, *type);
    if (!kind)
        return std::unexpected(CommandError::invalid_fmt(
            kId, "unknown type `" + std::string(*type) +
                     "` (any, whole, decimal, list, date, time, textLength, custom)"));
    const std::string f1 = std::string(param_str(params, "formula1").value_or(""));
    // Only the list kind has its source checked here; the other kinds are stored without a check
    // that `formula1` was given.
    if (*kind == model::ValidationKind::List && is_only_equals(f1))
        return std::unexpected(CommandError::invalid(kId, "a list validation needs `formula1`"));
    model::Validation rule;
    // An absent operator leaves the default of model::Validation in place, while an unknown one
    // fails the whole command before any edit. `errorStyle` below works the same way.
    if (auto op = param_str(params, "operator")) {
        const auto parsed = validation_named(kOperators, *op);
        if (!parsed)
            return std::unexpected(CommandError::invalid_fmt(
                kId, "unknown operator `" + std::string(*op) + "` (" + operator_names() + ")"));
        rule.op = *parsed;
    }
    if (auto style = param_str(params, "errorStyle")) {
        const auto parsed = validation_named(kStyles, *style);
        if (!parsed)
            return std::unexpected(CommandError::invalid_fmt(
                kId,
                "unknown errorStyle `" + std::string(*style) + "` (stop, warning, information)"));
        rule.error_style = *parsed;
    }
    rule.kind = *kind;
    // Only a list source may be plain text, so only it goes through the quoting step; for the
    // other kinds the text just loses its leading equals signs.
    rule.f1 =
        *kind == model::ValidationKind::List ? normalize_list_source(f1) : strip_leading_equals(f1);
    if (auto f2 = param_str(params, "formula2")) rule.f2 = strip_leading_equals(*f2);
    rule.ranges = *ranges;
    rule.allow_blank = param_bool(params, "ignoreBlank").value_or(true);
    rule.in_cell_dropdown = param_bool(params, "dropdown").value_or(true);
    rule.input_title = std::string(param_str(params, "inputTitle").value_or(""));
    rule.input_message = std::string(param_str(params, "inputMessage").value_or(""));
    rule.error_title = std::string(param_str(params, "errorTitle").value_or(""));
    rule.error_message = std::string(param_str(params, "errorMessage").value_or(""));
    // No parameter controls these two flags, so a rule set here has both on even when its titles
    // and messages are empty.
    rule.show_input = true;
    rule.show_error = true;
    return edit_rules(engine, *sheet, *ranges, std::move(rule));
}

// Works on the active sheet, with the active cell as the default for `cell`. A missing `input` is
// checked as empty text.
CommandResult validate_input(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const std::size_t sheet = (*doc)->active_sheet();
    auto cell = cell_arg(engine, params, "cell", sheet);
    if (!cell) return std::unexpected(cell.error());
    const CellRef at = cell->value_or((*doc)->selection.active);
    const std::string input = std::string(param_str(params, "input").value_or(""));
    const auto failure = check_validation_input((*doc)->workbook(), sheet, at.row, at.col, input);
    if (!failure) return Json{{"ok", true}};
    // A refused input is a successful command with `ok` false; command errors are kept for a
    // missing workbook or an unreadable cell. The style is passed along, so a warning rule also
    // answers `ok` false and the caller decides how strict to be.
    return Json{{"ok", false},
                {"message", failure->message},
                {"title", failure->rule.error_title},
                {"style", validation_style_text(failure->rule.error_style)}};
}

CommandResult circle_invalid(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    const std::size_t index = (*doc)->active_sheet();
    const model::Sheet* sheet = book.find_sheet(index);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    Json invalid = Json::array();
    const auto used = sheet->used_range();
    for (const model::Validation& rule : *sheet->validations) {
        for (const RangeRef& range : rule.ranges) {
            if (!used || !used->intersects(range)) continue;
            // Clipping to the used range keeps a rule on whole columns from walking rows that hold
            // nothing.
            const RangeRef r = overlap_of(range, *used);
            std::uint64_t visited = 0;
            const std::uint64_t width = std::uint64_t{r.end.col} - r.start.col + 1;
            for (const model::StoredCell sc : sheet->cells().range_iter(r)) {
                // Positions count in reading order, stored or not.
                visited =
                    (std::uint64_t{sc.row} - r.start.row) * width + (sc.col - r.start.col) + 1;
                // The break relies on cells arriving in reading order, and it ends this range
                // only: the next range starts its own count.
                if (visited > kInvalidCirclesMax) break;
                if (sheet->cell_pictures->contains(CellRef{sc.row, sc.col})) continue;
                const std::string text = sc.cell.input_text();
                // Cells with no input text are passed over, so a blank is not reported even where
                // the rule forbids blanks.
                if (text.empty()) continue;
                // The check is given the cell's position, not `rule`; the loop's rule only
                // supplies the ranges to walk.
                if (check_validation_input(book, index, sc.row, sc.col, text))
                    invalid.push_back(CellRef{sc.row, sc.col}.to_a1());
            }
        }
    }
    return Json{{"invalid", std::move(invalid)}};
}

}  // namespace calvix::engine
