// engine/json_format/shape_records.h — the placement of floating objects and
// the drawn shapes of a sheet in the JSON form.
//
// `Anchor` is read by every floating object (pictures, charts, shapes and
// slicers) for its key "anchor"; "mode" may be left out and then is
// "MoveAndSize". A `Shape` without "format" gets the format whose flags are
// all false and whose options are all absent; every key of `ShapeFormat` may
// be left out. The writers write every key, absent options as null; a length
// that is not finite fails the save.
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/objects/anchor.h"
#include "model/objects/shape.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<model::Anchor> read_anchor(JsonReader& reader);
void write_anchor(JsonWriter& writer, const model::Anchor& anchor);
void write_anchor(JsonValueWriter& writer, const model::Anchor& anchor);

JsonResult<model::ShapeFormat> read_shape_format(JsonReader& reader);
void write_shape_format(JsonWriter& writer, const model::ShapeFormat& format);
void write_shape_format(JsonValueWriter& writer, const model::ShapeFormat& format);

JsonResult<model::Shape> read_shape(JsonReader& reader);
void write_shape(JsonWriter& writer, const model::Shape& shape);
void write_shape(JsonValueWriter& writer, const model::Shape& shape);

}  // namespace calvix::engine
