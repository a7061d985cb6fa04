// engine/json_format/workbook_loader.h — opening a JSON workbook file: the
// one function the file commands call with a file's bytes.
#pragma once

#include <string>
#include <string_view>

#include "core/expected.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// Whether a file of this name is read as a JSON workbook (once detection by
// content has found no package or compound file): its extension, the text
// after the last ".", is "json" or "qvjson" in any ASCII case.
bool is_json_workbook_name(std::string_view file_name) noexcept;

// Reads the bytes and makes the workbook ready for use: the style table's
// lookup index is rebuilt; a workbook without sheets becomes a new workbook
// that keeps only the file's macro definitions; an active sheet past the
// last sheet becomes the first. A failure is the message the user sees,
// "not a Tessary JSON workbook: …" with the reader's error and position.
[[nodiscard]] calvix::Expected<model::Workbook, std::string> load_json_workbook(
    std::string_view bytes);

}  // namespace calvix::engine
