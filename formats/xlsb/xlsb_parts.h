// formats/xlsb/xlsb_parts.h — the binary parts of an XLSB package read as data:
// the workbook part (sheet list, date system), the shared strings and each
// worksheet's cell values and merged ranges.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "formats/shared/limits.h"
#include "formats/shared/xlsx_error.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

inline constexpr std::string_view kXlsbMergesNote = "Invalid XLSB merged ranges were skipped.";

struct XlsbSheetEntry {
    std::string name;
    std::optional<std::string> rel_id;
    std::uint8_t visibility = 0;  // 0 visible, 1 hidden, 2 very hidden
};

// The running totals of one import; tests lower the limits.
struct XlsbImportBudget {
    std::uint64_t cells = 0;
    std::uint64_t text_bytes = 0;
    std::uint64_t max_cells = kMaxXlsbCells;
    std::uint64_t max_text_bytes = kMaxXlsbTextBytes;
};

// Sets the workbook's date system as a side effect.
[[nodiscard]] calvix::Expected<std::vector<XlsbSheetEntry>, XlsxError> read_xlsb_workbook_part(
    std::string_view bytes, model::Workbook& workbook, ImportNotes& notes);

// The texts, index 0 first; each a shared text the cells share.
[[nodiscard]] calvix::Expected<std::vector<Value>, XlsxError> read_xlsb_shared_strings(
    std::string_view bytes, XlsbImportBudget& budget, ImportNotes& notes);

[[nodiscard]] calvix::Expected<model::Sheet, XlsxError> read_xlsb_sheet(
    std::string_view bytes, std::string_view name, const std::vector<Value>& shared,
    XlsbImportBudget& budget, ImportNotes& notes);

// The number an RK value stands for; none when it is not finite.
std::optional<double> decode_rk(std::uint32_t rk) noexcept;

}  // namespace calvix::xlsx
