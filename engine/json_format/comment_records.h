// engine/json_format/comment_records.h — the comments, notes and hyperlinks
// of a sheet's cells in the JSON form.
//
// Both are objects keyed by A1 cell addresses: written upper case without
// dollar signs, in cell order (byte order in a JSON value); read in any case,
// with or without dollar signs. A key that is not a whole cell address is
// refused; of two keys naming one cell, the later in byte order wins.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/sheet.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<model::Comment> read_comment(JsonReader& reader);
JsonResult<model::Hyperlink> read_hyperlink(JsonReader& reader);

JsonResult<model::CommentMap> read_comment_map(JsonReader& reader);
JsonResult<model::HyperlinkMap> read_hyperlink_map(JsonReader& reader);
// A size or offset that is not finite fails the save (see JsonWriter::failure).
void write_comment_map(JsonWriter& writer, const model::CommentMap& comments);
void write_comment_map(JsonValueWriter& writer, const model::CommentMap& comments);
void write_hyperlink_map(JsonWriter& writer, const model::HyperlinkMap& links);
void write_hyperlink_map(JsonValueWriter& writer, const model::HyperlinkMap& links);

// One comment or hyperlink as the JSON value of its file record.
nlohmann::json comment_to_json_value(const model::Comment& comment);
nlohmann::json hyperlink_to_json_value(const model::Hyperlink& link);

}  // namespace calvix::engine
