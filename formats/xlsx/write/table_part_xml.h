// formats/xlsx/write/table_part_xml.h — the tables of a sheet as table parts: which
// tables are written (`writable_tables`, with the sheet filter a table takes
// over), one unique name per table column, a display name valid and unique
// on the sheet, and the text of the table part itself, its column formulas
// written as the defined names they see (`names`, the sheet's) decide.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/xlsx/write/dxf_list.h"
#include "formats/xlsx/write/formula_names.h"
#include "formats/xlsx/write/package_parts.h"
#include "formats/xlsx/write/unique_names.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// A table as it will be written, with the names of its columns.
struct WritableTable {
    model::Table table;
    std::vector<std::string> column_names;
};

// The sheet's tables that are written, in list order. A table that shows a
// header row and filter buttons, has no filter of its own and whose range
// holds the sheet's auto filter (with at least one filter column) starting
// in the same column takes that filter over; a table of its totals row
// alone is left out.
std::vector<WritableTable> writable_tables(const model::Sheet& sheet);

// One name per column of the table's range, first column first: the
// column's own name when it is not blank, else "Column" and its position;
// made unique within the table ignoring case ("Sales", "sales2").
std::vector<std::string> table_column_names(const model::Table& table);

// The names already given to tables of one sheet, compared with ASCII
// letters folded. Start one per sheet.
struct TableNameSet {
    UniqueNames names;
    TableNameSet();
};

// The name written for a table: `name` with the characters a defined name
// cannot hold made "_", or "Table" and the id when that does not start like a
// name or is a cell reference; then made unique on the sheet and recorded.
std::string unique_table_name(std::string_view name, TableNameSet& used, std::uint32_t table_id);

// The text of the table part.
std::string write_table_part(const model::Table& table,
                             const std::vector<std::string>& column_names,
                             std::string_view unique_name, std::uint32_t table_id, DxfList& dxfs,
                             const FormulaNames& names = {});

// Appends `tableParts` for the written tables (nothing when there are none):
// each table becomes the part xl/tables/table{n}.xml under the package's
// next table-part number and table id, with a display name unique on the
// sheet and a "table" relationship of the worksheet.
void write_table_parts(std::string& out, const std::vector<WritableTable>& tables,
                       PackageParts& package, RelationshipList& rels, const FormulaNames& names);

}  // namespace calvix::xlsx
