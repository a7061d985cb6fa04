// engine/json_format/picture_records.h — the floating pictures and the
// slicers of a sheet in the JSON form.
//
// A picture's bytes travel as Base64 text: written padded without line
// breaks, read leniently (white space and "=" skipped), anything outside the
// alphabet refused with "invalid base64". A slicer's "selected" is null when
// every item is selected.
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/objects/picture.h"
#include "model/objects/slicer.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<model::Image> read_image(JsonReader& reader);
void write_image(JsonWriter& writer, const model::Image& image);
void write_image(JsonValueWriter& writer, const model::Image& image);

JsonResult<model::Slicer> read_slicer(JsonReader& reader);
void write_slicer(JsonWriter& writer, const model::Slicer& slicer);
void write_slicer(JsonValueWriter& writer, const model::Slicer& slicer);

}  // namespace calvix::engine
