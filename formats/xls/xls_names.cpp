// formats/xls/xls_names.cpp — scope, decoding and the built-in print names of
// .xls defined names.
#include "formats/xls/xls_names.h"

#include "formats/xlsx/import_ops.h"
#include "formula/printer.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::xlsx {

void import_xls_names(const std::vector<XlsNameRecord>& records, const XlsLinkTables& links,
                      const XlsSheetMap& sheet_map, model::Workbook& workbook, ImportNotes& notes) {
    for (const XlsNameRecord& r : records) {
        // The formulas that call it spell the function's name themselves.
        if (r.newer_function) continue;
        std::optional<std::size_t> scope;
        if (r.sheet_number != 0) {
            const std::size_t entry = r.sheet_number - 1u;
            // Names of skipped or missing sheets go silently.
            if (entry >= sheet_map.size() || !sheet_map[entry]) continue;
            scope = sheet_map[entry];
        }
        auto tree =
            decode_biff_formula(r.tokens, r.extra, 0, 0, BiffFormulaMode::DefinedName, links);
        if (!tree) {
            if (!r.tokens.empty())
                push_import_note_owned(notes, "Some defined names use " +
                                                  std::string(tree.error()) + " and were skipped.");
            continue;
        }
        std::string text = formula::formula_text(*tree);
        if (r.builtin) {
            if (!scope) continue;
            if (r.builtin_index == kBuiltinPrintArea) {
                workbook.sheet_mut(*scope).print.write().print_area = parse_print_area_text(text);
            } else if (r.builtin_index == kBuiltinPrintTitles) {
                const PrintTitles titles = parse_print_titles_text(text);
                auto& print = workbook.sheet_mut(*scope).print.write();
                print.title_rows = titles.rows;
                print.title_cols = titles.cols;
            }
            continue;
        }
        if (r.is_macro) {
            push_import_note(notes, "Macro names were skipped.");
            continue;
        }
        model::DefinedName name;
        name.name = r.name;
        name.scope = scope;
        name.formula = std::move(text);
        name.hidden = r.hidden;
        // Names keep their parsed tree, so later passes never parse per use.
        name.keep_parsed();
        workbook.names.write().push_back(std::move(name));
    }
}

}  // namespace calvix::xlsx
