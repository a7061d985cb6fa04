// fuzz/delimited_fuzz.cpp — delimited-text import on arbitrary bytes: the
// first byte picks the options (typing, delimiter, quote), the rest is the
// text. Every input gives a one-sheet workbook or one error; the sheet never
// holds a cell off the grid.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/limits.h"
#include "formats/csv/delimited_text.h"
#include "model/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    calvix::xlsx::DelimitedTextOptions options;
    options.convert_values = (data[0] & 1) != 0;
    options.date_1904 = (data[0] & 2) != 0;
    static constexpr std::uint8_t kDelimiters[] = {0, ',', ';', '\t', 0xA7};
    options.delimiter = kDelimiters[(data[0] >> 2) % 5];
    options.quote = (data[0] & 0x80) ? '\'' : 0;
    const calvix::FixedClock clock(0.0);
    auto imported = calvix::xlsx::import_delimited_text(bytes, options, clock);
    if (!imported) return 0;
    if (imported->workbook.sheets.size() != 1) __builtin_trap();
    const auto extent = imported->workbook.sheet(0).cells().extent();
    if (extent && (extent->end.row > calvix::kLastRow || extent->end.col > calvix::kLastCol))
        __builtin_trap();
    return 0;
}
