// engine/json_format/theme_records.h — colours and the theme in the JSON
// form.
//
// A colour is "Auto", {"Rgb": 0xRRGGBB} or {"Theme": [index, tint]}; every
// integer is kept as read (what an out-of-range index or tint shows is decided
// where colours are drawn). The theme is its name, twelve scheme colours and
// the heading and body typefaces.
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/styles/color.h"
#include "model/styles/theme.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<model::Color> read_color(JsonReader& reader);
void write_color(JsonWriter& writer, const model::Color& color);
void write_color(JsonValueWriter& writer, const model::Color& color);

JsonResult<model::Theme> read_theme(JsonReader& reader);
void write_theme(JsonWriter& writer, const model::Theme& theme);

}  // namespace calvix::engine
