// formats/xlsx/read_package.h — read_xlsx_package: the one entry of the xlsx reader.
// An xlsx or xlsm package (Transitional or Strict) becomes a Workbook with
// its import notes, or one XlsxError that makes the open fail. Nothing read
// is ever run or fetched: a VBA project is kept as opaque bytes.
#pragma once

#include <string_view>

#include "core/expected.h"
#include "formats/shared/package.h"
#include "formats/shared/xlsx_error.h"
#include "model/workbook.h"

namespace calvix::xlsx {

struct XlsxReadResult {
    model::Workbook workbook;
    ImportNotes notes;
    // The package held a VBA project that was dropped (a kept one is the
    // workbook's `vba_project`).
    bool macros_dropped = false;
};

// The bytes must stay alive for the duration of the call only.
[[nodiscard]] calvix::Expected<XlsxReadResult, XlsxError> read_xlsx_package(
    std::string_view bytes, const PackageLimits& limits = {});

}  // namespace calvix::xlsx
