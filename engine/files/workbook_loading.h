// engine/files/workbook_loading.h — the bytes of a workbook file turned into
// a Workbook with its import notes: the reader is chosen by content first and
// by extension where the content does not decide, and every opened workbook
// goes through the same row-height pass.
//
// The program's own JSON workbooks are read here; xlsx, XLSB and ODS
// packages, password-protected packages and delimited text through the
// readers the program registers (xlsx_package_hook.h, file_import_hooks.h).
// Without them, and for legacy .xls workbooks, which this version does not
// read, the file is refused naming it and the format, never read half-way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "engine/files/sniff.h"
#include "model/workbook.h"

namespace calvix::engine {

struct LoadedWorkbook {
    model::Workbook workbook;
    // Sentences for the user, in order.
    std::vector<std::string> notes;
    // The file's macros (a VBA project, macro sheets) were dropped.
    bool macros_dropped = false;
};

// The note an opened password-protected workbook starts with.
inline constexpr std::string_view kPasswordNote =
    "This workbook was password-protected. Tessary saves it without the password.";

// Loads bytes that are not an encrypted package, by the kind they were
// sniffed as. `source` (a path or a file name) serves format decisions,
// sheet naming and messages only.
[[nodiscard]] calvix::Expected<LoadedWorkbook, std::string> load_workbook_bytes(
    std::string_view source, const SniffedBytes& file, bool csv_as_text);

// Why a workbook could not be opened: the message, and whether it only
// wants the password of an encrypted package opened without one.
struct OpenFailure {
    std::string text;
    bool needs_password = false;
};

// The entry of "file.open": encrypted packages and the row-height pass
// included. Only the decrypted bytes of an encrypted package are sniffed
// again. Memory running out while the file is read fails the open with a
// message, never the process.
[[nodiscard]] calvix::Expected<LoadedWorkbook, OpenFailure> open_workbook_file(
    std::string_view source, const SniffedBytes& file, const std::optional<std::string>& password,
    bool csv_as_text);

// Renames the first sheet of a fresh delimited-text import after the file.
void name_sheet_after_file(model::Workbook& workbook, std::string_view source);

// Fits every row that holds a stored cell and has no stored height to its
// fonts and wrapped text; a stored height (custom or not) is kept as it is.
void fit_loaded_row_heights(model::Workbook& workbook);

}  // namespace calvix::engine
