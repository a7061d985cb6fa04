// formats/tools/dump_file_read.h — read_file_for_dump: a file read by the
// reader its content calls for, dispatched as the program's open path
// does, for xlsx_dump.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "formats/xlsx/read_package.h"

namespace calvix::xlsx {

// xlsx, XLSB, ODS, legacy .xls, an encrypted package (with `password`; "password
// required" without one) or delimited text, by content and then by the
// extension of `path`. A file the program refuses by its format (gzip,
// BIFF2 to BIFF4, flat OpenDocument) is refused with the program's sentence.
calvix::Expected<XlsxReadResult, std::string> read_file_for_dump(
    std::string_view path, std::string_view bytes, const std::optional<std::string>& password);

}  // namespace calvix::xlsx
