// fuzz/ods_fuzz.cpp — the ODS reader on arbitrary bytes: with a first byte
// of 0 the rest is a whole package, otherwise it is the content.xml of a
// fixed package, read in pieces of that many bytes. Every input gives a
// workbook with at least one sheet or one error, and content read with its
// plain cells taken from the bytes gives what reading every cell through
// its events gives: the same error, or the same notes, sheets, cells and
// merges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cell_ref.h"
#include "core/limits.h"
#include "formats/ods/ods_import.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace {

bool same_sheet(const calvix::model::Sheet& a, const calvix::model::Sheet& b) {
    if (a.name != b.name || a.cells().len() != b.cells().len() || *a.merges != *b.merges)
        return false;
    const calvix::RangeRef all{{0, 0}, {calvix::kLastRow, calvix::kLastCol}};
    auto other = b.cells().range_iter(all).begin();
    for (const calvix::model::StoredCell cell : a.cells().range_iter(all)) {
        const calvix::model::StoredCell met = *other;
        ++other;
        if (cell.row != met.row || cell.col != met.col || cell.cell.style != met.cell.style ||
            cell.cell.value.kind() != met.cell.value.kind() || !cell.cell.value.eq(met.cell.value))
            return false;
    }
    return true;
}

}  // namespace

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
    const auto read = calvix::xlsx::read_ods_content(book, notes, rest, {}, data[0]);
    calvix::model::Workbook events = calvix::model::Workbook::without_sheets();
    calvix::xlsx::ImportNotes event_notes;
    const auto by_events =
        calvix::xlsx::read_ods_content(events, event_notes, rest, {}, data[0], false);
    if (read.has_value() != by_events.has_value()) __builtin_trap();
    if (!read) {
        if (!(read.error() == by_events.error())) __builtin_trap();
        return 0;
    }
    if (notes != event_notes || book.sheets.size() != events.sheets.size()) __builtin_trap();
    for (std::size_t i = 0; i < book.sheets.size(); ++i)
        if (!same_sheet(book.sheet(i), events.sheet(i))) __builtin_trap();
    return 0;
}
