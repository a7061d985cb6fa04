// calc/cell_memo.h — CellTable, the flat hash table keyed by CellKey under
// every per-pass table of the engine, and its two uses: CellMemo (the values
// of the formula cells evaluated in a pass) and CellSet.
//
// A recalculation pass fills one entry per formula cell, often millions, and
// looks entries up several times per cell, so the table is one flat array of
// slots (no node per entry): open addressing with linear probing, the home
// slot taken from the hash's high bits scaled to the capacity (any capacity
// works, so the table can be sized close to what it will hold), and deletion
// by shifting later entries back (no tombstones, lookups stay short). A slot
// whose sheet is kFreeSheet is free; no real sheet index comes near it.
//
// Iteration order is the slots' order, which depends on the hash: callers
// that walk a table in an order that matters sort the keys first
// (`sorted_keys`).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "calc/cell_key.h"
#include "core/value.h"

namespace calvix::calc {

// The value type of a table used as a set.
struct NoValue {};

template <class V>
class CellTable {
public:
    static constexpr std::uint64_t kFreeSheet = std::numeric_limits<std::uint64_t>::max();

    CellTable() = default;
    // A table that holds `expected` entries without growing.
    explicit CellTable(std::size_t expected) { reserve(expected); }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    // Bytes of the slot array, for memory accounting.
    std::size_t bytes() const noexcept { return slots_.capacity() * sizeof(Slot); }

    // Makes room for `expected` entries in all.
    void reserve(std::size_t expected) {
        const std::size_t want = capacity_for(expected);
        if (want > slots_.size()) rehash(want);
    }

    const V* find(const CellKey& key) const noexcept {
        if (size_ == 0) return nullptr;
        for (std::size_t i = home(key);; i = next(i)) {
            const Slot& s = slots_[i];
            if (s.key.sheet == kFreeSheet) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    V* find(const CellKey& key) noexcept {
        return const_cast<V*>(static_cast<const CellTable*>(this)->find(key));
    }
    bool contains(const CellKey& key) const noexcept { return find(key) != nullptr; }

    // Inserts the entry when the key is absent; returns the entry's value and
    // whether it was inserted (an existing entry is left as it is).
    std::pair<V*, bool> insert(const CellKey& key, V value = V{}) {
        assert(key.sheet != kFreeSheet);
        if ((size_ + 1) * 8 > slots_.size() * 7) rehash(std::max<std::size_t>(16, slots_.size() * 2));
        for (std::size_t i = home(key);; i = next(i)) {
            Slot& s = slots_[i];
            if (s.key.sheet == kFreeSheet) {
                s.key = key;
                s.value = std::move(value);
                ++size_;
                return {&s.value, true};
            }
            if (s.key == key) return {&s.value, false};
        }
    }
    // Inserts the entry or replaces the value of an existing one.
    V& insert_or_assign(const CellKey& key, V value) {
        auto [slot, inserted] = insert(key);
        *slot = std::move(value);
        return *slot;
    }

    // Removes the entry; false when the key was absent.
    bool erase(const CellKey& key) noexcept {
        if (size_ == 0) return false;
        std::size_t i = home(key);
        for (;; i = next(i)) {
            if (slots_[i].key.sheet == kFreeSheet) return false;
            if (slots_[i].key == key) break;
        }
        // Shift back every later entry of the run that may live at i.
        for (std::size_t j = next(i);; j = next(j)) {
            Slot& s = slots_[j];
            if (s.key.sheet == kFreeSheet) break;
            const std::size_t h = home(s.key);
            // s may move to i when i lies cyclically in [h, j).
            const bool movable = (i <= j) ? (h <= i || h > j) : (h <= i && h > j);
            if (movable) {
                slots_[i] = std::move(s);
                i = j;
            }
        }
        slots_[i].key.sheet = kFreeSheet;
        slots_[i].value = V{};
        --size_;
        return true;
    }

    void clear() noexcept {
        for (Slot& s : slots_) {
            s.key.sheet = kFreeSheet;
            s.value = V{};
        }
        size_ = 0;
    }

    // Calls fn(key, value) for every entry, in slot order (not a stable order).
    template <class F>
    void for_each(F&& fn) const {
        for (const Slot& s : slots_)
            if (s.key.sheet != kFreeSheet) fn(s.key, s.value);
    }

    // The keys in CellKey order.
    std::vector<CellKey> sorted_keys() const {
        std::vector<CellKey> keys;
        keys.reserve(size_);
        for_each([&](const CellKey& k, const V&) { keys.push_back(k); });
        std::sort(keys.begin(), keys.end());
        return keys;
    }

private:
    struct Slot {
        CellKey key{kFreeSheet, 0, 0};
        [[no_unique_address]] V value{};
    };

    static std::size_t capacity_for(std::size_t n) noexcept { return n + n / 7 + 1; }

    std::size_t home(const CellKey& key) const noexcept {
        const unsigned __int128 scaled =
            static_cast<unsigned __int128>(hash_cell_key(key)) * static_cast<unsigned __int128>(slots_.size());
        return static_cast<std::size_t>(scaled >> 64);
    }
    std::size_t next(std::size_t i) const noexcept { return i + 1 == slots_.size() ? 0 : i + 1; }

    void rehash(std::size_t capacity) {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.resize(capacity);
        size_ = 0;
        for (Slot& s : old)
            if (s.key.sheet != kFreeSheet) {
                for (std::size_t i = home(s.key);; i = next(i)) {
                    if (slots_[i].key.sheet == kFreeSheet) {
                        slots_[i] = std::move(s);
                        ++size_;
                        break;
                    }
                }
            }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

// The finished values of the formula cells evaluated in one pass.
using CellMemo = CellTable<Value>;
// A set of cells.
using CellSet = CellTable<NoValue>;

}  // namespace calvix::calc
