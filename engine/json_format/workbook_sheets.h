// engine/json_format/workbook_sheets.h — the parts of the workbook record
// that other records' readers and writers fill: its sheets, the structure
// password and the workbook's own macro definitions.
//
// Where one of them cannot be read or written in this version yet, reading
// or saving fails saying so; nothing is dropped.
#pragma once

#include <string>

#include "core/expected.h"
#include "engine/json_format/cell_records.h"
#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// "sheets": each sheet read and added to `book` in order (two sheets of one
// name are refused).
JsonStatus read_workbook_sheets(JsonReader& reader, model::Workbook& book,
                                const SheetReadContext& context);
void write_workbook_sheets(JsonWriter& writer, const model::Workbook& book);

// "structure_password": null or a password hash.
JsonStatus read_structure_password(JsonReader& reader, model::Workbook& book);
void write_structure_password(JsonWriter& writer, const model::PasswordHash& hash);

// Checks every macro of the workbook before anything is written: the first
// failure's message.
[[nodiscard]] calvix::Expected<void, std::string> check_workbook_macros(
    const model::Workbook& book);
// The workbook's own macros, as elements of the open "macros" array.
void write_workbook_macros(JsonWriter& writer, const model::Workbook& book);

}  // namespace calvix::engine
