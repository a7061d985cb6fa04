// calc/base/cell_keys.h — CellKeys: a read-only list of cells in CellKey order,
// either an array of keys or the packed cells of a formula map (a row and a
// column a cell, the sheet told by the slot where its cells start).
//
// A pass over every formula cell walks the map's own cells as its seeds; a
// full key a cell would cost the map 8 bytes more a formula. Reading a cell
// gives its key by value.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "calc/base/cell_key.h"

namespace calvix::calc {

// A cell of a sheet known from elsewhere.
struct RowCol {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};

// The sheet of the packed cells from `first` on, up to the next start.
struct SheetStart {
    std::size_t first = 0;
    std::uint64_t sheet = 0;
};

class CellKeys {
  public:
    CellKeys() = default;
    // (A template, so that copying a view never weighs a conversion to a span.)
    template <class Span>
    requires std::same_as<Span, std::span<const CellKey>> CellKeys(Span keys)
    noexcept : keys_(keys.data()), size_(keys.size()) {}
    CellKeys(const std::vector<CellKey>& keys) noexcept : keys_(keys.data()), size_(keys.size()) {}
    // Packed cells; `starts` begins at 0 and rises, each start below `cells`'
    // size (none when there are no cells).
    CellKeys(std::span<const RowCol> cells, std::span<const SheetStart> starts) noexcept
        : cells_(cells.data()),
          starts_(starts.data()),
          start_count_(starts.size()),
          size_(cells.size()) {}

    std::size_t size() const noexcept { return size_ - offset_; }
    bool empty() const noexcept { return size() == 0; }

    // Inlined: the writers read seeds this way in their inner loops.
    [[gnu::always_inline]] CellKey operator[](std::size_t i) const noexcept {
        i += offset_;
        if (keys_ != nullptr) return keys_[i];
        return CellKey{sheet_at(i), cells_[i].row, cells_[i].col};
    }
    CellKey front() const noexcept { return (*this)[0]; }
    CellKey back() const noexcept { return (*this)[size() - 1]; }
    // The keys from `offset` on (at most size()).
    CellKeys from(std::size_t offset) const noexcept {
        CellKeys rest = *this;
        rest.offset_ += std::min(offset, size());
        return rest;
    }

    class Iterator;
    Iterator begin() const noexcept;
    Iterator end() const noexcept;

  private:
    [[gnu::always_inline]] std::uint64_t sheet_at(std::size_t i) const noexcept {
        return start_count_ == 1 ? starts_[0].sheet : sheet_among_starts(i);
    }
    [[gnu::noinline]] std::uint64_t sheet_among_starts(std::size_t i) const noexcept {
        const SheetStart* after =
            std::upper_bound(starts_, starts_ + start_count_, i,
                             [](std::size_t slot, const SheetStart& s) { return slot < s.first; });
        return (after - 1)->sheet;
    }

    const CellKey* keys_ = nullptr;
    const RowCol* cells_ = nullptr;
    const SheetStart* starts_ = nullptr;
    std::size_t start_count_ = 0;
    std::size_t size_ = 0;
    std::size_t offset_ = 0;
};

class CellKeys::Iterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = CellKey;
    using difference_type = std::ptrdiff_t;
    using reference = CellKey;
    using pointer = void;

    Iterator() = default;
    Iterator(const CellKeys& keys, std::size_t at) noexcept : keys_(keys), at_(at) {}
    CellKey operator*() const noexcept { return keys_[at_]; }
    CellKey operator[](difference_type n) const noexcept {
        return keys_[static_cast<std::size_t>(static_cast<difference_type>(at_) + n)];
    }
    Iterator& operator++() noexcept {
        ++at_;
        return *this;
    }
    Iterator operator++(int) noexcept {
        Iterator was = *this;
        ++at_;
        return was;
    }
    Iterator& operator--() noexcept {
        --at_;
        return *this;
    }
    Iterator operator--(int) noexcept {
        Iterator was = *this;
        --at_;
        return was;
    }
    Iterator& operator+=(difference_type n) noexcept {
        at_ = static_cast<std::size_t>(static_cast<difference_type>(at_) + n);
        return *this;
    }
    Iterator& operator-=(difference_type n) noexcept { return *this += -n; }
    friend Iterator operator+(Iterator it, difference_type n) noexcept { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) noexcept { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) noexcept { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) noexcept {
        return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
    }
    friend bool operator==(const Iterator& a, const Iterator& b) noexcept { return a.at_ == b.at_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) noexcept {
        return a.at_ <=> b.at_;
    }

  private:
    CellKeys keys_;  // a copy: iterators outlive a view made for one call
    std::size_t at_ = 0;
};

inline CellKeys::Iterator CellKeys::begin() const noexcept {
    return Iterator(*this, 0);
}
inline CellKeys::Iterator CellKeys::end() const noexcept {
    return Iterator(*this, size());
}

}  // namespace calvix::calc
