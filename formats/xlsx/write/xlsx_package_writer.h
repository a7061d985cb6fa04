// formats/xlsx/write/xlsx_package_writer.h — write_xlsx_package: one Workbook to the
// bytes of an xlsx, xlsm, xltx or xltm package, wholly in memory.
//
// The workbook is validated first (a sheet at least, sheet names the format
// can hold, no formula under a picture in a cell); then each part writer adds
// its part to one PackageParts in a fixed order, and the parts are packed
// into the archive. Besides the bytes, the writer lists what it could not
// write (names it left out; a sheet's slicers, whose writer is not part of
// this version; pivot tables whose source gives no cache), so that the save
// can tell the user.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "engine/files/file_format.h"
#include "formats/shared/xlsx_error.h"
#include "formats/xlsx/write/deflate_slices.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

using engine::WorkbookFlavor;

struct XlsxWriteOptions {
    unsigned compress_threads = default_compress_threads();
    // When set, the package's bytes go to it in order as the archive is laid
    // out (a save streams them into its file), and `bytes` stays empty.
    std::function<void(std::string&&)> sink;
};

struct XlsxPackage {
    std::string bytes;
    // Sentences naming what was not written, in the order met.
    std::vector<std::string> left_out;
};

// The Invalid error of the first validation rule the workbook breaks.
std::optional<XlsxError> validate_for_xlsx(const model::Workbook& workbook);

// `file_name` is the last component of the target path (may be empty); it
// names the workbook in pivot chart sources.
[[nodiscard]] calvix::Expected<XlsxPackage, XlsxError> write_xlsx_package(
    const model::Workbook& workbook, WorkbookFlavor flavor, std::string_view file_name,
    const XlsxWriteOptions& options = {});

// The content type of xl/workbook.xml for the flavour.
std::string_view workbook_content_type(WorkbookFlavor flavor) noexcept;

}  // namespace calvix::xlsx
