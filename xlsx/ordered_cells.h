// xlsx/ordered_cells.h — what the importers of other files build sheets with:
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
class RecentTexts {
  public:
    Value text(std::string_view text) {
        if (text.size() > kMaxBytes) return Value::text_from_str(text);
        const std::uint64_t hash = short_hash(text);
        const std::size_t slot = hash & (kKeptSlots - 1);
        // A slot never kept holds no text: the empty text's hash is 0 too.
        if (kept_hashes_[slot] == hash && kept_[slot].is_text() && kept_texts_[slot] == text)
            return kept_[slot];
        std::uint64_t& seen = seen_hashes_[hash & (kSeenSlots - 1)];
        if (seen != hash) {
            seen = hash;
            return Value::text_from_str(text);
        }
        kept_hashes_[slot] = hash;
        kept_[slot] = Value::text_from_str(text);
        kept_texts_[slot] = kept_[slot].as_text();
        return kept_[slot];
    }

  private:
    // A hash of a text of at most kMaxBytes bytes, eight bytes at a time and
    // inline: the general string hash took a twentieth of reading a text-only
    // delimited file. The low bits pick the slots, so the last step mixes
    // the high bits down. A collision costs only a shared copy missed.
    static std::uint64_t short_hash(std::string_view text) noexcept {
        constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
        std::uint64_t h = text.size() * kMul;
        const char* p = text.data();
        std::size_t n = text.size();
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * kMul;
            h ^= h >> 29;
        }
        if (n > 0) {
            std::uint64_t word = 0;
            for (std::size_t i = 0; i < n; ++i)
                word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
            h = (h ^ word) * kMul;
        }
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        return h ^ (h >> 32);
    }

    static constexpr std::size_t kKeptSlots = 4096;
    static constexpr std::size_t kSeenSlots = 16384;
    static constexpr std::size_t kMaxBytes = 64;

    std::vector<Value> kept_ = std::vector<Value>(kKeptSlots);
    // The characters of each kept text, which its value holds while kept:
    // a hit compares them without asking the value.
    std::vector<std::string_view> kept_texts_ = std::vector<std::string_view>(kKeptSlots);
    std::vector<std::uint64_t> kept_hashes_ = std::vector<std::uint64_t>(kKeptSlots, 0);
    std::vector<std::uint64_t> seen_hashes_ = std::vector<std::uint64_t>(kSeenSlots, 0);
};

}  // namespace calvix::xlsx
