// formats/tools/xlsb_samples.cpp — writes a small set of XLSB workbooks, built with the
// tests' record writer, for a peer to convert: numbers in each RK form and as doubles,
// shared and inline texts, booleans, errors, a formula's cached value, merges and
// several sheets. Usage: xlsb_samples DIR; prints the names it wrote.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/xlsb/tests/xlsb_builder.h"

namespace fs = std::filesystem;
using namespace calvix::xlsx::xlsb_test;

namespace {

std::string u16(std::uint16_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}

// A cached number with its formula: one integer token.
std::string int_formula(std::uint32_t col, std::uint16_t value) {
    return cell(9, col, f64(value) + std::string(2, '\0') + u32(3) + "\x1E" + u16(value) + u32(0));
}

// The merged ranges, in their counted block: a reader may skip merge records
// found outside one.
std::string merges(const std::vector<std::array<std::uint32_t, 4>>& ranges) {
    std::string out = rec(177, u32(static_cast<std::uint32_t>(ranges.size())));
    for (const auto& [r1, r2, c1, c2] : ranges)
        out += rec(176, u32(r1) + u32(r2) + u32(c1) + u32(c2));
    return out + rec(178);
}

std::string values_sheet() {
    std::string d;
    d += row(0) + cell(7, 0, u32(0)) + cell(7, 1, u32(1)) + cell(7, 2, u32(2));
    // RK: an integer, an integer over 100, a double's top bits, and those over 100.
    d += row(1) + cell(2, 0, u32(42u << 2 | 2)) + cell(2, 1, u32(12345u << 2 | 3)) +
         cell(2, 2, u32(0x40040000)) + cell(2, 3, u32(0x40590000 | 1)) +
         cell(2, 4, u32(static_cast<std::uint32_t>(-7) << 2 | 2));
    d += row(2) + cell(5, 0, f64(3.141592653589793)) + cell(5, 1, f64(-1e-300)) +
         cell(5, 2, f64(123456789.123456)) + cell(5, 3, f64(45291.75));
    d += row(3) + cell(6, 0, wide("inline text")) + cell(6, 1, wide(u"Stra\u00dfe \u65e5\u672c")) +
         cell(7, 2, u32(3));
    d += row(4) + cell(4, 0, "\x01") + cell(4, 1, std::string(1, '\0')) + cell(3, 2, "\x07") +
         cell(1, 3, "");
    d += row(6) + int_formula(0, 7) + cell(5, 5, f64(0.1));
    d += row(1000) + cell(2, 200, u32(1u << 2 | 2));
    return sheet_part(d);
}

std::string merges_sheet() {
    std::string d;
    d += row(0) + cell(7, 0, u32(4)) + cell(5, 3, f64(2));
    d += row(2) + cell(7, 1, u32(0));
    return sheet_part(d, merges({{0, 1, 0, 2}, {2, 4, 1, 1}}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xlsb_samples DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    const std::string sst =
        sst_part({"alpha", "beta", "gamma", "with  two spaces", "merged title"});
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        std::printf("%s\n", name.c_str());
    };
    put("values.xlsb", package(workbook_part({sheet_entry(0, 1, "rId1", "Values")}),
                               {{"worksheet", values_sheet()}}, &sst));
    put("sheets.xlsb",
        package(workbook_part(
                    {sheet_entry(0, 1, "rId1", "First"), sheet_entry(0, 2, "rId2", "Merges")}),
                {{"worksheet", values_sheet()}, {"worksheet", merges_sheet()}}, &sst));
    return 0;
}
