// ui/control/style_texts.h — StyleTexts: the JSON text of each cell style the
// control channel has written, so that reading a cell writes its style as a
// copy rather than building and writing a tree of some seventy values.
//
// An entry is found by the style's content (its hash, then equality), never
// by where the style sits: a style changed in place, a new style table, an
// undo or another workbook can only miss, never hit an old text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/styles/style.h"
#include "ui/limits.h"

namespace calvix::ui::control {

class StyleTexts {
  public:
    // More distinct styles than this start the memory afresh.
    static constexpr std::size_t kMaxEntries = kMaxStyleTexts;

    // The text of style_to_json_value(style) as the channel writes it. Valid
    // until the next call.
    std::string_view text_of(const model::Style& style);

    std::size_t size() const noexcept { return entries_.size(); }

  private:
    struct Entry {
        model::Style style;
        std::string text;
    };
    // By Style::hash; two styles of one hash share a slot, the later wins.
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace calvix::ui::control
