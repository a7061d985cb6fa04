// engine/files/xlsx_package_hook.h — the seam through which the xlsx package
// reader and writer reach the engine's open and save.
//
// Both live in the xlsx layer, which builds on the engine, so the engine
// cannot call them directly: the program (and any test that opens or saves
// packages) registers them once at start-up. Until they are registered,
// opening or saving an xlsx package is refused as not available.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/releasable_bytes.h"
#include "engine/files/file_format.h"
#include "model/workbook.h"

namespace calvix::engine {

struct WrittenPackage {
    std::string bytes;
    // Sentences naming what the package could not hold, for the user.
    std::vector<std::string> left_out;
};

// Where a package is saved: the writer names parts after the file and
// keeps relative links reaching their files from the new folder.
struct PackageSaveTarget {
    // The last component of the target path, or empty when it is not valid
    // UTF-8.
    std::string_view file_name;
    // The target path made absolute; empty when it cannot be.
    std::string_view path;
    // The absolute path the workbook was read from; empty when none.
    std::string_view source_path;
    // When set, the package's bytes go to it in order as they are made, and
    // the written package's `bytes` stay empty.
    const std::function<void(std::string&&)>* sink = nullptr;
};

// Errors are whole sentences for the user.
using XlsxPackageWriter = calvix::Expected<WrittenPackage, std::string> (*)(
    const model::Workbook& workbook, WorkbookFlavor flavor, const PackageSaveTarget& target);

// Registers the writer (null withdraws it). Meant to be called once, before
// any save runs.
void set_xlsx_package_writer(XlsxPackageWriter writer) noexcept;
// The registered writer, or null.
XlsxPackageWriter xlsx_package_writer() noexcept;

struct ReadPackage {
    model::Workbook workbook;
    // The reader's import notes, in order.
    std::vector<std::string> notes;
    // The file held macros (a VBA project, macro sheets) that were dropped;
    // a kept VBA project is the workbook's own.
    bool macros_dropped = false;
};

// `source`: the name the user knows the file by, for the messages. Errors are
// whole sentences for the user ("We can't open '…': …"). `pages`, when not
// null, takes back the pages of the bytes the reading has gone through.
using XlsxPackageReader = calvix::Expected<ReadPackage, std::string> (*)(std::string_view source,
                                                                         std::string_view bytes,
                                                                         ReleasableBytes* pages);

// Registers the reader (null withdraws it), like the writer.
void set_xlsx_package_reader(XlsxPackageReader reader) noexcept;
// The registered reader, or null.
XlsxPackageReader xlsx_package_reader() noexcept;

}  // namespace calvix::engine
