// formats/xlsx/write/formula_names.cpp — the defined names a formula sees.
#include "formats/xlsx/write/formula_names.h"

#include "model/workbook.h"

namespace calvix::xlsx {

bool FormulaNames::defines(std::string_view name) const noexcept {
    return workbook != nullptr && workbook->find_name(name, sheet) != nullptr;
}

}  // namespace calvix::xlsx
