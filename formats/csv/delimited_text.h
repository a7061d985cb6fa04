// formats/csv/delimited_text.h — delimited text (CSV, TSV and the like)
// read into a one-sheet workbook.
//
// Any bytes are accepted: the encoding is told from the bytes (UTF-8 with or
// without a byte-order mark, UTF-32 and UTF-16 with one, UTF-16 without one
// whose ASCII characters leave a NUL in every other byte, else Windows-1252
// or Windows-1256), the delimiter is detected when none is given, and quoting is
// forgiving. What does not fit the sheet is left out with a note saying so;
// only a contradictory option or a text too large to hold is an error.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/clock.h"
#include "core/expected.h"
#include "core/limits.h"
#include "formats/shared/xlsx_error.h"
#include "model/workbook.h"

namespace calvix::xlsx {

struct DelimitedTextOptions {
    // Date system used to read dates, and stored in the workbook.
    bool date_1904 = false;
    // Each field read as typed input (numbers, dates, booleans, errors);
    // false keeps every field as text.
    bool convert_values = true;
    // U+0001..U+00FF; 0 detects comma, semicolon or tab.
    std::uint8_t delimiter = 0;
    // U+0001..U+00FF; 0 is the double quote.
    std::uint8_t quote = 0;
};

// The bounds of one import. The first two are the sheet's; the cell budget
// keeps a huge file from taking tens of gigabytes (two characters, "1,", make
// a cell of some thirty bytes). Tests lower them.
struct DelimitedTextLimits {
    std::uint32_t max_rows = kMaxRows;
    std::uint32_t max_fields = kMaxCols;
    std::uint64_t max_cells = 100000000;
};

// Delimiter detection looks at no more than this many lines and characters.
inline constexpr std::size_t kDelimiterSampleLines = 20;
inline constexpr std::size_t kDelimiterSampleChars = 65536;

inline constexpr std::string_view kRowsLeftOutNote =
    "Only the first 1,048,576 rows were imported; the rest of the file was left out.";
inline constexpr std::string_view kFieldsLeftOutNote =
    "Some rows have more than 16,384 fields; the fields past the 16,384th were left out.";

struct DelimitedTextImport {
    model::Workbook workbook;
    ImportNotes notes;
};

// The workbook holds one sheet "Sheet1", the date system of the options and
// `csv_delimiter` set to the delimiter used. Fails with Invalid when the
// delimiter equals the quote, and with TooLarge past the cell budget.
[[nodiscard]] calvix::Expected<DelimitedTextImport, XlsxError> import_delimited_text(
    std::string_view bytes, const DelimitedTextOptions& options,
    const Clock& clock = system_clock(), const DelimitedTextLimits& limits = {});

// The text of the bytes as the importer reads it (the encoding rules above).
std::string decode_delimited_bytes(std::string_view bytes);

// Whether bytes that are not UTF-8 read as Windows-1256 rather than -1252.
bool looks_like_windows_1256(std::string_view bytes) noexcept;

// The delimiter found in decoded text: the first of comma, semicolon and tab
// that occurs on every sampled line, by the highest minimum count, then the
// highest total; comma when none does.
char32_t detect_delimiter(std::string_view text, char32_t quote) noexcept;

}  // namespace calvix::xlsx
