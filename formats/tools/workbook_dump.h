// formats/tools/workbook_dump.h — dump_workbook: the lines xlsx_dump prints of
// what the reader made of a file, handed out one at a time.
#pragma once

#include <string_view>

#include "core/function_ref.h"
#include "formats/xlsx/read_package.h"

namespace calvix::xlsx {

// Each cell as "Sheet!A1<TAB>kind<TAB>value<TAB>formula" (numbers in their
// shortest exact form), then each comment ("comment", cell, text), picture
// ("picture", anchor cell, type, size), shape ("shape", anchor cell, kind,
// text), chart ("chart", anchor cell, kind, each series' values), pivot
// table ("pivot", anchor cell, its definition) and merged range, per sheet; then each defined
// name and import note. Every line, line feed included, goes to `line` as
// soon as it is made, so the dump holds one line at a time whatever the
// workbook's size.
void dump_workbook(const XlsxReadResult& read, FunctionRef<void(std::string_view)> line);

}  // namespace calvix::xlsx
