// formats/shared/ordered_cells.h — what the importers of other files build sheets with:
// OrderedCells, the cells of a sheet read in row-major order, each band of
// rows built by appending and put in the store whole, with no search and no
// copy per cell; and RecentTexts, one shared copy of a cell text met again.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/finite_value.h"
#include "core/text_blocks.h"
#include "core/value_copies.h"
#include "model/cells/cell_store.h"

namespace calvix::xlsx {

class OrderedCells {
  public:
    // Stores `cell` at (row, col), which must come after every position
    // stored so far in row-major order; a blank cell is left out, and a value
    // holding a NaN or an infinity is stored as the store's `set` would.
    void add(std::uint32_t row, std::uint32_t col, model::Cell&& cell) {
        // A text is always finite: most cells of a text file skip the call.
        if (!cell.value.is_text()) cell.value = finite_value(std::move(cell.value));
        if (cell.is_blank()) return;
        const std::uint32_t number = model::Band::number_of(row);
        if (number != number_) {
            flush();
            number_ = number;
        }
        // A band is sized for as many cells as the one before it held, so
        // its first leaf does not grow cell by cell.
        band_.append(row & model::Band::kRowMask, col, std::move(cell), expected_);
    }

    // The store of every cell added.
    model::CellStore take() {
        flush();
        return std::move(store_);
    }

  private:
    void flush() {
        if (!band_.empty()) {
            expected_ = band_.size();
            store_.replace_band(number_, std::move(band_));
        }
        band_ = model::Band();
    }

    model::CellStore store_;
    model::Band band_;
    std::uint32_t number_ = 0;
    std::uint32_t expected_ = 0;
};

// Text values for cells, sharing one copy among equal texts met recently:
// columns of codes, names and flags repeat a few values down a whole sheet.
// A text is kept for sharing once it has been met twice, so a column of
// distinct texts only leaves its hashes behind and never displaces a kept
// one. Lookups cost the same however many texts were met.
//
// The short texts are laid out in blocks (TextBlocks), and a kept text is
// handed out through ValueCopies, so its count stands above its owners
// until it leaves the slots: call `forget` before the cells made are read
// by anything that relies on exact counts (the store, once published).
class RecentTexts {
  public:
    Value text(std::string_view text) {
        if (text.size() > kMaxBytes) return Value::text_from_str(text);
        const Key key = key_of(text);
        Slot& slot = slots_[key.hash & (kSlots - 1)];
        // A slot never kept holds no text, whatever its words.
        if (slot.copies.value().is_text() && matches(slot, key, text)) return slot.copies.copy();
        return missed(slot, key, text);
    }

    // Fetches the slot `text` would be looked up in, so that a reader can
    // have the next text's slot on its way while it stores this one.
    void prefetch(std::string_view text) const noexcept {
        if (text.size() > kMaxBytes) return;
        const Slot* slot = &slots_[key_of(text).hash & (kSlots - 1)];
#if defined(__x86_64__) || defined(__i386__)
        // GCC 12 leaves a __builtin_prefetch here out of the code it makes,
        // so the instruction is written out.
        asm volatile("prefetcht0 %0" : : "m"(*slot));
#else
        __builtin_prefetch(slot);
#endif
    }

    // Lets go of the texts kept and of the block being filled: every text
    // given out has its exact count again. Texts met later start afresh.
    void forget() noexcept {
        for (Slot& slot : slots_) slot.copies.reset(Value());
        blocks_.close();
    }

  private:
    // A text of at most kShortBytes bytes read as two words that together
    // hold every byte of it: equal lengths and equal words mean equal texts,
    // so a hit on a short text (most cells) never compares bytes. Longer
    // texts are compared whole once their words match.
    struct Words {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        std::uint32_t size = 0;
        friend bool operator==(const Words&, const Words&) = default;
    };
    struct Key {
        std::uint64_t hash;
        Words words;
    };
    // One cache line: a text kept and the hashes of texts met once that
    // fall in it, so a text met for the first time costs one miss, not two.
    // A hash is kept as its high half; a text taken for met when it was not
    // is only kept a meeting early.
    static constexpr std::size_t kSeenPerSlot = 4;
    struct alignas(64) Slot {
        Words words;
        ValueCopies copies;
        std::uint32_t seen[kSeenPerSlot] = {};
    };
    static_assert(sizeof(Slot) == 64, "a slot is one cache line");

    static constexpr std::size_t kShortBytes = 16;

    // A text not kept: a copy of its own, kept from now on when it was met
    // before. Out of line, so that a hit (most cells) is only the lookup.
    [[gnu::noinline]] Value missed(Slot& slot, const Key& key, std::string_view text) {
        std::uint32_t& seen = slot.seen[(key.hash / kSlots) % kSeenPerSlot];
        const auto tag = static_cast<std::uint32_t>(key.hash >> 32);
        if (seen != tag) {
            seen = tag;
            return blocks_.text(text);
        }
        slot.words = key.words;
        slot.copies.reset(blocks_.text(text));
        return slot.copies.copy();
    }

    static bool matches(const Slot& slot, const Key& key, std::string_view text) noexcept {
        if (!(slot.words == key.words)) return false;
        return text.size() <= kShortBytes || slot.copies.value().as_text() == text;
    }

    static std::uint64_t load(const char* p, std::size_t bytes) noexcept {
        std::uint64_t word = 0;
        std::memcpy(&word, p, bytes);
        return word;
    }

    // The words of a text (overlapping loads, so never a byte-by-byte loop)
    // and a hash of the text, inline: the general string hash took a
    // twentieth of reading a text-only delimited file. The low bits pick the
    // slots, so the last step mixes the high bits down. A collision costs
    // only a shared copy missed.
    static Key key_of(std::string_view text) noexcept {
        constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
        const char* p = text.data();
        const std::size_t n = text.size();
        Words w;
        w.size = static_cast<std::uint32_t>(n);
        std::uint64_t h = n * kMul;
        if (n >= 8) {
            w.first = load(p, 8);
            w.last = load(p + n - 8, 8);
        } else if (n >= 4) {
            w.first = load(p, 4) | (load(p + n - 4, 4) << 32);
        } else if (n > 0) {
            const auto byte = [&](std::size_t i) {
                return std::uint64_t{static_cast<unsigned char>(p[i])};
            };
            w.first = byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16);
        }
        if (n > kShortBytes) {
            // The words left out of `first` and `last`.
            for (std::size_t at = 8; at + 8 < n; at += 8) {
                h = (h ^ load(p + at, 8)) * kMul;
                h ^= h >> 29;
            }
        }
        h = (h ^ w.first) * kMul;
        h ^= h >> 29;
        h = (h ^ w.last) * kMul;
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        return Key{h ^ (h >> 32), w};
    }

    static constexpr std::size_t kSlots = 4096;
    static constexpr std::size_t kMaxBytes = 64;

    TextBlocks blocks_;
    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
};

}  // namespace calvix::xlsx
