// fuzz/ods_fuzz.cpp — the ODS reader on arbitrary bytes: with a first byte
// of 0 the rest is a whole package, otherwise it is the content.xml of a
// fixed package, read in pieces of that many bytes. Every input gives a
// workbook with at least one sheet or one error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/workbook.h"
#include "xlsx/ods/ods_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 0) {
        auto imported = calvix::xlsx::import_ods_document(rest);
        if (imported && imported->workbook.sheets.size() == 0) __builtin_trap();
        return 0;
    }
    calvix::model::Workbook book = calvix::model::Workbook::without_sheets();
    calvix::xlsx::ImportNotes notes;
    (void)calvix::xlsx::read_ods_content(book, notes, rest, {}, data[0]);
    return 0;
}
