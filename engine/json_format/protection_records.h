// engine/json_format/protection_records.h — stored passwords, sheet protection
// and allow-edit ranges in the JSON form.
//
// A password hash is a one-key object naming its kind: {"Legacy": 52193} or
// {"Iterated": {"algorithm": …, "hash": …, "salt": …, "spin_count": …}}.
// Sheet protection leaves out the passwords it doesn't have; an edit range
// writes a missing password as null and leaves out a missing descriptor.
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/protection/edit_range.h"
#include "model/protection/password_hash.h"
#include "model/protection/sheet_protection.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<model::PasswordHash> read_password_hash(JsonReader& reader);
void write_password_hash(JsonWriter& writer, const model::PasswordHash& hash);
void write_password_hash(JsonValueWriter& writer, const model::PasswordHash& hash);

JsonResult<model::SheetProtection> read_sheet_protection(JsonReader& reader);
void write_sheet_protection(JsonWriter& writer, const model::SheetProtection& protection);
void write_sheet_protection(JsonValueWriter& writer, const model::SheetProtection& protection);

JsonResult<model::EditRange> read_edit_range(JsonReader& reader);
void write_edit_range(JsonWriter& writer, const model::EditRange& range);
void write_edit_range(JsonValueWriter& writer, const model::EditRange& range);

}  // namespace calvix::engine
