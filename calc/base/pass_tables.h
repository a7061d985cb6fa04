// calc/base/pass_tables.h — the tables of one recalculation pass: CellTable and
// CellSet (cells of any kind, in the project's flat hash table), and the
// tables kept beside the slots of a pass's formula map: SlotFlags, SlotSet
// (pending, in progress, waiting …) and CellMemo (the values of the formula
// cells evaluated in the pass).
//
// Iteration order of a CellTable is the slots' order, which depends on the
// hash: callers that walk a table in an order that matters sort the keys
// first (`sorted_keys`).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/base/formula_map.h"
#include "core/cell_ref.h"
#include "core/flat_table.h"
#include "core/value.h"

namespace calvix::calc {

// Keys of a CellTable: a slot whose sheet is kFreeSheet is free (no real
// sheet index comes near it). Runs of kRun rows of one column hash alike and
// take neighbouring home slots, so walking down a column of formulas (the
// common shape) touches a few cache lines per run instead of one per cell.
struct CellKeySlots {
    static constexpr std::uint64_t kFreeSheet = std::numeric_limits<std::uint64_t>::max();
    static constexpr std::uint32_t kRun = 16;
    // Never below kRun slots, so a home position needs one wrap at most.
    static constexpr std::size_t kMinCapacity = kRun;

    static CellKey free_key() noexcept { return CellKey{kFreeSheet, 0, 0}; }
    static bool is_free(const CellKey& key) noexcept { return key.sheet == kFreeSheet; }
    static std::size_t home(const CellKey& key, std::size_t capacity) noexcept {
        const CellKey run{key.sheet, key.row / kRun, key.col};
        return scale_hash(hash_cell_key(run), capacity) + key.row % kRun;
    }
};

// A flat hash table keyed by cell, for per-pass tables that hold cells of any
// kind (previous values in iteration, cells met by a closure).
template <class V>
class CellTable : public FlatTable<CellKey, V, CellKeySlots> {
  public:
    static constexpr std::uint64_t kFreeSheet = CellKeySlots::kFreeSheet;
    using FlatTable<CellKey, V, CellKeySlots>::FlatTable;

    // The keys in CellKey order.
    std::vector<CellKey> sorted_keys() const {
        std::vector<CellKey> keys;
        keys.reserve(this->size());
        this->for_each([&](const CellKey& k, const V&) { keys.push_back(k); });
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

// A set of cells.
using CellSet = CellTable<NoValue>;

// Nearly every key the per-pass tables hold is a formula cell of the pass, so
// their state lives beside the formula map's slots: one byte of flags per
// slot, shared by all the sets (one cache line serves them all), and one
// Value per slot for the memo. A key outside the formula map goes to a small
// hash table of its own. The formula map must not change while these live.
class SlotFlags {
  public:
    // `bits` may bring storage made ahead: all zero, of any size.
    explicit SlotFlags(const FormulaMap& formulas, std::vector<std::uint8_t>&& bits = {})
        : formulas_(&formulas), bits_(std::move(bits)) {
        bits_.resize(formulas.capacity(), 0);
    }
    const FormulaMap& formulas() const noexcept { return *formulas_; }
    std::uint8_t& at(std::size_t slot) noexcept { return bits_[slot]; }
    std::uint8_t at(std::size_t slot) const noexcept { return bits_[slot]; }
    std::size_t bytes() const noexcept { return bits_.capacity(); }
    // The first slot from `from` on with `bit` set, or the slot count.
    std::size_t next_with(std::size_t from, std::uint8_t bit) const noexcept {
        const std::size_t n = bits_.size();
        const std::uint64_t mask = 0x0101010101010101ull * bit;
        std::size_t i = from;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bits_.data() + i, sizeof word);
            if (word & mask) break;
        }
        for (; i < n; ++i)
            if (bits_[i] & bit) return i;
        return n;
    }

  private:
    const FormulaMap* formulas_;
    std::vector<std::uint8_t> bits_;
};

class CellMemo;

// The flags and memo values of a pass made ahead of it, for up to `room`
// formula slots: a large pass can have them made on another thread while its
// formula cells are found, instead of after.
struct SlotStorage {
    SlotStorage() = default;
    explicit SlotStorage(std::size_t room) : flags(room, 0), values(room) {}
    // Storage whose memo keeps its values where `memo` keeps them (see
    // CellMemo), with flags of its own.
    static SlotStorage sharing_values(CellMemo& memo) {
        SlotStorage storage;
        storage.values_of = &memo;
        return storage;
    }
    std::vector<std::uint8_t> flags;
    std::vector<Value> values;
    CellMemo* values_of = nullptr;
};

// The flag bits of a formula slot.
enum SlotFlag : std::uint8_t {
    kSlotMemo = 1,
    kSlotPending = 2,
    kSlotInProgress = 4,
    kSlotWaiting = 8,
    kSlotProvisional = 16,
    kSlotCycleMember = 32,
    kSlotCircular = 64,
};

// A set of cells kept as one flag bit of the formula slots.
class SlotSet {
  public:
    static constexpr std::size_t npos = FormulaMap::npos;

    SlotSet(SlotFlags& flags, SlotFlag bit) noexcept : flags_(&flags), bit_(bit) {}
    SlotSet(const SlotSet&) = delete;
    SlotSet& operator=(const SlotSet&) = delete;

    std::size_t size() const noexcept { return count_ + extra_.size(); }
    bool empty() const noexcept { return size() == 0; }

    bool contains_slot(std::size_t slot) const noexcept { return (flags_->at(slot) & bit_) != 0; }
    // The first slot in the set from `from` on, or the slot count.
    std::size_t next_slot(std::size_t from) const noexcept { return flags_->next_with(from, bit_); }
    // True when the cell was not in the set.
    bool insert_slot(std::size_t slot) noexcept {
        std::uint8_t& b = flags_->at(slot);
        if (b & bit_) return false;
        b |= bit_;
        ++count_;
        return true;
    }
    bool erase_slot(std::size_t slot) noexcept {
        std::uint8_t& b = flags_->at(slot);
        if (!(b & bit_)) return false;
        b &= static_cast<std::uint8_t>(~bit_);
        --count_;
        return true;
    }
    // Takes a slot known to be in the set out of it, leaving the count to
    // count_removed: threads taking disjoint slots out at once touch only
    // their own slots' flags, and one of them counts afterwards.
    void remove_slot_uncounted(std::size_t slot) noexcept {
        flags_->at(slot) &= static_cast<std::uint8_t>(~bit_);
    }
    void count_removed(std::size_t n) noexcept { count_ -= n; }
    // Puts every formula slot in the set.
    void insert_all_slots() noexcept {
        const std::size_t n = flags_->formulas().capacity();
        for (std::size_t s = 0; s < n; ++s) flags_->at(s) |= bit_;
        count_ = n;
    }

    bool contains(const CellKey& key) const noexcept {
        const std::size_t s = flags_->formulas().slot_of(key);
        return s != npos ? contains_slot(s) : extra_.contains(key);
    }
    // For a key known to have no formula slot.
    bool contains_other(const CellKey& key) const noexcept {
        return !extra_.empty() && extra_.contains(key);
    }
    // True when some key without a formula slot is in the set.
    bool has_others() const noexcept { return !extra_.empty(); }
    bool insert(const CellKey& key) {
        const std::size_t s = flags_->formulas().slot_of(key);
        return s != npos ? insert_slot(s) : extra_.insert(key).second;
    }
    bool erase(const CellKey& key) noexcept {
        const std::size_t s = flags_->formulas().slot_of(key);
        return s != npos ? erase_slot(s) : extra_.erase(key);
    }

    void clear() noexcept {
        if (count_ > 0)
            for (std::size_t s = 0; s < flags_->formulas().capacity(); ++s) erase_slot(s);
        extra_.clear();
    }

    // The keys in CellKey order.
    std::vector<CellKey> sorted_keys() const {
        std::vector<CellKey> keys = extra_.sorted_keys();
        const FormulaMap& f = flags_->formulas();
        if (count_ > 0)
            for (std::size_t s = 0; s < f.capacity(); ++s)
                if (contains_slot(s)) keys.push_back(f.key_at(s));
        std::sort(keys.begin(), keys.end());
        return keys;
    }

  private:
    SlotFlags* flags_;
    SlotFlag bit_;
    std::size_t count_ = 0;
    CellSet extra_;
};

// The finished values of the formula cells evaluated in one pass.
class CellMemo {
  public:
    static constexpr std::size_t npos = FormulaMap::npos;

    // `values` may bring storage made ahead: all Empty, of any size. With
    // `values_of`, the memo keeps its values in that memo's storage (over the
    // same formula map) and has none of its own: a worker of a parallel pass
    // writes the values of its stretch where the pass's memo keeps them, and
    // hands over only their flags. A memo per worker over every slot held
    // (and wrote) sixteen bytes a formula per thread, and the hand-over
    // copied every value once more. Memos that share storage must give
    // values to disjoint slots.
    explicit CellMemo(SlotFlags& flags, std::vector<Value>&& values = {},
                      CellMemo* values_of = nullptr)
        : flags_(&flags) {
        if (values_of) {
            values_ = values_of->values_;
        } else {
            own_ = std::move(values);
            own_.resize(flags.formulas().capacity());
            values_ = own_.data();
        }
    }
    CellMemo(const CellMemo&) = delete;
    CellMemo& operator=(const CellMemo&) = delete;

    std::size_t size() const noexcept { return count_ + extra_.size(); }
    bool empty() const noexcept { return size() == 0; }
    // Bytes the memo takes: a Value and its share of the flag byte per
    // formula slot, and the table of other keys.
    std::size_t bytes() const noexcept {
        return own_.capacity() * sizeof(Value) + flags_->bytes() + extra_.bytes();
    }

    const Value* find_slot(std::size_t slot) const noexcept {
        return (flags_->at(slot) & kSlotMemo) ? &values_[slot] : nullptr;
    }
    void assign_slot(std::size_t slot, Value value) noexcept {
        std::uint8_t& b = flags_->at(slot);
        if (!(b & kSlotMemo)) {
            b |= kSlotMemo;
            ++count_;
        }
        values_[slot] = std::move(value);
    }
    // Takes as the value of a slot without one what a memo sharing this
    // one's storage gave it, leaving the count to count_added: threads
    // taking disjoint slots at once touch only their own slots' flags, and
    // one of them counts afterwards.
    void adopt_slot_uncounted(std::size_t slot) noexcept { flags_->at(slot) |= kSlotMemo; }
    void count_added(std::size_t n) noexcept { count_ += n; }
    bool erase_slot(std::size_t slot) noexcept {
        std::uint8_t& b = flags_->at(slot);
        if (!(b & kSlotMemo)) return false;
        b &= static_cast<std::uint8_t>(~kSlotMemo);
        values_[slot] = Value();
        --count_;
        return true;
    }

    const Value* find(const CellKey& key) const noexcept {
        const std::size_t s = flags_->formulas().slot_of(key);
        return s != npos ? find_slot(s) : extra_.find(key);
    }
    Value* find(const CellKey& key) noexcept {
        return const_cast<Value*>(static_cast<const CellMemo*>(this)->find(key));
    }
    bool contains(const CellKey& key) const noexcept { return find(key) != nullptr; }
    // True when some key without a formula slot has a value.
    bool has_others() const noexcept { return !extra_.empty(); }
    // For a key known to have no formula slot.
    const Value* find_other(const CellKey& key) const noexcept {
        return extra_.empty() ? nullptr : extra_.find(key);
    }
    void insert_or_assign(const CellKey& key, Value value) {
        const std::size_t s = flags_->formulas().slot_of(key);
        if (s != npos) {
            assign_slot(s, std::move(value));
        } else {
            extra_.insert_or_assign(key, std::move(value));
        }
    }
    bool erase(const CellKey& key) noexcept {
        const std::size_t s = flags_->formulas().slot_of(key);
        return s != npos ? erase_slot(s) : extra_.erase(key);
    }

    // Calls fn(key, value) for every entry (not in a stable order).
    template <class F>
    void for_each(F&& fn) const {
        const FormulaMap& f = flags_->formulas();
        if (count_ > 0)
            for (std::size_t s = 0; s < f.capacity(); ++s)
                if (const Value* v = find_slot(s)) fn(f.key_at(s), *v);
        extra_.for_each(fn);
    }

  private:
    SlotFlags* flags_;
    std::vector<Value> own_;   // empty when the values lie in another memo
    Value* values_ = nullptr;  // one per formula slot
    std::size_t count_ = 0;
    CellTable<Value> extra_;
};

}  // namespace calvix::calc
