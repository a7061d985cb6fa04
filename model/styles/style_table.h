// model/styles/style_table.h — StyleTable: the workbook's list of distinct styles,
// addressed by unsigned 32-bit style index, with a hash index for interning.
//
// Index 0 is the default style. The table only grows: no operation removes or
// renumbers a style, so an index once handed out keeps its meaning in this
// version and all its copies. `styles` is the saved state; the hash index
// beside it is never saved and is rebuilt on demand (the first intern after
// the list was filled directly, as the JSON reader does) or by
// rebuild_index. Copies of a table (list and index) grow independently.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/styles/style.h"

namespace calvix::model {

class StyleTable {
  public:
    // The list; a style's position is its style index. Code that fills or
    // changes it directly (readers) calls rebuild_index afterwards, or leaves
    // the index empty so that the next intern builds it.
    std::vector<Style> styles;

    // An empty table (no style at all); `get` still answers the default style.
    StyleTable() = default;
    // Only the default style, at index 0.
    static StyleTable default_table();
    // Only the given style, at index 0 (file readers start this way).
    static StyleTable with_style(Style style);

    // The style at `index`; style 0 when the index lies beyond the list, and
    // a process-wide default style when the table is empty. Never fails.
    const Style& get(std::uint32_t index) const noexcept;

    // The index of a style equal to `style`, appending it first when the
    // table holds none. Where the list holds equal styles, the last wins.
    std::uint32_t intern(Style style);

    // The index of a style like the one at `index` (read as `get` reads it)
    // but with the number-format code `code`: an equal existing style, or the
    // new style appended.
    std::uint32_t with_num_fmt(std::uint32_t index, SharedText code);
    // The same with the code given as plain text, held in new shared storage.
    std::uint32_t with_num_fmt_text(std::uint32_t index, std::string_view code);

    // Replaces the hash index by one built from `styles`.
    void rebuild_index();

  private:
    // Open addressing with linear probing over a power-of-two array. A slot
    // holds the style's index plus one (0 marks an empty slot) and 32 bits of
    // its hash, so probes rarely touch the styles themselves.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index_plus_one = 0;
    };

    // Enters style `index` (with hash h), replacing an equal style's slot.
    void enter(std::uint32_t index, std::uint32_t h);
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace calvix::model
