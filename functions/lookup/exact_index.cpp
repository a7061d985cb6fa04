// functions/lookup/exact_index.cpp — building an ExactIndex and searching
// through it.
#include "functions/lookup/exact_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "core/unicode.h"
#include "functions/criteria/wildcard.h"
#include "functions/shared_indexes.h"

namespace calvix::functions {

namespace {

// Mixes one 64-bit word into a running hash.
constexpr std::uint64_t mix(std::uint64_t h, std::uint64_t word) noexcept {
    h ^= word + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

std::uint64_t hash_bytes(std::uint64_t h, std::string_view bytes) noexcept {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = mix(h, word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    return mix(h, tail ^ (std::uint64_t{bytes.size()} << 56));
}

// The hash of a value's key under lookup equality (values equal under it
// hash alike); none for values that equal nothing (NaN, arrays). A text
// hashes as its full lowercase form, built only when it is not ASCII.
std::optional<std::uint64_t> key_hash(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Number: {
            double x = v.as_number();
            if (std::isnan(x)) return std::nullopt;
            if (x == 0) x = 0.0;
            return mix(1, std::bit_cast<std::uint64_t>(x));
        }
        case ValueKind::Text: {
            // The lowercase bytes go in as hash_bytes takes them, folded a
            // word at a time while they are ASCII; a text holding any other
            // byte hashes its full lowercase form.
            const std::string_view text = v.as_text();
            constexpr std::uint64_t kHigh = 0x8080808080808080ull;
            std::uint64_t h = 2;
            std::size_t i = 0;
            for (; i + 8 <= text.size(); i += 8) {
                std::uint64_t word;
                std::memcpy(&word, text.data() + i, 8);
                if (word & kHigh) return hash_bytes(2, lowercase_full(text));
                h = mix(h, ascii_lowercase_word(word));
            }
            std::uint64_t tail = 0;
            std::memcpy(&tail, text.data() + i, text.size() - i);
            if (tail & kHigh) return hash_bytes(2, lowercase_full(text));
            return mix(h, ascii_lowercase_word(tail) ^ (std::uint64_t{text.size()} << 56));
        }
        case ValueKind::Bool:
            return mix(3, v.as_bool() ? 1 : 0);
        case ValueKind::Error:
            return mix(4, static_cast<std::uint64_t>(v.as_error()));
        case ValueKind::Empty:
            return mix(5, 0);
        case ValueKind::Array:
            break;
    }
    return std::nullopt;
}

}  // namespace

ExactIndex::ExactIndex(const Array& array, bool by_column, std::size_t line)
    : array_(&array), by_column_(by_column), line_(line) {
    build(by_column ? array.rows : array.cols);
}

ExactIndex::ExactIndex(std::vector<const Value*> cells) : cells_(std::move(cells)) {
    build(cells_.size());
}

void ExactIndex::build(std::size_t n) {
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    slots_.resize(size);
    const std::size_t mask = size - 1;
    // The hashes first, in one sequential pass; then the slots, each asked
    // for a few insertions ahead, since a table of a large range lies far
    // outside the cache and every insertion would wait for its slot.
    constexpr std::uint64_t kNoHash = 0;
    std::vector<std::uint64_t> hashes(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<std::uint64_t> hash = key_hash(candidate(i));
        hashes[i] = hash ? (*hash | 1) : kNoHash;  // odd: never kNoHash
    }
    // While inserting, `list` counts a slot's positions from the third on
    // (kOnce and kTwice before); `hashes` then keeps the slot of each
    // position (kNoSlot for none), for listing the repeated ones.
    constexpr std::uint64_t kNoSlot = UINT64_MAX;
    constexpr std::size_t kAhead = 8;
    std::vector<std::size_t> repeated;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(&slots_[hashes[i + kAhead] & mask], 1);
        const std::uint64_t hash = hashes[i];
        hashes[i] = kNoSlot;
        if (hash == kNoHash) continue;
        const auto at = static_cast<std::uint32_t>(i);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            Slot& slot = slots_[s];
            if (slot.first == kNoPosition) {
                slot = Slot{tag, at, at, kOnce};
                hashes[i] = s;
                break;
            }
            if (slot.tag == tag &&
                lookup_values_equal(candidate(slot.first), candidate(i), false)) {
                slot.last = at;
                if (slot.list == kOnce) {
                    slot.list = kTwice;
                } else if (slot.list == kTwice) {
                    slot.list = 3;
                    repeated.push_back(s);
                } else {
                    ++slot.list;
                }
                hashes[i] = s;
                break;
            }
        }
    }
    if (repeated.empty()) return;
    for (const std::size_t s : repeated) {
        // The count goes first; while filling, the number listed so far.
        Slot& slot = slots_[s];
        const std::uint32_t count = slot.list;
        slot.list = static_cast<std::uint32_t>(more_.size());
        more_.resize(more_.size() + 1 + count, 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (hashes[i] == kNoSlot) continue;
        const Slot& slot = slots_[hashes[i]];
        if (slot.list >= kTwice) continue;
        std::uint32_t& listed = more_[slot.list];
        more_[slot.list + 1 + listed++] = static_cast<std::uint32_t>(i);
    }
}

const Value& ExactIndex::candidate(std::size_t i) const noexcept {
    if (array_ == nullptr) return *cells_[i];
    return by_column_ ? array_->at(i, line_) : array_->at(line_, i);
}

const ExactIndex::Slot* ExactIndex::slot_of(const Value& value) const {
    const std::optional<std::uint64_t> key = key_hash(value);
    if (!key) return nullptr;
    const std::uint64_t hash = *key | 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const Slot& slot = slots_[s];
        if (slot.first == kNoPosition) return nullptr;
        if (slot.tag == tag && lookup_values_equal(candidate(slot.first), value, false))
            return &slot;
    }
}

std::optional<std::size_t> ExactIndex::find_between(const Value& value, bool backward,
                                                    std::size_t from, std::size_t to) const {
    const Slot* slot = slot_of(value);
    if (slot == nullptr || slot->first > to || slot->last < from) return std::nullopt;
    // Here first <= to and last >= from: a value held at one or two
    // positions needs nothing more; a repeated one is searched in its list.
    if (!backward && slot->first >= from) return slot->first;
    if (backward && slot->last <= to) return slot->last;
    std::size_t at = 0;
    if (slot->list >= kTwice) {
        at = backward ? slot->first : slot->last;
    } else {
        const std::uint32_t* begin = more_.data() + slot->list + 1;
        const std::uint32_t* end = begin + more_[slot->list];
        if (backward) {
            at = *(std::upper_bound(begin, end, to,
                                    [](std::size_t x, std::uint32_t p) { return x < p; }) -
                   1);
        } else {
            at = *std::lower_bound(begin, end, from,
                                   [](std::uint32_t p, std::size_t x) { return p < x; });
        }
    }
    if (at < from || at > to) return std::nullopt;
    return at;
}

std::optional<std::optional<std::size_t>> shared_exact_find(EvalContext* context,
                                                            const Array& array, bool by_column,
                                                            std::size_t line, const Value& value,
                                                            bool backward) {
    if (context == nullptr) return std::nullopt;
    SharedIndexes* shared = context->shared_indexes(array);
    if (shared == nullptr) return std::nullopt;
    const IndexKind kind = by_column ? IndexKind::ExactColumn : IndexKind::ExactRow;
    const ExactIndex& index =
        shared->get<ExactIndex>(kind, line, [&] { return ExactIndex(array, by_column, line); });
    return index.find(value, backward);
}

}  // namespace calvix::functions
