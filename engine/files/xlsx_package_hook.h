// engine/files/xlsx_package_hook.h — the seam through which the xlsx package
// writer reaches the engine's save.
//
// The writer lives in the xlsx layer, which builds on the engine, so the
// engine cannot call it directly: the program (and any test that saves
// packages) registers it once at start-up. Until it is registered, saving an
// xlsx package is refused as not available.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/file_format.h"
#include "model/workbook.h"

namespace calvix::engine {

struct WrittenPackage {
    std::string bytes;
    // Sentences naming what the package could not hold, for the user.
    std::vector<std::string> left_out;
};

// `file_name`: the last component of the target path, or empty when it is
// not valid UTF-8. Errors are whole sentences for the user.
using XlsxPackageWriter = std::expected<WrittenPackage, std::string> (*)(
    const model::Workbook& workbook, WorkbookFlavor flavor, std::string_view file_name);

// Registers the writer (null withdraws it). Meant to be called once, before
// any save runs.
void set_xlsx_package_writer(XlsxPackageWriter writer) noexcept;
// The registered writer, or null.
XlsxPackageWriter xlsx_package_writer() noexcept;

}  // namespace calvix::engine
