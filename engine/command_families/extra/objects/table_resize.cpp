// engine/command_families/extra/objects/table_resize.cpp — giving a table a new range.
#include "engine/command_families/extra/objects/table_resize.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/table_args.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::engine {

namespace {

// Gives a table a new range in two stages. The command picks the table by name or by the active
// cell, then the edit runs inside a transaction with the table's index. The edit reads the new
// header row, makes its checks, and builds the new column list aside. The table itself is written
// last, so a refused range leaves it as it was.
constexpr std::string_view kCommand = command_ids::kTableResize;

}  // namespace

calvix::Expected<void, CommandError> resize_table_commit(Transaction& tx, std::size_t sheet_index,
                                                         const RangeRef& given,
                                                         std::size_t position) {
    auto writable = tx.sheet_mut(sheet_index);
    if (!writable) return std::unexpected(CommandError::message("no such sheet"));
    model::Sheet& sheet = **writable;
    // The header loop counts up from the start column until it meets the end column, so the
    // corners must be in order first.
    const RangeRef range = ordered(given);
    std::vector<std::string> headers;
    // The exit test stands after the read so that the end column is included: B to D reads three
    // headers. An empty cell still adds an empty text, which keeps one header per column.
    for (std::uint32_t c = range.start.col;; ++c) {
        const Value* v = sheet.value_ref_at(range.start.row, c);
        headers.push_back(v ? v->display_text() : std::string());
        if (c == range.end.col) break;
    }
    const auto& tables = *sheet.tables;
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (i != position && ranges_meet(tables[i].range, range))
            return std::unexpected(CommandError::message("A table can't overlap another table."));
    // The caller found this index before the transaction, so it is checked again before the list
    // is read with it.
    if (position >= tables.size()) return std::unexpected(CommandError::invalid("table", "gone"));
    const RangeRef old = ordered(tables[position].range);
    // With an old range of A1:C5, A1:D9 passes, A2:C6 fails on the header row, and D1:F5 fails
    // because it starts past column C.
    if (range.start.row != old.start.row || range.start.col > old.end.col ||
        range.end.col < old.start.col)
        return std::unexpected(CommandError::message(
            "The headers must remain in the same row, and the resulting table range must overlap "
            "the original table range."));
    std::vector<model::TableColumn> columns;
    for (std::size_t k = 0; k < headers.size(); ++k) {
        // The number counts from the table's left edge, not the sheet's: a blank third header
        // gives "Column3" wherever the table starts.
        const std::string name = headers[k].empty() ? "Column" + std::to_string(k + 1) : headers[k];
        const auto& current = tables[position].columns;
        const auto found = std::ranges::find_if(current, [&](const model::TableColumn& c) {
            return eq_ignore_ascii_case(c.name, name);
        });
        if (found != current.end()) {
            // The whole old column is copied, its name included, so a header that differs only in
            // letter case keeps the old spelling here.
            columns.push_back(*found);
        } else {
            model::TableColumn fresh;
            fresh.name = name;
            columns.push_back(std::move(fresh));
        }
    }
    // The new columns are complete by now; the loop above was still reading the old ones, so they
    // couldn't be replaced on the way.
    model::Table& table = sheet.tables.write()[position];
    table.columns = std::move(columns);
    table.range = range;
    tx.structural = true;
    return {};
}

CommandResult table_resize(Engine& engine, const nlohmann::json& params) {
    std::optional<RangeRef> range;
    // A `range` that isn't a string or doesn't parse leaves this empty and gets the same error as
    // a missing one.
    if (params.is_object())
        if (const auto it = params.find("range"); it != params.end() && it->is_string())
            range = parse_range_ref(it->get_ref<const std::string&>());
    if (!range) return std::unexpected(CommandError::invalid(kCommand, "missing `range`"));
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    const std::size_t sheet_index = book.active_sheet.get();
    const model::Sheet* sheet = book.find_sheet(sheet_index);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    std::optional<std::size_t> position;
    const auto& tables = *sheet->tables;
    const auto name = params.find("table");
    for (std::size_t i = 0; i < tables.size() && !position; ++i) {
        // A name given as text decides alone: if no table has it, the active cell isn't tried. A
        // `table` of another type counts as absent.
        if (name != params.end() && name->is_string()) {
            if (eq_ignore_ascii_case(tables[i].name, name->get_ref<const std::string&>()))
                position = i;
        } else {
            const CellRef at = (*doc)->selection.active;
            if (range_holds(tables[i].range, at.row, at.col)) position = i;
        }
    }
    if (!position)
        return std::unexpected(CommandError::invalid(kCommand, "select a cell in a table"));
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        if (auto done = resize_table_commit(tx, sheet_index, *range, *position); !done)
            return std::unexpected(done.error());
        return nlohmann::json();
    });
}

}  // namespace calvix::engine
