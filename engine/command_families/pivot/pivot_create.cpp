// engine/command_families/pivot/pivot_create.cpp — "insert.pivotTable" and
// "table.summarizePivot": a new pivot table on a new sheet or at a cell,
// with its first report, as one undo step.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/pivot/pivot_conventions.h"
#include "engine/command_families/pivot/pivot_fields.h"
#include "engine/command_families/pivot/pivot_handlers.h"
#include "engine/command_families/pivot/pivot_placement.h"
#include "engine/command_families/pivot/pivot_routines.h"
#include "engine/command_families/sheet/tabs/sheet_insert.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "engine/limits.h"
#include "engine/pivot/pivot_cache.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
// Creates a pivot table together with its first report. The insert command settles destination,
// source text, cache and name against the current workbook before it calls commit, so an error in
// any of them returns before an edit begins. Inside commit it fills a fresh record, places the
// listed fields, stores the record on its sheet and only then renders it, because rendering finds
// the pivot by sheet and index. The one cache built up front serves both placement and rendering.
// The summarize command only picks a table, rewrites the parameters and hands over to the insert
// command.
constexpr std::string_view kInsert = command_ids::kInsertPivotTable;

// Reads a parameter that may be one field or a list of them: a string becomes a list of one, and
// an array is copied up to kMaxListedPivotFields entries, with the rest dropped silently. A
// missing key or any other type gives an empty list. Array elements are passed on without a type
// check.
Json field_list_arg(const Json& params, const char* key) {
    Json out = Json::array();
    const Json* it = param_member(params, key);
    if (!it) return out;
    if (it->is_string()) {
        out.push_back(*it);
    } else if (it->is_array()) {
        for (std::size_t i = 0; i < it->size() && i < kMaxListedPivotFields; ++i)
            out.push_back((*it)[i]);
    }
    return out;
}

// Takes the larger of two candidates: one past the highest pivot id on any sheet, and the
// workbook's next object id. With pivots 3 and 7 and a next object id of 5, the result is max(8,
// 5) = 8. The sum is done in 64 bits so that adding one to the largest 32-bit id can't wrap to 0
// before the clamp.
std::uint32_t new_pivot_id(const model::Workbook& wb) {
    std::uint64_t largest = 0;
    for (std::size_t s = 0; s < wb.sheets.size(); ++s)
        for (const model::PivotTable& p : *wb.sheet(s).pivots)
            largest = std::max<std::uint64_t>(largest, p.id);
    const std::uint64_t after_pivots = std::min<std::uint64_t>(largest + 1, 4'294'967'295ull);
    const std::uint64_t object = wb.next_object_id().value_or(4'294'967'295u);
    return static_cast<std::uint32_t>(std::max(after_pivots, object));
}

}  // namespace

std::string default_pivot_name(const model::Workbook& workbook) {
    // The first free number wins, so gaps are filled: with PivotTable1 and PivotTable3 in the
    // workbook the result is PivotTable2. Names are compared across all sheets without regard to
    // ASCII case, and the loop ends because the workbook holds finitely many pivots.
    for (std::uint64_t n = 1;; ++n) {
        const std::string name = "PivotTable" + std::to_string(n);
        bool taken = false;
        for (std::size_t s = 0; s < workbook.sheets.size() && !taken; ++s)
            for (const model::PivotTable& p : *workbook.sheet(s).pivots)
                taken = taken || eq_ignore_ascii_case(p.name, name);
        if (!taken) return name;
    }
}

calvix::Expected<std::string, CommandError> pivot_source_arg(const Engine& engine,
                                                             const Json& params) {
    // `range` is read only when `source` is absent. A `source` of nothing but white space does not
    // fall back to `range`; it trims to empty text and the selection decides.
    auto given = param_str(params, "source");
    if (!given) given = param_str(params, "range");
    std::string_view text = given ? trim_white_space(*given) : std::string_view();
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    const std::size_t active = (*doc)->active_sheet();
    const model::Sheet& sheet = wb.sheet(active);
    if (!text.empty()) {
        while (!text.empty() && text.front() == '=') text.remove_prefix(1);
        // Text with a sheet prefix is kept as typed, minus any leading "=". A bare range such as
        // A1:C9 is tied to the active sheet's name here, so the stored source doesn't depend on
        // which sheet is active later. Anything else, such as a table name, passes through for
        // build_pivot_cache to resolve or reject.
        if (text.find('!') != std::string_view::npos) return std::string(text);
        if (auto range = parse_range_ref(text)) return pivot_source_text(sheet.name, *range);
        return std::string(text);
    }
    const Selection& selection = (*doc)->selection;
    const CellRef cell = selection.active;
    // A table under the active cell wins even over a selection of several cells, and it is
    // recorded by name instead of by its current range.
    if (const model::Table* table = sheet.table_at(cell.row, cell.col)) return table->name;
    RangeRef candidate{cell, cell};
    // Only the last range of the selection counts, and a single cell is not a span; that case is
    // widened to the region around the active cell instead.
    const bool spans =
        !selection.ranges.empty() && selection.ranges.back().start != selection.ranges.back().end;
    if (spans) {
        candidate = selection.ranges.back();
        // Trims a generous selection to the cells in use: with a used range of A1:D20, selecting
        // B1:C1000 gives B1:C20. A selection that lies wholly outside the used range is left as it
        // is.
        if (auto used = sheet.used_range(); used && used->intersects(candidate))
            candidate = RangeRef{{std::max(used->start.row, candidate.start.row),
                                  std::max(used->start.col, candidate.start.col)},
                                 {std::min(used->end.row, candidate.end.row),
                                  std::min(used->end.col, candidate.end.col)}};
    } else {
        candidate = current_region(sheet, cell.row, cell.col);
    }
    // One empty cell means there is nothing to summarize. A single filled cell gets through here
    // and is judged when the cache is built.
    if (candidate.start == candidate.end &&
        sheet.value_at(candidate.start.row, candidate.start.col).is_empty())
        return std::unexpected(CommandError::message(
            "The reference isn't valid. Select a cell in a range with labeled columns, or pass "
            "`source`."));
    return pivot_source_text(sheet.name, candidate);
}

CommandResult insert_pivot_table_command(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    const std::size_t active = (*doc)->active_sheet();

    // `location` is an alias read only when `destination` is absent. An absent, blank or "new"
    // destination, in any ASCII case, asks for a new sheet.
    auto dest_param = param_str(params, "destination");
    if (!dest_param) dest_param = param_str(params, "location");
    const std::string destination(trim_white_space(dest_param ? *dest_param : "new"));
    const bool new_sheet = destination.empty() || eq_ignore_ascii_case(destination, "new");
    // Structure protection blocks only the variant that adds a sheet; a report placed on an
    // existing sheet passes this check.
    if (wb.protected_structure && new_sheet)
        return std::unexpected(
            CommandError::protection("The workbook is protected and cannot be changed."));

    auto source = pivot_source_arg(engine, params);
    if (!source) return std::unexpected(source.error());
    auto cache = build_pivot_cache(wb, *source, active);
    if (!cache) return std::unexpected(CommandError::message(cache.error()));

    std::string name;
    // A requested name that is already taken on any sheet is an error and is never adjusted, while
    // a missing or blank one gets a generated name.
    if (const auto given = param_str(params, "name"); given && !trim_white_space(*given).empty()) {
        name = std::string(trim_white_space(*given));
        for (std::size_t s = 0; s < wb.sheets.size(); ++s)
            for (const model::PivotTable& p : *wb.sheet(s).pivots)
                if (eq_ignore_ascii_case(p.name, name))
                    return std::unexpected(
                        CommandError::message("A PivotTable with that name already exists."));
    } else {
        name = default_pivot_name(wb);
    }

    std::size_t target_sheet = active;
    // Rows and columns count from zero, so this is A3, the place used on a new sheet. An explicit
    // destination replaces it below.
    CellRef anchor{2, 0};
    if (!new_sheet) {
        const SheetPrefix split = split_sheet_prefix(destination);
        if (split.sheet) {
            auto index = wb.sheet_index(*split.sheet);
            if (!index) return std::unexpected(pivot_no_sheet_error(*split.sheet));
            target_sheet = *index;
        }
        // A destination may be a whole range, of which only the first corner is used: Sheet2!B4:D9
        // anchors the report at B4 of Sheet2. Without a sheet prefix the active sheet is the
        // target.
        auto range = parse_range_ref(split.rest);
        if (!range) return std::unexpected(pivot_not_a_cell_error(destination));
        anchor = range->start;
    }
    const bool replace = *param_bool(params, "replace", false);
    std::vector<PivotSourceField> fields;
    for (std::size_t i = 0; i < cache->names.size(); ++i)
        // A row or column field groups by date only when its column is numeric.
        fields.push_back({cache->names[i], cache->numeric[i]});

    CommandResult made = commit(engine, [&](Transaction& tx) -> CommandResult {
        model::PivotTable pivot = model::PivotTable::default_pivot();
        pivot.id = new_pivot_id(tx.workbook);
        std::size_t sheet = target_sheet;
        if (new_sheet) {
            // Inserting at the active index puts the new sheet in front of the active one. The
            // index that comes back must be used from here on, since target_sheet still holds the
            // active sheet's old index.
            auto inserted =
                insert_sheet(tx, std::min<std::size_t>(active, tx.workbook.sheets.size()),
                             tx.workbook.next_sheet_name());
            if (!inserted) return std::unexpected(inserted.error());
            sheet = *inserted;
        }
        pivot.name = name;
        pivot.source = *source;
        pivot.anchor = anchor;
        // Adapts place_field to the callback shape that parse_pivot_area_fields expects. The field
        // list argument is ignored because the captured cache already knows the fields, and no
        // position is passed.
        auto add =
            [&](model::PivotTable& p, std::span<const PivotSourceField>, std::string_view field,
                std::string_view area, std::optional<model::PivotFunc> func,
                std::optional<std::string_view> caption) -> calvix::Expected<void, CommandError> {
            return place_field(p, *cache, {kInsert, field, area, std::nullopt, caption, func});
        };
        // Each area name doubles as its parameter key, so "rows": ["Region"] puts Region in the
        // rows area. The first entry that can't be placed ends the edit with its error.
        for (const char* area : {"rows", "columns", "values", "filters"})
            if (auto ok =
                    parse_pivot_area_fields(pivot, fields, field_list_arg(params, area), area, add);
                !ok)
                return std::unexpected(ok.error());
        auto s = tx.sheet_mut(sheet);
        if (!s) return std::unexpected(s.error());
        (*s)->pivots.write().push_back(pivot);
        // The record was just appended, so it is the last one on the sheet. It has to be stored
        // before render_pivot runs, which receives only this position.
        const PivotPosition at{sheet, (*s)->pivots->size() - 1};
        auto range = render_pivot(tx, at, replace, &*cache);
        if (!range) return std::unexpected(range.error());
        tx.selection = Selection::at(anchor);
        tx.structural = true;
        Json out = Json::object();
        out["id"] = pivot.id;
        out["name"] = pivot.name;
        out["sheet"] = tx.workbook.sheet(sheet).name;
        out["anchor"] = anchor.to_a1();
        out["range"] = range->to_a1();
        out["source"] = pivot.source;
        // Lists all columns of the source, not just the ones placed in an area.
        out["fields"] = cache->names;
        return out;
    });
    // A new sheet comes in with a fresh selection; the report's anchor is
    // selected on it once the edit is published.
    if (made && new_sheet)
        if (auto published = engine.active_document())
            (*published)->selection = Selection::at(anchor);
    return made;
}

CommandResult summarize_pivot_command(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    const model::Table* table = nullptr;
    // A `table` name that matches nothing leaves the pointer null and ends in the error below; it
    // doesn't fall back to the table under the active cell.
    if (const auto given = param_str(params, "table")) {
        if (auto at = wb.find_table(*given)) table = &(*wb.sheet(at->sheet).tables)[at->table];
    } else {
        const CellRef cell = (*doc)->selection.active;
        table = wb.sheet((*doc)->active_sheet()).table_at(cell.row, cell.col);
    }
    if (!table)
        return std::unexpected(CommandError::not_available(command_ids::kTableSummarizePivot,
                                                           "select a cell in a table"));
    // Works on a copy, as the caller's parameters are const. The table's name overwrites any
    // `source` the caller sent, and since `source` is read before `range`, a `range` has no effect
    // either. The other members, such as `destination` or `rows`, carry over.
    Json with = params.is_object() ? params : Json::object();
    with["source"] = table->name;
    with.erase("table");
    return insert_pivot_table_command(engine, with);
}

}  // namespace calvix::engine
