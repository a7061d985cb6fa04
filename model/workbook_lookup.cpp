// model/workbook_lookup.cpp — Workbook: finding defined names and tables by
// name, ignoring ASCII letter case.
#include "core/name_compare.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::model {

const DefinedName* Workbook::find_name(std::string_view name,
                                       std::uint64_t sheet_index) const noexcept {
    const DefinedName* workbook_wide = nullptr;
    // One pass: a match scoped to the sheet wins at once; the first
    // workbook-wide match is kept in case none is.
    for (const DefinedName& defined : *names) {
        if (defined.scope && *defined.scope != sheet_index) continue;
        if (!eq_ignore_ascii_case(defined.name, name)) continue;
        if (defined.scope) return &defined;
        if (!workbook_wide) workbook_wide = &defined;
    }
    return workbook_wide;
}

std::optional<TableLocation> Workbook::find_table(std::string_view name) const noexcept {
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        const std::vector<Table>& tables = *sheets[s]->tables;
        for (std::size_t t = 0; t < tables.size(); ++t) {
            if (eq_ignore_ascii_case(tables[t].name, name)) return TableLocation{s, t};
        }
    }
    return std::nullopt;
}

}  // namespace calvix::model
