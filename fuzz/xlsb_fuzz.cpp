// fuzz/xlsb_fuzz.cpp — the XLSB importer on arbitrary bytes: with a first
// byte of 0 the rest is a whole package; 1, 2 and 3 put the rest in place of
// the workbook part, the shared strings or the worksheet of a fixed package
// built in memory. Every input gives a workbook with at least one sheet or
// one error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/xlsb/tests/xlsb_builder.h"
#include "formats/xlsb/xlsb_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calvix::xlsx::xlsb_test;
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string bytes = rest;
    if (data[0] != 0) {
        std::string workbook = workbook_part({sheet_entry(0, 1, "rId1", "S")});
        std::string sst = sst_part({"a", "b"});
        std::string sheet = sheet_part(row(0) + cell(7, 0, u32(1)) + cell(5, 1, f64(2)));
        if (data[0] % 3 == 1) workbook = rest;
        if (data[0] % 3 == 2) sst = rest;
        if (data[0] % 3 == 0) sheet = rest;
        bytes = package(workbook, {{"worksheet", sheet}}, &sst);
    }
    auto imported = calvix::xlsx::import_xlsb_workbook(bytes);
    if (imported && imported->workbook.sheets.size() == 0) __builtin_trap();
    return 0;
}
