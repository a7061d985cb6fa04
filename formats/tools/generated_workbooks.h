// formats/tools/generated_workbooks.h — the generated workbook set that the
// round-trip checks write, read back and hand to LibreOffice Calc: every value
// kind, styles of every kind, layout and views, names and print names,
// formulas of every form.
#pragma once

#include <string>
#include <vector>

#include "model/workbook.h"

namespace calvix::xlsx {

struct GeneratedWorkbook {
    std::string file_name;  // such as "values.xlsx"
    // Calc 7.4 knows every function the workbook uses (the LibreOffice
    // round trip takes only these).
    bool calc_peer_knows_it = true;
    model::Workbook workbook;
};

std::vector<GeneratedWorkbook> generated_workbooks();

}  // namespace calvix::xlsx
