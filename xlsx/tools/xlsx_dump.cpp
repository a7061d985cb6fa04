// xlsx/tools/xlsx_dump.cpp — prints what the xlsx reader makes of a file:
// each cell as "Sheet!A1<TAB>kind<TAB>value<TAB>formula", then each merged
// range, defined name and import note on a line of its own. Exit 0 on
// success; on failure the error's text goes to stderr and the exit code is 2.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "core/cell_ref.h"
#include "model/defined_name.h"
#include "model/workbook.h"
#include "xlsx/read_package.h"

namespace {

using calvix::Value;

std::string kind_of(const Value& v) {
    if (v.is_empty()) return "empty";
    if (v.is_text()) return "text";
    if (v.is_number()) return "number";
    if (v.is_bool()) return "bool";
    if (v.is_error()) return "error";
    return "array";
}

std::string value_text(const Value& v) {
    return v.display_text();
}

// Tabs and line ends inside a field would break the line format.
std::string field(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xlsx_dump FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto result = calvix::xlsx::read_xlsx_package(bytes);
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().display().c_str());
        return 2;
    }
    const calvix::model::Workbook& wb = result->workbook;
    std::string out;
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const calvix::model::Sheet& sheet = wb.sheet(i);
        const auto extent = sheet.cells.extent();
        if (extent) {
            sheet.cells.for_each_run(*extent, [&](const calvix::model::CellRun& run) {
                for (std::uint32_t k = 0; k < run.size(); ++k) {
                    const calvix::model::Cell& cell = run.cell(k);
                    out += field(sheet.name) + "!" + calvix::column_letters(run.col(k)) +
                           std::to_string(run.row(k) + 1) + "\t" + kind_of(cell.value) + "\t" +
                           field(value_text(cell.value)) + "\t" +
                           (cell.formula ? field(std::string(cell.formula->text.view())) : "") +
                           "\n";
                }
            });
        }
        for (const calvix::RangeRef& m : *sheet.merges) {
            out += "merge\t" + field(sheet.name) + "!" + calvix::column_letters(m.start.col) +
                   std::to_string(m.start.row + 1) + ":" + calvix::column_letters(m.end.col) +
                   std::to_string(m.end.row + 1) + "\n";
        }
    }
    for (const calvix::model::DefinedName& n : *wb.names) {
        out += "name\t" + field(n.name) + "\t" + field(n.formula) + "\n";
    }
    for (const std::string& note : result->notes) out += "note\t" + field(note) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
