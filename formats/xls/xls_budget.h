// formats/xls/xls_budget.h — XlsImportBudget, the counters one .xls import
// shares across its globals and sheets, with the cell and text counts that
// refuse a file past its limits, the shared-string table and the error codes
// of cell records.
#pragma once

#include <cstdint>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "formats/shared/limits.h"
#include "formats/shared/xlsx_error.h"
#include "formats/xls/biff_records.h"

namespace calvix::xlsx {

struct XlsImportBudget {
    std::uint64_t cells = 0;
    std::uint64_t text_bytes = 0;
    // Records read, each counted once (its CONTINUE records not counted).
    std::uint64_t records = 0;
    std::uint64_t record_limit = kMaxXlsRecords;
    // The printed text of every formula attached so far.
    std::uint64_t formula_text_bytes = 0;
    std::uint64_t formula_text_limit = kMaxXlsFormulaTextBytes;
    // Shared-formula instances decoded per sheet.
    std::uint64_t shared_instance_limit = kMaxXlsSharedInstances;
};

// One more cell; the 4,000,001st fails.
[[nodiscard]] calvix::Expected<void, XlsxError> count_biff_cell(XlsImportBudget& budget);
// `bytes` more of text (saturating); past 256 MiB fails.
[[nodiscard]] calvix::Expected<void, XlsxError> count_biff_text(XlsImportBudget& budget,
                                                                std::uint64_t bytes);
// One more record; past the record limit fails.
[[nodiscard]] calvix::Expected<void, XlsxError> count_biff_record(XlsImportBudget& budget);

// The strings of an SST record, in order, each a shared text.
[[nodiscard]] calvix::Expected<std::vector<Value>, XlsxError> read_biff_shared_strings(
    RecordCursor& cursor, XlsImportBudget& budget);

// The error kind of a one-byte BIFF error code; unknown codes read as #N/A.
ErrorKind biff_error_kind(std::uint8_t code) noexcept;

}  // namespace calvix::xlsx
