// Helpers shared by the engine tests: small workbooks, an engine holding
// one, edits that write cells, and registries of test commands.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/limits.h"
#include "engine/command_kit/command_registry.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/cells/formula.h"

namespace calvix::engine::test {

using Json = nlohmann::json;

inline model::Cell formula_cell(std::string_view text) {
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    return cell;
}

// `text` as a legacy array formula over the whole column `col` of `sheet`,
// anchored in its first row.
inline void put_whole_column_array(model::Sheet& sheet, std::uint32_t col, std::string_view text) {
    model::Formula f = model::Formula::from_text(text);
    f.set_array(RangeRef{{0, col}, {kLastRow, col}});
    model::Cell anchor;
    anchor.formula = model::FormulaPtr::make(std::move(f));
    (void)sheet.set_cell(0, col, std::move(anchor));
}

// An engine holding one document with `workbook`, active.
inline void open(Engine& engine, model::Workbook workbook, std::string title = "Book1") {
    engine.add_document(Document(std::move(workbook), std::move(title), std::nullopt, false));
}

inline Document& active(Engine& engine) {
    return engine.documents.at(engine.active_doc);
}

inline double number_at(const Engine& engine, std::uint32_t row, std::uint32_t col,
                        std::size_t sheet = 0) {
    const Value v =
        engine.documents.at(engine.active_doc).workbook().sheet(sheet).value_at(row, col);
    return v.kind() == ValueKind::Number ? v.as_number() : -12345.0;
}

// Writes a number into the working copy and records the cell.
inline CommandResult write_number(Transaction& tx, std::size_t sheet, std::uint32_t row,
                                  std::uint32_t col, double x) {
    auto s = tx.sheet_mut(sheet);
    if (!s) return std::unexpected(s.error());
    if (auto w = (*s)->set_value(row, col, Value::number(x)); !w)
        return std::unexpected(CommandError::message(w.error()));
    tx.record(sheet, row, col);
    return Json();
}

// A command record with the given handler and flags.
inline CommandDef def(std::string_view id, CommandHandler run, bool recordable = true,
                      bool undoable = true, std::string_view label = "Test") {
    CommandDef s;
    s.id = id;
    s.label = label;
    s.run = std::move(run);
    s.recordable = recordable;
    s.undoable = undoable;
    return s;
}

inline CommandRegistry registry(std::vector<CommandDef> defs) {
    auto made = CommandRegistry::make(std::move(defs));
    return made ? std::move(*made) : CommandRegistry();
}

}  // namespace calvix::engine::test
