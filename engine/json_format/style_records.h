// engine/json_format/style_records.h — the style table and the cell style
// records in the JSON form: Style with its Font, Fill, Borders, Alignment,
// Protection and DxfStated.
//
// The writer writes every key of every record, in order; the readers follow
// the common rules, with defaults only for a font's "charset", "family" and
// "minor", a style's "dxf_stated" and a stated format's "scheme".
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/styles/style.h"
#include "model/styles/style_table.h"

namespace calvix::engine {

// The table's lookup index is left empty: the loader rebuilds it.
JsonResult<model::StyleTable> read_style_table(JsonReader& reader);
JsonResult<model::Style> read_style(JsonReader& reader);
JsonResult<model::Font> read_font(JsonReader& reader);

void write_style_table(JsonWriter& writer, const model::StyleTable& table);
void write_style(JsonWriter& writer, const model::Style& style);

}  // namespace calvix::engine
