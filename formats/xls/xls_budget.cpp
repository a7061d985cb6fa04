// formats/xls/xls_budget.cpp — the budget counts, the SST record and the cell
// error codes of an .xls import.
#include "formats/xls/xls_budget.h"

#include <algorithm>
#include <limits>

#include "formats/shared/binary_error_code.h"

namespace calvix::xlsx {

// Charges an import's cells, text bytes and records to one XlsImportBudget and turns a passed
// limit into a too_large error. Each counter is raised before it is compared, so a count equal to
// its limit still passes, and once over it, later calls on the same budget fail too. The
// shared-string reader charges every string through the text counter, so its strings add to the
// same total as other counted text. Error codes are mapped apart from the budget.
calvix::Expected<void, XlsxError> count_biff_cell(XlsImportBudget& budget) {
    if (++budget.cells > kMaxXlsCells)
        return std::unexpected(XlsxError::too_large("XLS: more than 4 million cells"));
    return {};
}

calvix::Expected<void, XlsxError> count_biff_text(XlsImportBudget& budget, std::uint64_t bytes) {
    // Testing by subtraction avoids a wrapped sum: with text_bytes at 10 and bytes at the 64-bit
    // maximum, plain addition would give 9 and pass.
    budget.text_bytes = bytes > std::numeric_limits<std::uint64_t>::max() - budget.text_bytes
                            ? std::numeric_limits<std::uint64_t>::max()
                            : budget.text_bytes + bytes;
    if (budget.text_bytes > kMaxXlsTextBytes)
        return std::unexpected(XlsxError::too_large("XLS: more than 256 MB of text"));
    return {};
}

calvix::Expected<void, XlsxError> count_biff_record(XlsImportBudget& budget) {
    if (++budget.records > budget.record_limit)
        return std::unexpected(XlsxError::too_large("XLS: too many records"));
    return {};
}

calvix::Expected<std::vector<Value>, XlsxError> read_biff_shared_strings(RecordCursor& cursor,
                                                                         XlsImportBudget& budget) {
    // Read only to step over it; the table size comes from the second number.
    auto total = cursor.read_u32();
    if (!total) return std::unexpected(std::move(total.error()));
    auto unique = cursor.read_u32();
    if (!unique) return std::unexpected(std::move(unique.error()));
    if (*unique > kMaxXlsSharedStrings)
        return std::unexpected(XlsxError::too_large("XLS: too many shared strings"));
    std::vector<Value> strings;
    // A string takes at least three bytes: never reserve past the record.
    strings.reserve(
        static_cast<std::size_t>(std::min<std::uint64_t>(*unique, cursor.remaining() / 3)));
    // Running out of data ends the table without an error, so the result can hold fewer than the
    // declared strings.
    for (std::uint32_t i = 0; i < *unique && cursor.remaining() > 0; ++i) {
        auto text = cursor.read_rich_string();
        if (!text) return std::unexpected(std::move(text.error()));
        if (auto counted = count_biff_text(budget, text->size()); !counted)
            return std::unexpected(std::move(counted.error()));
        strings.push_back(Value::text_from_string(std::move(*text)));
    }
    return strings;
}

ErrorKind biff_error_kind(std::uint8_t code) noexcept {
    return binary_error_kind(code).value_or(ErrorKind::NA);
}

}  // namespace calvix::xlsx
