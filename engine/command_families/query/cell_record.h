// engine/command_families/query/cell_record.h — the record "cell.get" gives of one cell,
// handed member by member to a writer: the command builds its JSON result
// from it, the control channel writes the reply text straight from it.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "model/styles/style.h"

namespace calvix::model {
struct CellPicture;
}

namespace calvix::engine {

class Engine;

// {"mime", "alt", "bytes"}: a picture in a cell as the record's "picture"
// member describes it, its size being that of its encoded data.
nlohmann::json cell_picture_json(const model::CellPicture& picture);

// Receives the members in ascending byte order of their keys, each once.
class CellRecordWriter {
  public:
    virtual ~CellRecordWriter() = default;
    virtual void null(std::string_view key) = 0;
    // A JSON string member.
    virtual void text(std::string_view key, std::string_view value) = 0;
    // Any other member.
    virtual void json(std::string_view key, nlohmann::json value) = 0;
    // The style member: the JSON value style_to_json_value gives of `style`.
    virtual void style(std::string_view key, const model::Style& style) = 0;
};

// Reads the cell `params` name ({cell?, sheet?}, the active cell without a
// "cell") and writes its record; an error leaves the writer untouched.
[[nodiscard]] calvix::Expected<void, CommandError> write_cell_record(const Engine& engine,
                                                                     const nlohmann::json& params,
                                                                     CellRecordWriter& out);

}  // namespace calvix::engine
