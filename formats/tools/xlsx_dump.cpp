// formats/tools/xlsx_dump.cpp — prints what the readers make of a file, in
// the line format of dump_workbook, written as each line is made. The file is
// told by its content and dispatched as the open path does: xlsx, XLSB, ODS,
// legacy .xls, an encrypted package, delimited text, and the files the program
// refuses by their format are refused with its sentence. Exit 0 on success; on
// failure the error's text goes to stderr and the exit code is 2.
//
//   xlsx_dump [--password P] [--summary] FILE
//                                the readers' view of FILE; an encrypted
//                                package without --password prints "password
//                                required" (or why it cannot be opened);
//                                --summary prints the cell and merge counts
//                                of each sheet, then the notes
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
#include <optional>
#include <string>

#include "core/expected.h"
#include "engine/files/file_format.h"
#include "formats/tools/dump_file_read.h"
#include "formats/tools/generated_workbooks.h"
#include "formats/tools/workbook_dump.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/register_xlsx_files.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace {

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

// Each sheet's stored cells and merged ranges, then the notes.
void print_summary(const calvix::xlsx::XlsxReadResult& read) {
    for (std::size_t i = 0; i < read.workbook.sheets.size(); ++i) {
        const calvix::model::Sheet& sheet = read.workbook.sheet(i);
        std::printf("sheet\t%s\t%llu cells\t%zu merges\n", field(sheet.name).c_str(),
                    static_cast<unsigned long long>(sheet.cells().len()), sheet.merges->size());
    }
    for (const std::string& note : read.notes) std::printf("note\t%s\n", field(note).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc == 3 && mode == "--generate") return generate(argv[2]);
    if (argc == 4 && mode == "--roundtrip") return roundtrip(argv[2], argv[3]);
    std::optional<std::string> password;
    bool summary = false;
    int at = 1;
    for (; at < argc; ++at) {
        const std::string_view arg = argv[at];
        if (arg == "--password" && at + 1 < argc) {
            password = argv[++at];
        } else if (arg == "--summary") {
            summary = true;
        } else {
            break;
        }
    }
    if (at + 1 != argc || std::string_view(argv[at]).starts_with("--")) {
        std::fprintf(stderr,
                     "usage: xlsx_dump [--password P] [--summary] FILE | --generate DIR | "
                     "--roundtrip IN OUT\n");
        return 2;
    }
    // The sniffer's package tests.
    calvix::xlsx::register_xlsx_files();
    std::string bytes;
    if (!read_file(argv[at], bytes)) return 2;
    auto result = calvix::xlsx::read_file_for_dump(argv[at], bytes, password);
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().c_str());
        return 2;
    }
    if (summary) {
        print_summary(*result);
        return 0;
    }
    // Line by line: a dump can be far larger than the workbook in memory.
    calvix::xlsx::dump_workbook(
        *result, [](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stdout); });
    return 0;
}
