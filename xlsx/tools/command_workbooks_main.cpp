// xlsx/tools/command_workbooks_main.cpp — command_workbooks DIR: writes the
// command-made workbook set into DIR as xlsx, one line per file ("calc" or
// "new", then the name), like xlsx_dump --generate, and text_to_columns.csv
// (the lines the text-to-columns workbook splits). A failed command step is
// printed to stderr and makes the exit code 1; a failed write gives 2.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/file_format.h"
#include "xlsx/tools/command_workbooks.h"
#include "xlsx/write/xlsx_package_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: command_workbooks DIR\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    std::vector<std::string> failures;
    for (const calvix::xlsx::GeneratedWorkbook& g : calvix::xlsx::command_workbooks(&failures)) {
        const std::string path = (std::filesystem::path(argv[1]) / g.file_name).string();
        auto written = calvix::xlsx::write_xlsx_package(
            g.workbook, calvix::engine::workbook_flavor_from_path(path), g.file_name);
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), written.error().display().c_str());
            return 2;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(written->bytes.data(), static_cast<std::streamsize>(written->bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 2;
        }
        std::printf("%s\t%s\n", g.calc_peer_knows_it ? "calc" : "new", g.file_name.c_str());
    }
    // The lines split in text_to_columns.xlsx, as delimited text a peer can
    // import the same way.
    std::ofstream csv(std::filesystem::path(argv[1]) / "text_to_columns.csv",
                      std::ios::binary | std::ios::trunc);
    for (const std::string& line : calvix::xlsx::text_to_columns_lines()) csv << line << '\n';
    if (!csv.flush()) {
        std::fprintf(stderr, "cannot write text_to_columns.csv\n");
        return 2;
    }
    for (const std::string& f : failures) std::fprintf(stderr, "step failed\t%s\n", f.c_str());
    return failures.empty() ? 0 : 1;
}
