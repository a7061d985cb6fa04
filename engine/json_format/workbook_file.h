// engine/json_format/workbook_file.h — the JSON workbook file as a whole:
// `workbook_to_json` writes a workbook's file text, `workbook_from_json`
// reads one back.
//
// Writing streams every record into the indented writer in the order of its
// key table. When the workbook keeps macro definitions made by a newer
// version, they are appended to "macros" and every object of the file is
// written with its keys in byte order instead (the text is still streamed:
// each object's members are put in order as it closes). The text comes out as
// a list of pieces, so a large file is never held twice while it grows.
//
// Reading is one pass over the bytes: the `Workbook` record, then nothing but
// white space. The result is the whole workbook or the first error, with its
// line and column. The reader refuses what could not be saved again (a name
// local to a sheet the workbook lacks, two sheets of one name); the loader
// (json_workbook_loader.h) does the rest of opening a file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The file text in pieces, in order; the file is their concatenation.
// Pieces still held when it goes are handed back for the next file's text.
struct JsonFileText {
    std::vector<std::string> chunks;

    JsonFileText() = default;
    explicit JsonFileText(std::vector<std::string> pieces) noexcept : chunks(std::move(pieces)) {}
    JsonFileText(JsonFileText&&) noexcept = default;
    JsonFileText& operator=(JsonFileText&& other) noexcept;
    JsonFileText(const JsonFileText&) = default;
    JsonFileText& operator=(const JsonFileText&) = default;
    ~JsonFileText();

    std::size_t size() const noexcept;
    std::string joined() const;
};

// The file text of `book`, or the one message of the first failure (a number
// that is not finite, naming its record; a part of the workbook this version
// cannot save yet). The workbook is not changed.
[[nodiscard]] calvix::Expected<JsonFileText, std::string> workbook_to_json(
    const model::Workbook& book);

// The same text handed to `sink` piece by piece, in order, as it is made
// (nothing whole is kept). After a failure what was handed over is not a
// whole file.
[[nodiscard]] calvix::Expected<void, std::string> workbook_to_json(
    const model::Workbook& book, const std::function<void(std::string&&)>& sink);

// Writes the `Workbook` record itself; a failure is left in the writer.
void write_workbook(JsonWriter& writer, const model::Workbook& book);

// The workbook the bytes hold (its style table's lookup index left empty, the
// "macros" entries as their texts in `pending_macros`, those too large, too
// many or past the bound of their texts together counted in
// `pending_macros_dropped`), or the first error met.
JsonResult<model::Workbook> workbook_from_json(std::string_view bytes);

// The `Workbook` record at the reader's position.
JsonResult<model::Workbook> read_workbook(JsonReader& reader);

}  // namespace calvix::engine
