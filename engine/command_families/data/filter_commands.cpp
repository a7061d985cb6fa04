// engine/command_families/data/filter_commands.cpp — the AutoFilter commands.
#include "engine/command_families/data/filter_commands.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/data/autofilter.h"
#include "engine/command_families/data/data_args.h"
#include "engine/command_families/data/data_routines.h"
#include "engine/command_families/edit/cell_entry.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "model/objects/auto_filter.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Turns AutoFilters on and off, sets one column's criterion and evaluates the criteria again. The
// commands check protection where they test it, resolve ranges and parameters against the open
// document first, and then make their changes inside one commit. filter_toggle passes on to
// turn_on_autofilter when the sheet has no filter, while filter_by can create the filter within
// its own edit. Criteria are keyed by the column's offset in the filter range, and
// apply_autofilter has to run after they change. extend_autofilter opens no commit; it works on
// the sheet it is given.
constexpr auto& kFilterId = command_ids::kDataFilter;
constexpr auto& kFilterById = command_ids::kDataFilterBy;

using Json = nlohmann::json;
using FC = model::FilterCriterion;

bool filtering_refused(const model::Sheet& sheet) {
    const auto& p = *sheet.protection;
    // An unprotected sheet has no protection record and passes; a protected one is refused only
    // when its `autofilter` flag is off.
    return p && !p->autofilter;
}

CommandError filtering_message() {
    return CommandError::protection(protected_sheet_message("Filtering"));
}

// The range a filter is turned on over: a single row given by the
// selection grows down to the data below it.
RangeRef turn_on_range(const model::Sheet& active, const Json& params, RangeRef range) {
    if ((params.is_object() && params.contains("range")) || range.start.row != range.end.row)
        return range;
    const RangeRef region = current_region(active, range.start.row, range.start.col);
    // Only the last row moves: A1:C1 inside a region A1:F20 becomes A1:C20, with the columns as
    // selected.
    if (region.end.row > range.end.row) range.end.row = region.end.row;
    return range;
}

void set_autofilter(model::Sheet& sheet, const RangeRef& range) {
    // Replaces the whole filter, so criteria of an earlier one do not carry over to the new range.
    sheet.autofilter.write() = model::AutoFilter{range, {}};
}

bool whole_number(const Json& v) {
    // The JSON parser stores 5 as unsigned, but a value built in C++ from an int is signed, so
    // both forms are accepted. -1 fails, and so does 5.0, which is a float.
    return v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
}

std::string member_text(const Json& object, std::string_view key) {
    const Json* v = param_member(object, key);
    return v ? json_to_cell_text(*v) : std::string();
}

// The criterion the parameters ask for; none removes the column's.
std::optional<FC> criterion_from(const Json& params) {
    // The order of these tests is the precedence: `clear` beats `values`, then come `custom`,
    // `top` and `aboveAverage`. {"clear": true, "values": ["a"]} therefore removes the criterion.
    if (param_bool(params, "clear") == std::optional(true)) return std::nullopt;
    // An empty array still makes a criterion, one with no values; a `values` that is no array
    // falls through to the tests below.
    if (const Json* values = param_member(params, "values"); values && values->is_array()) {
        FC::Values v;
        for (const Json& item : *values) v.values.push_back(json_to_cell_text(item));
        v.blanks = param_bool(params, "blanks") == std::optional(true);
        return FC{std::move(v)};
    }
    if (const Json* custom = param_member(params, "custom")) {
        FC::Custom c;
        // A missing operator means "=", and a missing `value` reads as empty text.
        c.a = {std::string(param_str(*custom, "op").value_or("=")), member_text(*custom, "value")};
        // `value2` counts only together with `op2`. Without `op2` the criterion has a single
        // condition; with `op2` alone the second condition compares with empty text.
        if (auto op2 = param_str(*custom, "op2")) {
            auto [op, value] = filter_value2(*op2, *custom);
            c.b = FC::Condition{std::move(op), value.value_or("")};
        }
        c.and_ = param_bool(*custom, "and").value_or(true);
        return FC{std::move(c)};
    }
    if (const Json* top = param_member(params, "top")) {
        FC::Top10 t;
        const Json* count = param_member(*top, "count");
        // The count is capped before it is narrowed: 4294967296 becomes 4294967295, where a bare
        // cast would give 0. A missing, negative or fractional count falls back to 10.
        t.count = count && whole_number(*count)
                      ? static_cast<std::uint32_t>(
                            std::min<std::uint64_t>(count->get<std::uint64_t>(), 0xFFFF'FFFFu))
                      : 10;
        t.bottom = param_bool(*top, "bottom").value_or(false);
        t.percent = param_bool(*top, "percent").value_or(false);
        return FC{t};
    }
    // The test is whether the parameter was given, so `false` makes a criterion too.
    if (auto above = param_bool(params, "aboveAverage")) return FC{FC::AboveAverage{*above}};
    return std::nullopt;
}

// The column's offset in the filter range, or the refusal.
calvix::Expected<std::uint32_t, CommandError> filter_column(const Json& params,
                                                            const RangeRef& range) {
    const Json none;
    const Json* column = param_member(params, "column");
    const auto col = parse_column_param(column ? *column : none, range.start.col);
    // In a filter over C:F, a parameter that resolves to column E gives offset 2.
    if (col && *col >= range.start.col && *col <= range.end.col) return *col - range.start.col;
    // A whole number that resolves to no column is reported as outside the range; other unusable
    // values are reported as missing.
    if (col || (column && whole_number(*column)))
        return std::unexpected(
            CommandError::invalid(kFilterById, "column outside the filter range"));
    return std::unexpected(CommandError::invalid(kFilterById, "missing `column`"));
}

// Runs `edit` on the active sheet's filter as a structural edit.
template <class F>
CommandResult on_active_sheet(Engine& engine, F edit) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const std::size_t sheet = (*doc)->active_sheet();
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto s = tx.sheet_mut(sheet);
        if (!s) return std::unexpected(s.error());
        tx.structural = true;
        return edit(tx, sheet, **s);
    });
}

}  // namespace

CommandResult turn_on_autofilter(Engine& engine, const Json& params) {
    auto target = data_target_arg(engine, params, kFilterId);
    if (!target) return std::unexpected(target.error());
    const auto [sheet, resolved] = *target;
    // The document is dereferenced without a check, relying on data_target_arg having failed when
    // none is open.
    const model::Workbook& book = (*engine.active_document())->workbook();
    const RangeRef range = turn_on_range(book.sheet(book.active_sheet.get()), params, resolved);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto s = tx.sheet_mut(sheet);
        if (!s) return std::unexpected(s.error());
        set_autofilter(**s, range);
        tx.structural = true;
        return Json{{"filter", true}, {"range", range.to_a1()}};
    });
}

CommandResult filter_toggle(Engine& engine, const Json& params) {
    auto target = data_target_arg(engine, params, kFilterId);
    if (!target) return std::unexpected(target.error());
    const auto [sheet_index, range] = *target;
    const Document& doc = **engine.active_document();
    const model::Sheet& sheet = doc.workbook().sheet(sheet_index);
    if (filtering_refused(sheet)) return std::unexpected(filtering_message());
    // The active cell decides only on the active sheet; for another sheet the first cell of the
    // range stands in. A table holding that cell takes the toggle, and the sheet's own filter is
    // left alone.
    const CellRef at = sheet_index == doc.active_sheet() ? doc.selection.active : range.start;
    if (const auto name = table_name_at(*sheet.tables, at.row, at.col)) {
        return commit(engine, [&](Transaction& tx) -> CommandResult {
            auto s = tx.sheet_mut(sheet_index);
            if (!s) return std::unexpected(s.error());
            // The table is found again by name, because the lookup above read the document's const
            // sheet and this is the transaction's writable list.
            for (model::Table& t : (*s)->tables.write()) {
                if (t.name != *name) continue;
                t.filter_button = !t.filter_button;
                if (!t.filter_button) t.filter.clear();
                break;
            }
            tx.structural = true;
            return Json();
        });
    }
    if (!sheet.autofilter->has_value()) return turn_on_autofilter(engine, params);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto s = tx.sheet_mut(sheet_index);
        if (!s) return std::unexpected(s.error());
        model::Sheet& sh = **s;
        std::vector<std::uint32_t> filtered;
        // Gathered before the reset, while the sheet still has the filter that row_filtered is
        // asked about. Hidden rows it does not claim stay hidden.
        for (const auto& [row, info] : *sh.rows)
            if (info.hidden && sh.row_filtered(row)) filtered.push_back(row);
        sh.autofilter.write().reset();
        if (!filtered.empty()) {
            model::LineMap& rows = sh.rows.write();
            for (const std::uint32_t row : filtered) rows[row].hidden = false;
        }
        tx.structural = true;
        return Json{{"filter", false}};
    });
}

CommandResult filter_by(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const std::size_t sheet_index = (*doc)->active_sheet();
    const model::Workbook& book = (*doc)->workbook();
    const model::Sheet& sheet = book.sheet(sheet_index);
    if (filtering_refused(sheet)) return std::unexpected(filtering_message());
    // A filter turned on here is part of this one edit, so a refused column
    // leaves neither the filter nor an undo step behind.
    std::optional<RangeRef> new_range;
    RangeRef range;
    if (sheet.autofilter->has_value()) {
        range = (*sheet.autofilter)->range;
    } else {
        // The lookup gets an empty object, so a `range` among the caller's parameters has no
        // effect on a filter created here.
        auto target = data_target_arg(engine, Json::object(), kFilterId);
        if (!target) return std::unexpected(target.error());
        if (target->first != sheet_index) return std::unexpected(no_filter_error());
        range = turn_on_range(sheet, Json::object(), target->second);
        new_range = range;
    }
    auto offset = filter_column(params, range);
    if (!offset) return std::unexpected(offset.error());
    const std::optional<FC> criterion = criterion_from(params);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto s = tx.sheet_mut(sheet_index);
        if (!s) return std::unexpected(s.error());
        model::Sheet& sh = **s;
        // Must come before the criteria are reached: the next statement dereferences the optional
        // filter, which is empty until this call when the sheet had none.
        if (new_range) set_autofilter(sh, *new_range);
        auto& criteria = sh.autofilter.write()->criteria;
        // Erasing before appending keeps one criterion per column. Offsets 0 and 2 with a new
        // criterion for 0 end up in the order 2, 0; without a criterion only 2 remains.
        std::erase_if(criteria, [&](const auto& entry) { return entry.first == *offset; });
        if (criterion) criteria.emplace_back(*offset, *criterion);
        apply_autofilter(tx.workbook, sheet_index);
        tx.structural = true;
        // Counted after the evaluation, and over every hidden row record of the sheet, including
        // rows hidden by other means.
        return Json{{"hiddenRows", hidden_row_count(tx.workbook.sheet(sheet_index))}};
    });
}

CommandResult clear_filter(Engine& engine, const Json&) {
    return on_active_sheet(engine, [](Transaction& tx, std::size_t index, model::Sheet& sheet) {
        // The criteria go but the filter and its range stay, and the evaluation below runs even
        // when there was nothing to clear.
        if (sheet.autofilter->has_value() && !(*sheet.autofilter)->criteria.empty())
            sheet.autofilter.write()->criteria.clear();
        apply_autofilter(tx.workbook, index);
        return CommandResult(Json());
    });
}

CommandResult reapply_filter(Engine& engine, const Json&) {
    return on_active_sheet(engine, [](Transaction& tx, std::size_t index, model::Sheet&) {
        apply_autofilter(tx.workbook, index);
        return CommandResult(Json());
    });
}

void extend_autofilter(model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const std::optional<model::AutoFilter>& af = *sheet.autofilter;
    if (!af) return;
    const RangeRef& r = af->range;
    // With a filter on A1:C10, an entry in B11 passes, while D11 and B12 do not. A range ending on
    // the last row has no row below it to take in.
    if (r.end.row == kLastRow || row != r.end.row + 1 || col < r.start.col || col > r.end.col)
        return;
    model::CellPtr cell = sheet.cells().get(row, col);
    if (!cell) return;
    // A formula counts as filled even when its result is empty text; a plain cell holding empty
    // text does not.
    const bool filled = cell->has_formula() ||
                        !(cell->value.is_empty() ||
                          (cell->value.kind() == ValueKind::Text && cell->value.as_text().empty()));
    if (!filled) return;
    for (const model::Table& table : *sheet.tables)
        if (table.range == r) return;
    sheet.autofilter.write()->range.end.row = row;
}

}  // namespace calvix::engine
