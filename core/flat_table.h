// core/flat_table.h — FlatTable<K, V, Traits>: the project's open-addressing
// hash table.
//
// One flat array of slots, no node per entry: linear probing, the home slot
// chosen by the traits (usually the hash's high bits scaled to the capacity,
// so any capacity works and a table can be sized close to what it will hold),
// and deletion by shifting later entries back (no tombstones, so lookups stay
// short however many entries come and go). A slot is free when its key is the
// traits' free key, which no real key equals.
//
// Traits gives:
//   static K free_key() noexcept;                       the key of a free slot
//   static bool is_free(const K&) noexcept;
//   static std::size_t home(const K&, std::size_t capacity) noexcept;
//                                              below capacity + kMinCapacity
//   static constexpr std::size_t kMinCapacity;  the least slot count (>= 1)
// and, for lookups by another type Q (a key with its hash computed once),
//   static std::size_t home(const Q&, std::size_t capacity) noexcept;
//   static bool equal(const K&, const Q&) noexcept;
// plain keys compare with ==.
//
// Iteration order is the slots' order, which depends on the hash: callers
// that need an order sort the keys themselves.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace calvix {

// The value type of a table used as a set.
struct NoValue {};

// The home slot of a 64-bit hash in a table of `capacity` slots: the high
// bits of hash × capacity, so every bit of a well-mixed hash counts and the
// capacity need not be a power of two.
constexpr std::size_t scale_hash(std::uint64_t hash, std::size_t capacity) noexcept {
    return static_cast<std::size_t>(
        (static_cast<unsigned __int128>(hash) * static_cast<unsigned __int128>(capacity)) >> 64);
}

template <class K, class V, class Traits>
class FlatTable {
  public:
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

    FlatTable() = default;
    // A table that holds `expected` entries without growing.
    explicit FlatTable(std::size_t expected) { reserve(expected); }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    // Bytes of the slot array, for memory accounting.
    std::size_t bytes() const noexcept { return slots_.capacity() * sizeof(Slot); }

    // Makes room for `expected` entries in all.
    void reserve(std::size_t expected) { reserve_slots(capacity_for(expected)); }
    // Makes the slot array at least `slots` long: a table probed far more
    // often than it is filled trades room for shorter probes.
    void reserve_slots(std::size_t slots) {
        if (slots > slots_.size()) rehash(std::max<std::size_t>(Traits::kMinCapacity, slots));
    }

    // The position of the key's slot (below `capacity`), or npos. Positions
    // stay valid until the table grows or an entry is erased.
    template <class Q>
    std::size_t slot_of(const Q& key) const noexcept {
        if (size_ == 0) return npos;
        // Local copies: the traits' comparison may read bytes that the
        // compiler cannot prove apart from the slot array's bounds.
        const Slot* const slots = slots_.data();
        const std::size_t capacity = slots_.size();
        std::size_t i = Traits::home(key, capacity);
        if (i >= capacity) i -= capacity;
        for (;;) {
            const Slot& s = slots[i];
            if (Traits::is_free(s.key)) return npos;
            if (equal(s.key, key)) return i;
            i = i + 1 == capacity ? 0 : i + 1;
        }
    }
    std::size_t capacity() const noexcept { return slots_.size(); }
    const K& key_at(std::size_t slot) const noexcept { return slots_[slot].key; }
    const V& value_at(std::size_t slot) const noexcept { return slots_[slot].value; }

    template <class Q>
    const V* find(const Q& key) const noexcept {
        const std::size_t i = slot_of(key);
        return i == npos ? nullptr : &slots_[i].value;
    }
    template <class Q>
    V* find(const Q& key) noexcept {
        return const_cast<V*>(static_cast<const FlatTable*>(this)->find(key));
    }
    template <class Q>
    bool contains(const Q& key) const noexcept {
        return slot_of(key) != npos;
    }

    // Inserts the entry when the key is absent; returns the entry's value and
    // whether it was inserted (an existing entry is left as it is).
    std::pair<V*, bool> insert(const K& key, V value = V{}) {
        assert(!Traits::is_free(key));
        if ((size_ + 1) * 8 > slots_.size() * 7)
            rehash(std::max<std::size_t>(16, slots_.size() * 2));
        for (std::size_t i = home(key);; i = next(i)) {
            Slot& s = slots_[i];
            if (Traits::is_free(s.key)) {
                s.key = key;
                s.value = std::move(value);
                ++size_;
                return {&s.value, true};
            }
            if (s.key == key) return {&s.value, false};
        }
    }
    // Inserts the entry or replaces the value of an existing one.
    V& insert_or_assign(const K& key, V value) {
        auto [slot, inserted] = insert(key);
        *slot = std::move(value);
        return *slot;
    }

    // Removes the entry; false when the key was absent.
    bool erase(const K& key) noexcept {
        std::size_t i = slot_of(key);
        if (i == npos) return false;
        // Shift back every later entry of the run that may live at i.
        for (std::size_t j = next(i);; j = next(j)) {
            Slot& s = slots_[j];
            if (Traits::is_free(s.key)) break;
            const std::size_t h = home(s.key);
            // s may move to i when i lies cyclically in [h, j).
            const bool movable = (i <= j) ? (h <= i || h > j) : (h <= i && h > j);
            if (movable) {
                slots_[i] = std::move(s);
                i = j;
            }
        }
        slots_[i].key = Traits::free_key();
        slots_[i].value = V{};
        --size_;
        return true;
    }

    void clear() noexcept {
        for (Slot& s : slots_) {
            s.key = Traits::free_key();
            s.value = V{};
        }
        size_ = 0;
    }

    // Calls fn(key, value) for every entry, in slot order (not a stable order).
    template <class F>
    void for_each(F&& fn) const {
        for (const Slot& s : slots_)
            if (!Traits::is_free(s.key)) fn(s.key, s.value);
    }

  private:
    struct Slot {
        K key = Traits::free_key();
        [[no_unique_address]] V value{};
    };

    static std::size_t capacity_for(std::size_t n) noexcept {
        return std::max<std::size_t>(Traits::kMinCapacity, n + n / 7 + 1);
    }

    template <class Q>
    static bool equal(const K& stored, const Q& key) noexcept {
        if constexpr (std::is_same_v<Q, K>) {
            return stored == key;
        } else {
            return Traits::equal(stored, key);
        }
    }
    // The traits may place a home up to kMinCapacity - 1 past the end (a
    // home spread over a run of slots); it wraps once.
    template <class Q>
    std::size_t home(const Q& key) const noexcept {
        const std::size_t h = Traits::home(key, slots_.size());
        return h >= slots_.size() ? h - slots_.size() : h;
    }
    std::size_t next(std::size_t i) const noexcept { return i + 1 == slots_.size() ? 0 : i + 1; }

    void rehash(std::size_t capacity) {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.resize(capacity);
        size_ = 0;
        for (Slot& s : old)
            if (!Traits::is_free(s.key)) {
                for (std::size_t i = home(s.key);; i = next(i)) {
                    if (Traits::is_free(slots_[i].key)) {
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

}  // namespace calvix
