// formats/tools/command_workbooks_main.cpp — command_workbooks DIR: writes the
// command-made workbook set into DIR as xlsx, one line per file ("calc" or
// "new", then the name), like xlsx_dump --generate, and text_to_columns.csv
// (the lines the text-to-columns workbook splits). A failed command step is
// printed to stderr and makes the exit code 1; a failed write gives 2.
//
// command_workbooks --cached-values FILE: opens an xlsx file through
// "file.open", which recalculates, and compares every formula cell with the
// value the file caches for it (numbers to 15 significant digits). Prints one
// line per difference and a count; exit 0 when all agree, 1 on a
// difference, 2 when the file cannot be read or holds no formula.
//
// command_workbooks --edit IN OUT [CELL TEXT]...: opens IN through
// "file.open", enters each TEXT into its CELL through "cell.set" as a user
// would, and saves OUT through "file.save". Exit 0, or 2 on any failure.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "core/time_slices.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/file_format.h"
#include "formats/tools/command_workbooks.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/register_xlsx_files.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/cells/formula.h"

namespace {

using calvix::Value;
using calvix::ValueKind;

std::string shown(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Number: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.15g", v.as_number());
            return buf;
        }
        case ValueKind::Text:
            return "\"" + std::string(v.as_text()) + "\"";
        case ValueKind::Bool:
            return v.as_bool() ? "TRUE" : "FALSE";
        case ValueKind::Error:
            return std::string(calvix::error_literal(v.as_error()));
        default:
            return "(empty)";
    }
}

int check_cached_values(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto cached = calvix::xlsx::read_xlsx_package(bytes.str());
    if (!cached) {
        std::fprintf(stderr, "%s: %s\n", path, cached.error().display().c_str());
        return 2;
    }
    calvix::xlsx::register_xlsx_files();
    calvix::engine::Engine engine;
    auto opened = calvix::engine::run_command(engine, "file.open", {{"path", path}});
    if (!opened) {
        std::fprintf(stderr, "%s: %s\n", path, opened.error().text().c_str());
        return 2;
    }
    const calvix::model::Workbook& computed = (*engine.active_document())->workbook();
    const calvix::model::Workbook& file = cached->workbook;
    std::size_t formulas = 0;
    std::size_t differences = 0;
    for (std::size_t s = 0; s < file.sheets.size() && s < computed.sheets.size(); ++s) {
        const calvix::model::Sheet& sheet = file.sheet(s);
        constexpr std::uint32_t kAll = 0xFFFFFFFFu;
        for (const calvix::model::StoredCell stored :
             sheet.cells().range_iter(calvix::RangeRef{{0, 0}, {kAll, kAll}})) {
            if (!stored.cell.formula) continue;
            ++formulas;
            const std::string want = shown(sheet.value_at(stored.row, stored.col));
            const std::string got = shown(computed.sheet(s).value_at(stored.row, stored.col));
            if (want == got) continue;
            ++differences;
            std::printf("%s!%s\tcached %s\tcomputed %s\n", sheet.name.c_str(),
                        calvix::CellRef{stored.row, stored.col}.to_a1().c_str(), want.c_str(),
                        got.c_str());
        }
    }
    std::printf("%zu formulas, %zu differences\n", formulas, differences);
    if (formulas == 0) return 2;
    return differences == 0 ? 0 : 1;
}

// Ends the process with `status` once the C streams are flushed, without
// destroying what it holds: the system takes back a large workbook's memory
// at once, where freeing its millions of blocks one by one takes longer than
// writing the file did. Everything the commands wrote is in its file by now.
[[noreturn]] void end_now(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

[[noreturn]] void edit_and_save(int argc, char** argv) {
    calvix::xlsx::register_xlsx_files();
    // Never destroyed: the process ends with it (end_now).
    calvix::engine::Engine& engine = *new calvix::engine::Engine;
    const auto step = [&](std::string_view id, const nlohmann::json& params) {
        auto r = calvix::engine::run_command(engine, id, params);
        if (!r) std::fprintf(stderr, "%s: %s\n", std::string(id).c_str(), r.error().text().c_str());
        return r.has_value();
    };
    if (!step("file.open", {{"path", argv[2]}})) end_now(2);
    for (int i = 4; i + 1 < argc; i += 2)
        if (!step("cell.set", {{"cell", argv[i]}, {"value", argv[i + 1]}})) end_now(2);
    end_now(step("file.save", {{"path", argv[3]}}) ? 0 : 2);
}

}  // namespace

int main(int argc, char** argv) {
    calvix::ask_for_short_time_slices();
    if (argc == 3 && std::string_view(argv[1]) == "--cached-values")
        return check_cached_values(argv[2]);
    if (argc >= 4 && argc % 2 == 0 && std::string_view(argv[1]) == "--edit")
        edit_and_save(argc, argv);
    if (argc != 2) {
        std::fprintf(
            stderr,
            "usage: command_workbooks DIR | --cached-values FILE | --edit IN OUT [CELL TEXT]...\n");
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
