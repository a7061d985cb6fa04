// xlsx/tools/workbook_dump.cpp — the line format of xlsx_dump.
#include "xlsx/tools/workbook_dump.h"

#include <string>

#include "core/cell_ref.h"
#include "model/defined_name.h"
#include "xlsx/xml/xml_text.h"

namespace calvix::xlsx {

namespace {

// Turns a read result into tab-separated lines and hands each one to the callback as soon as it is
// complete. Cells and merges come sheet by sheet, then the defined names, then the notes. One
// string is reused for all lines, so the view given to the callback holds its text only until the
// next line is built.
std::string_view kind_of(const Value& v) {
    if (v.is_empty()) return "empty";
    if (v.is_text()) return "text";
    if (v.is_number()) return "number";
    if (v.is_bool()) return "bool";
    if (v.is_error()) return "error";
    return "array";
}

std::string value_text(const Value& v) {
    return v.is_number() ? format_xml_number(v.as_number()) : v.display_text();
}

// Appends `text` with tabs and line ends as spaces: they would break the
// line format.
void put_field(std::string& out, std::string_view text) {
    // Cleaning starts at the old end of `out`, so separators already written survive: after
    // "S!A1", a tab, "text" and a tab, the field "a\tb" loses only its own tab.
    const std::size_t start = out.size();
    out += text;
    for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] == '\t' || out[i] == '\n' || out[i] == '\r') out[i] = ' ';
}

}  // namespace

void dump_workbook(const XlsxReadResult& read, FunctionRef<void(std::string_view)> line) {
    const model::Workbook& wb = read.workbook;
    std::string out;
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const model::Sheet& sheet = wb.sheet(i);
        // A sheet without cells has no extent and gives no cell lines; its merges are still
        // listed.
        if (const auto extent = sheet.cells().extent()) {
            sheet.cells().for_each_run(*extent, [&](const model::CellRun& run) {
                for (std::uint32_t k = 0; k < run.size(); ++k) {
                    const model::Cell& cell = run.cell(k);
                    out.clear();
                    put_field(out, sheet.name);
                    // Rows count from 0 in the model and from 1 in the dump: row 4 in column A
                    // prints as A5.
                    out += "!" + column_letters(run.col(k)) + std::to_string(run.row(k) + 1) + "\t";
                    out += kind_of(cell.value);
                    out += '\t';
                    put_field(out, value_text(cell.value));
                    out += '\t';
                    // The tab before this field is already written, so a cell without a formula
                    // still has four fields, the last one empty.
                    if (cell.formula) put_field(out, cell.formula->text.view());
                    out += '\n';
                    line(out);
                }
            });
        }
        for (const RangeRef& m : *sheet.merges) {
            out = "merge\t";
            put_field(out, sheet.name);
            out += "!" + column_letters(m.start.col) + std::to_string(m.start.row + 1) + ":" +
                   column_letters(m.end.col) + std::to_string(m.end.row + 1) + "\n";
            line(out);
        }
    }
    for (const model::DefinedName& n : *wb.names) {
        out = "name\t";
        put_field(out, n.name);
        out += '\t';
        put_field(out, n.formula);
        out += '\n';
        line(out);
    }
    for (const std::string& note : read.notes) {
        out = "note\t";
        put_field(out, note);
        out += '\n';
        line(out);
    }
}

}  // namespace calvix::xlsx
