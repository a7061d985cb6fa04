// engine/tables/table_header_sync.h — a table's column names follow its
// header cells.
//
// A column name lives twice: in the table record (which structured references
// such as Table1[Amount] use) and in the header cell the user edits. Inside
// every commit, right after the edit, each header cell the edit changed
// renames its column to the cell's text, made unique within the table, writes
// the final name back into the cell where it differs, and every formula that
// names the old column through a structured reference is rewritten. Nothing
// here fails: cells outside tables and formulas that do not parse are skipped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "calc/base/cell_key.h"
#include "core/cell_ref.h"
#include "formula/walk.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// One column renamed by the synchronisation.
struct ColumnRename {
    std::string table;     // the table's name
    std::string old_name;  // the column's name before
    std::uint64_t sheet = 0;
    RangeRef range;  // the table's range as it was
    std::string new_name;
};

// Keeps the workbook under edit in step: `changed` lists the cells the edit
// changed; with `structural` set every header cell is looked at. A rename
// that formulas follow sets `structural`, so the commit recalculates the
// whole workbook.
void sync_table_headers(model::Workbook& workbook, std::span<const calc::CellKey> changed,
                        bool& structural);

// The rewrite step for one node of a formula on sheet `sheet` at `cell`:
// structured references to a renamed column get the new name (the renames in
// order, each seeing the names the ones before left). Sets `changed` when it
// alters the node.
std::optional<formula::NodeId> rename_structured_refs(formula::RewriteContext& ctx,
                                                      formula::Node node,
                                                      std::span<const ColumnRename> renames,
                                                      std::uint64_t sheet, CellRef cell,
                                                      bool& changed);

}  // namespace calvix::engine
