// formats/ods/ods_package.h — whether a zip package is an OpenDocument
// spreadsheet, told by its "mimetype" entry or, without one, its manifest.
#pragma once

#include <cstdint>
#include <string_view>

#include "formats/shared/limits.h"

namespace calvix::xlsx {

inline constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

// True when the bytes open as a package (the same reader as every other
// package) with an entry named exactly "mimetype", declared and read as
// exactly the spreadsheet type; or, when there is no such entry in any
// letter case, with a "META-INF/manifest.xml" whose entry for the package
// itself (full path "/") has the spreadsheet type. Never fails: a package
// that does not open, or an entry that does not read, answers false.
bool is_ods_package(std::string_view bytes) noexcept;

}  // namespace calvix::xlsx
