// core/text_blocks.h — TextBlocks: short texts made one after another, as a
// reader of a file makes the texts of its cells, laid out together in blocks
// of two kilobytes instead of an allocation each.
//
// The texts are Values like any other: copied, compared, shared between
// workbook versions and released on any thread. A block is freed once the
// last of its texts is and its maker has moved past it, so a text outliving
// the others keeps its whole block: a maker should be one whose texts
// mostly live and die together (the cells of one imported sheet).
//
// One TextBlocks is used by one thread; the values it makes are not bound to
// it, and may outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/value.h"

namespace calvix {

class BlockSupply;

namespace detail {
struct TextBlock;
}

class TextBlocks {
  public:
    // Longer texts get storage of their own, as Value::text_from_str gives.
    static constexpr std::size_t kMaxLength = 511;

    TextBlocks();
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;
    ~TextBlocks();

    // Has the blocks made ahead on a thread of its own, for a maker about
    // to lay out megabytes of texts: their pages are then mapped off its
    // own thread (see BlockSupply).
    void supply_ahead();

    // A Text value holding a copy of the characters.
    Value text(std::string_view s);

    // Moves past the block being filled: it is freed with its last text,
    // and the next text starts a new one.
    void close() noexcept;

  private:
    void open();

    std::unique_ptr<BlockSupply> supply_;
    detail::TextBlock* block_ = nullptr;
    std::uint32_t used_ = 0;    // bytes of the block taken
    std::uint32_t placed_ = 0;  // texts placed in it
    bool unplaceable_ = false;  // blocks lie where no payload reaches
};

}  // namespace calvix
