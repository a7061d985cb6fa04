// engine/command_families/file/refused_arrays_note.cpp — the open's note of the
// array formulas the bound on stored array elements refused.
#include "engine/command_families/file/refused_arrays_note.h"

#include "calc/base/limits.h"
#include "core/sheet_name.h"
#include "model/workbook.h"

namespace calvix::engine {

// Builds one sentence: the count, the bound, then the blocks by name. Twelve refused formulas give
// ten names and " and 2 more".
std::string refused_arrays_note(const model::Workbook& workbook,
                                const calc::RefusedArrays& refused) {
    // Chooses between singular and plural in both places where the wording depends on the count.
    const bool one = refused.size() == 1;
    std::string text = std::to_string(refused.size()) + " array formula" + (one ? "" : "s") +
                       " in the workbook couldn't be calculated: together the array formulas " +
                       "would store more than " +
                       std::to_string(calc::kMaxArrayFormulaCellsInWorkbook) + " cells, so " +
                       (one ? "it shows" : "they show") + " #NUM!: ";
    std::size_t named = 0;
    for (const auto& [key, array] : refused) {
        if (named == kNamedRefusedArrays) break;
        if (named > 0) text += ", ";
        // A key whose sheet index lies past the workbook's sheets is named by its range alone,
        // since there is no sheet to take a name from.
        if (key.sheet < workbook.sheets.size())
            text += quote_sheet_name(workbook.sheet(key.sheet).name) + "!";
        text += array.range.to_a1();
        ++named;
    }
    // `named` never exceeds the size, so the subtraction cannot wrap.
    if (refused.size() > named) text += " and " + std::to_string(refused.size() - named) + " more";
    return text + ".";
}

}  // namespace calvix::engine
