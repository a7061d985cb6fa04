// engine/helpers/reply_text_bound.h — ReplyTextBound: the texts of one reply
// that shows cells (sheet.read, cell.get, the editor in ui.inspect) held to a
// length each and a size together, with a note of what was cut.
//
// A cell can be given a text of any length (cell.set does not cut it), and
// a reply echoing such texts whole grows past what the channel sends. Each
// text is held to kMaxCellTextChars characters, the longest a cell takes
// from a file, and all of one reply's together to a byte budget; the reply
// then carries the note, so its reader knows which texts to ask for another
// way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "core/cell_ref.h"
#include "core/value.h"

namespace calvix::engine {

class ReplyTextBound {
  public:
    // All texts of the reply together within `budget` bytes.
    explicit ReplyTextBound(std::size_t budget) noexcept : left_(budget) {}

    // The part of `text`, a text of the cell `cell`, that the reply holds:
    // its first characters, cut at a character boundary.
    std::string_view kept(std::string_view text, CellRef cell);
    // The same as a text value.
    Value shown(std::string_view text, CellRef cell) {
        return Value::text_from_str(kept(text, cell));
    }

    // {"cells": how many cells had a text cut, "first": the first of them},
    // none when nothing was cut.
    std::optional<nlohmann::json> note() const;

  private:
    std::size_t left_;
    std::uint64_t cut_ = 0;
    CellRef first_cut_{};
    CellRef last_cut_{};
};

}  // namespace calvix::engine
