// xlsx/tools/xlsx_dump.cpp — prints what the xlsx reader makes of a file:
// each cell as "Sheet!A1<TAB>kind<TAB>value<TAB>formula" (numbers in their
// shortest exact form), then each merged range, defined name and import note
// on a line of its own. Exit 0 on success; on failure the error's text goes
// to stderr and the exit code is 2.
//
//   xlsx_dump FILE               the reader's view of FILE
//   xlsx_dump --generate DIR     writes the generated workbook set into DIR
//                                (one line per file: "calc" when Calc 7.4
//                                knows its functions, else "new", then the name)
//   xlsx_dump --roundtrip IN OUT reads IN and writes it as OUT
// What a write leaves out goes to stderr, one "left out" line each.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "core/cell_ref.h"
#include "engine/files/file_format.h"
#include "model/defined_name.h"
#include "model/workbook.h"
#include "xlsx/read_package.h"
#include "xlsx/tools/generated_workbooks.h"
#include "xlsx/write/xlsx_package_writer.h"
#include "xlsx/xml/xml_text.h"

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
    return v.is_number() ? calvix::xlsx::format_xml_number(v.as_number()) : v.display_text();
}

// Tabs and line ends inside a field would break the line format.
std::string field(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

bool read_file(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes the package of `workbook` to `path`; false with a message on stderr.
bool write_package(const calvix::model::Workbook& workbook, const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    auto written = calvix::xlsx::write_xlsx_package(
        workbook, calvix::engine::workbook_flavor_from_path(path), name);
    if (!written) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), written.error().display().c_str());
        return false;
    }
    for (const std::string& note : written->left_out)
        std::fprintf(stderr, "left out\t%s\t%s\n", path.c_str(), field(note).c_str());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(written->bytes.data(), static_cast<std::streamsize>(written->bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int generate(const char* dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    for (const calvix::xlsx::GeneratedWorkbook& g : calvix::xlsx::generated_workbooks()) {
        if (!write_package(g.workbook, (std::filesystem::path(dir) / g.file_name).string()))
            return 2;
        std::printf("%s\t%s\n", g.calc_peer_knows_it ? "calc" : "new", g.file_name.c_str());
    }
    return 0;
}

int roundtrip(const char* in, const char* out) {
    std::string bytes;
    if (!read_file(in, bytes)) return 2;
    auto result = calvix::xlsx::read_xlsx_package(bytes);
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().display().c_str());
        return 2;
    }
    return write_package(result->workbook, out) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc == 3 && mode == "--generate") return generate(argv[2]);
    if (argc == 4 && mode == "--roundtrip") return roundtrip(argv[2], argv[3]);
    if (argc != 2 || mode.starts_with("--")) {
        std::fprintf(stderr, "usage: xlsx_dump FILE | --generate DIR | --roundtrip IN OUT\n");
        return 2;
    }
    std::string bytes;
    if (!read_file(argv[1], bytes)) return 2;
    auto result = calvix::xlsx::read_xlsx_package(bytes);
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().display().c_str());
        return 2;
    }
    const calvix::model::Workbook& wb = result->workbook;
    std::string out;
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const calvix::model::Sheet& sheet = wb.sheet(i);
        const auto extent = sheet.cells().extent();
        if (extent) {
            sheet.cells().for_each_run(*extent, [&](const calvix::model::CellRun& run) {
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
