// engine/command_families/slicer/slicer_commands.cpp — inserting, toggling, clearing and
// deleting slicers, and the AutoFilter criterion a slicer writes.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/limits.h"
#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/data/autofilter.h"
#include "engine/command_families/pivot/pivot_routines.h"
#include "engine/command_families/slicer/slicer_handlers.h"
#include "engine/command_families/slicer/slicer_items.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/objects/slicer.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Turns slicer commands into edits of two linked pieces of sheet state: the slicer's `selected`
// list and the AutoFilter criterion on the column it names. The handlers check their input against
// the read-only workbook, then make their edits inside one commit. Toggling and clearing both go
// through store_choice, which saves the choice and then has apply_slicer_filter read it back and
// rewrite the criterion. An absent choice means no criterion; a present list becomes the
// criterion's values. Slicers refer to their table and column by name, so both are looked up again
// at each use.
const model::Table* table_named(const model::Sheet& sheet, std::string_view name) {
    for (const model::Table& t : *sheet.tables)
        if (eq_ignore_ascii_case(t.name, name)) return &t;
    return nullptr;
}

// The sheet column of the slicer's table column on `sheet`, or none.
std::optional<std::uint32_t> slicer_column(const model::Sheet& sheet, const model::Slicer& s) {
    const model::Table* table = table_named(sheet, s.table);
    if (!table) return std::nullopt;
    const auto position = table->column_index(s.column);
    if (!position) return std::nullopt;
    // A range's corners may come in either order, so the smaller one is the left edge: left edge 3
    // and table position 1 give sheet column 4.
    return static_cast<std::uint32_t>(std::min(table->range.start.col, table->range.end.col) +
                                      *position);
}

// Criteria are keyed by their offset from the filter's left edge, not by sheet column, so the
// column is converted first: 4 in a filter starting at 2 is offset 2.
void drop_criteria_at(model::AutoFilter& filter, std::uint32_t sheet_col) {
    const std::uint32_t first = std::min(filter.range.start.col, filter.range.end.col);
    const std::uint32_t offset = sheet_col >= first ? sheet_col - first : 0;
    std::erase_if(filter.criteria,
                  [&](const model::ColumnCriterion& c) { return c.first == offset; });
}

}  // namespace

namespace {

// The slicer's new choice, written with its filter in one commit.
CommandResult store_choice(Engine& engine, std::size_t sheet_index, const SlicerAt& at,
                           std::optional<std::vector<std::string>> choice) {
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto writable = tx.sheet_mut(sheet_index);
        if (!writable) return std::unexpected(CommandError::message("no such sheet"));
        auto& slicers = (*writable)->slicers.write();
        if (at.position < slicers.size()) slicers[at.position].selected = std::move(choice);
        // Must follow the write to `selected`: this call finds the slicer again by id and takes
        // the choice from the workbook, so in the other order it would filter by the old one.
        apply_slicer_filter(tx.workbook, sheet_index, at.id, apply_autofilter);
        tx.structural = true;
        return Json();
    });
}

}  // namespace

void apply_slicer_filter(model::Workbook& workbook, std::size_t sheet_index, std::uint32_t id,
                         ApplyFilter apply) {
    const model::Sheet* read = workbook.find_sheet(sheet_index);
    if (!read) return;
    const auto slicer =
        std::ranges::find_if(*read->slicers, [&](const model::Slicer& s) { return s.id == id; });
    if (slicer == read->slicers->end()) return;
    const model::Table* table = table_named(*read, slicer->table);
    const auto col = slicer_column(*read, *slicer);
    if (!table || !col) return;
    // Copied before sheet_mut: writing a sheet can put a fresh copy in its place, and `read`,
    // `table` and `slicer` all point into the version read so far.
    const RangeRef table_range = table->range;
    const std::optional<std::vector<std::string>> selected = slicer->selected;
    model::Sheet& sheet = workbook.sheet_mut(sheet_index);
    auto& filter = sheet.autofilter.write();
    // A new filter spans the whole table and starts without criteria. An existing one loses just
    // this column's criterion, so choices made on its other columns survive.
    if (!filter) {
        filter = model::AutoFilter{table_range, {}};
    } else {
        drop_criteria_at(*filter, *col);
    }
    // Tests whether there is a choice, not whether it has entries: an empty list still writes a
    // criterion, one with no values.
    if (selected) {
        const std::uint32_t first = std::min(filter->range.start.col, filter->range.end.col);
        const std::uint32_t offset = *col >= first ? *col - first : 0;
        filter->criteria.emplace_back(
            offset, model::FilterCriterion{model::FilterCriterion::Values{*selected, false}});
    }
    // Runs without a choice too, so that dropping the old criterion also takes effect on the
    // sheet.
    apply(workbook, sheet_index);
}

// Settles the table, then the column, then the placement, and opens a commit only once all of them
// are valid. No filter is written here; that starts with the first toggle.
CommandResult insert_slicer(Engine& engine, const Json& params) {
    constexpr std::string_view kSubject = command_ids::kInsertSlicer;
    auto doc = engine.active_document();
    std::size_t sheet_index = 0;
    const model::Table* table = nullptr;
    const auto named = param_str(params, "table");
    // A named table is searched for in the whole workbook and brings its own sheet index, so the
    // slicer lands beside its table even when another sheet is active.
    if (named) {
        if (!doc) return std::unexpected(CommandError::no_workbook());
        const auto found = (*doc)->workbook().find_table(*named);
        if (!found)
            return std::unexpected(CommandError::invalid_fmt(
                kSubject, "no table named `" + std::string(*named) + "`"));
        sheet_index = found->sheet;
        table = &(*(*doc)->workbook().sheet(found->sheet).tables)[found->table];
    } else {
        auto index = sheet_arg(engine, params);
        if (!index) return std::unexpected(index.error());
        if (!doc) return std::unexpected(CommandError::no_workbook());
        sheet_index = *index;
        const model::Sheet* sheet = (*doc)->workbook().find_sheet(sheet_index);
        if (!sheet) return std::unexpected(CommandError::no_workbook());
        const CellRef at = (*doc)->selection.active;
        table = sheet->table_at(at.row, at.col);
        if (!table)
            return std::unexpected(
                CommandError::message("Select a cell inside a table first, or pass `table`."));
    }
    const model::Workbook& book = (*doc)->workbook();
    if (!book.find_sheet(sheet_index)) return std::unexpected(CommandError::no_workbook());
    const std::uint32_t first_col = std::min(table->range.start.col, table->range.end.col);
    std::size_t column = 0;
    if (const auto given = param_str(params, "column")) {
        const auto found = table->column_index(*given);
        if (!found) return std::unexpected(slicer_missing_column_error(*given));
        column = *found;
    } else {
        // Without this check the default position 0 would index an empty column list further down.
        if (table->columns.empty())
            return std::unexpected(CommandError::invalid(kSubject, "the table has no columns"));
        // Signed, so an active cell left of the table gives a negative offset instead of wrapping
        // round. With the left edge at 3, active column 5 picks position 2, while column 1 gives
        // -2 and keeps position 0.
        const std::int64_t offset = std::int64_t((*doc)->selection.active.col) - first_col;
        if (offset >= 0 && std::size_t(offset) < table->columns.size())
            column = static_cast<std::size_t>(offset);
    }
    auto at = cell_arg(engine, params, "at", sheet_index);
    if (!at) return std::unexpected(at.error());
    // By default the slicer starts level with the table's top row and leaves one column free: a
    // right edge at 5 puts it at 7. The cap keeps a table near the sheet's last column from
    // pushing it off the grid.
    const CellRef cell = at->value_or(
        CellRef{std::min(table->range.start.row, table->range.end.row),
                std::min<std::uint32_t>(std::max(table->range.start.col, table->range.end.col) + 2,
                                        kLastCol)});
    // Out-of-range counts are pulled in rather than refused: 0 becomes 1 and 25 becomes 10.
    const std::uint32_t columns = std::clamp(param_u32(params, "columns").value_or(1), 1u, 10u);
    const auto size = [&](const char* key, double fallback) {
        return static_cast<float>(
            std::clamp(param_f64(params, key).value_or(fallback), 60.0, 10000.0));
    };
    auto id = book.next_object_id();
    if (!id) return std::unexpected(CommandError::message(id.error()));
    model::Slicer slicer;
    slicer.id = *id;
    // The names are copied now, because `table` points into the workbook version that the commit
    // below is about to edit.
    slicer.table = table->name;
    slicer.column = table->columns[column].name;
    slicer.caption = slicer.column;
    slicer.anchor = model::Anchor{
        cell, 4, 4, size("width", 168), size("height", 200), model::AnchorMode::MoveOnly};
    slicer.columns = columns;
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto writable = tx.sheet_mut(sheet_index);
        if (!writable) return std::unexpected(CommandError::message("no such sheet"));
        (*writable)->slicers.write().push_back(slicer);
        // The id goes back to the caller, who can pass it as `slicer` to the other commands.
        return Json{{"slicer", slicer.id}};
    });
}

// Works out the complete new choice from the current one and the column's items before anything is
// written; store_choice then saves it.
CommandResult toggle_slicer(Engine& engine, const Json& params) {
    auto found = slicer_arg(engine, params);
    if (!found) return std::unexpected(found.error());
    const auto value_param = param_str(params, "value");
    if (!value_param)
        return std::unexpected(
            CommandError::invalid(command_ids::kSlicerToggle, "missing `value`"));
    const std::string value(*value_param);
    const bool multi = param_bool(params, "multi").value_or(false);
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    const std::size_t sheet_index = book.active_sheet.get();
    const model::Sheet* sheet = book.find_sheet(sheet_index);
    if (!sheet || found->position >= sheet->slicers->size())
        return std::unexpected(CommandError::invalid(command_ids::kSlicerToggle, "no slicer"));
    const model::Slicer& slicer = (*sheet->slicers)[found->position];
    const std::vector<std::string> items =
        slicer_items(book, sheet_index, slicer.table, slicer.column);
    const auto same = [&](const std::string& t) { return eq_ignore_ascii_case(t, value); };
    // A value matching no item, ignoring ASCII case, is refused, so a toggle cannot add a text the
    // column does not show.
    if (std::ranges::none_of(items, same))
        return std::unexpected(
            CommandError::invalid(command_ids::kSlicerToggle, "value is not in the column"));
    // Left empty, this means "everything", which removes the criterion.
    std::optional<std::vector<std::string>> next;
    if (!multi) {
        // Toggling the sole chosen value again clears the choice: with {East} chosen, "east"
        // returns to showing everything, while "West" replaces it.
        const bool only_this =
            slicer.selected && slicer.selected->size() == 1 && same(slicer.selected->front());
        if (!only_this) next = std::vector<std::string>{value};
    } else {
        // No choice counts as all items chosen, so the first multi toggle takes one away: East on
        // an unfiltered East, West, North leaves West and North.
        std::vector<std::string> list = slicer.selected.value_or(items);
        if (const auto it = std::ranges::find_if(list, same); it != list.end())
            list.erase(it);
        else
            list.push_back(value);
        // A list that covers the items again collapses to no choice: adding East back to West and
        // North removes the criterion instead of listing all three.
        const bool all =
            list.size() == items.size() && std::ranges::all_of(items, [&](const std::string& item) {
                return std::ranges::any_of(
                    list, [&](const std::string& t) { return eq_ignore_ascii_case(t, item); });
            });
        if (!all) next = std::move(list);
    }
    return store_choice(engine, sheet_index, *found, std::move(next));
}

// Saves an absent choice, which drops the column's criterion and leaves the slicer itself in
// place.
CommandResult clear_slicer(Engine& engine, const Json& params) {
    auto found = slicer_arg(engine, params);
    if (!found) return std::unexpected(found.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    return store_choice(engine, (*doc)->workbook().active_sheet.get(), *found, std::nullopt);
}

CommandResult delete_slicer(Engine& engine, const Json& params) {
    auto found = slicer_arg(engine, params);
    if (!found) return std::unexpected(found.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    const std::size_t sheet_index = book.active_sheet.get();
    // slicer_arg has already found the active sheet, so it is fetched here without another check.
    const model::Sheet& sheet = book.sheet(sheet_index);
    // Looked up before the erase, since the slicer's names are the only link to its column. If the
    // table or column is gone, the slicer is still deleted and the criteria stay untouched.
    const std::optional<std::uint32_t> col =
        found->position < sheet.slicers->size()
            ? slicer_column(sheet, (*sheet.slicers)[found->position])
            : std::nullopt;
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto writable = tx.sheet_mut(sheet_index);
        if (!writable) return std::unexpected(CommandError::message("no such sheet"));
        model::Sheet& s = **writable;
        std::erase_if(s.slicers.write(),
                      [&](const model::Slicer& sl) { return sl.id == found->id; });
        // The filter is tested by reading first, so a sheet without one is not opened for writing.
        if (*s.autofilter && col) drop_criteria_at(*s.autofilter.write(), *col);
        // Needed after the erase, so that the sheet reflects the criteria that remain.
        apply_autofilter(tx.workbook, sheet_index);
        tx.structural = true;
        return Json();
    });
}

}  // namespace calvix::engine
