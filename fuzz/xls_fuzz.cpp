// fuzz/xls_fuzz.cpp — the .xls importer on arbitrary bytes: with an even
// first byte the rest is a whole file; with an odd one it is the Workbook
// stream of a compound file built in memory. Every input gives a workbook
// with at least one sheet or one error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/cfb/cfb_builder.h"
#include "formats/xls/xls_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 1) bytes = calvix::xlsx::cfb_builder::build({{"Workbook", bytes}}).bytes;
    auto imported = calvix::xlsx::import_xls_workbook(bytes);
    if (imported && imported->workbook.sheets.size() == 0) __builtin_trap();
    return 0;
}
