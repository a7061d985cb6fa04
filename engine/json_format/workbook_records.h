// engine/json_format/workbook_records.h — the workbook-wide records of the
// JSON form: calculation settings, document properties, defined names,
// phonetic text and custom lists.
//
// Each record has a reader (object or array form, by the common rules) and a
// streaming writer that writes its keys in their fixed order.
#pragma once

#include <string>
#include <vector>

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/calc_settings.h"
#include "model/defined_name.h"
#include "model/doc_props.h"
#include "model/phonetic.h"

namespace calvix::engine {

JsonResult<model::CalcSettings> read_calc_settings(JsonReader& reader);
JsonResult<model::DocProps> read_doc_props(JsonReader& reader);
JsonResult<model::DefinedName> read_defined_name(JsonReader& reader);
JsonResult<model::PhoneticString> read_phonetic_string(JsonReader& reader);
JsonResult<model::PhoneticRun> read_phonetic_run(JsonReader& reader);
JsonResult<model::PhoneticProps> read_phonetic_props(JsonReader& reader);
JsonResult<std::vector<std::vector<std::string>>> read_custom_lists(JsonReader& reader);

void write_calc_settings(JsonWriter& writer, const model::CalcSettings& calc);
void write_doc_props(JsonWriter& writer, const model::DocProps& props);
void write_defined_name(JsonWriter& writer, const model::DefinedName& name);
void write_phonetic_string(JsonWriter& writer, const model::PhoneticString& phonetic);
void write_custom_lists(JsonWriter& writer, const std::vector<std::vector<std::string>>& lists);

}  // namespace calvix::engine
