// functions/lookup/exact_index.cpp — building an ExactIndex and searching
// through it.
#include "functions/lookup/exact_index.h"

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
            const std::string_view text = v.as_text();
            if (!is_ascii(text)) return hash_bytes(2, lowercase_full(text));
            char small[64];
            std::string large;
            char* out = small;
            if (text.size() > sizeof small) {
                large.resize(text.size());
                out = large.data();
            }
            for (std::size_t i = 0; i < text.size(); ++i) {
                const char c = text[i];
                out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
            }
            return hash_bytes(2, std::string_view(out, text.size()));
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
    const std::size_t n = by_column ? array.rows : array.cols;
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
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(&slots_[hashes[i + kAhead] & mask], 1);
        const std::uint64_t hash = hashes[i];
        if (hash == kNoHash) continue;
        const auto at = static_cast<std::uint32_t>(i);
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            Slot& slot = slots_[s];
            if (slot.first == kNoPosition) {
                slot = Slot{hash, at, at};
                break;
            }
            if (slot.hash == hash &&
                lookup_values_equal(candidate(slot.first), candidate(i), false)) {
                slot.last = at;
                break;
            }
        }
    }
}

const Value& ExactIndex::candidate(std::size_t i) const noexcept {
    return by_column_ ? array_->at(i, line_) : array_->at(line_, i);
}

std::optional<std::size_t> ExactIndex::find(const Value& value, bool backward) const {
    const std::optional<std::uint64_t> key = key_hash(value);
    if (!key) return std::nullopt;
    const std::uint64_t hash = *key | 1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const Slot& slot = slots_[s];
        if (slot.first == kNoPosition) return std::nullopt;
        if (slot.hash == hash && lookup_values_equal(candidate(slot.first), value, false))
            return backward ? slot.last : slot.first;
    }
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
