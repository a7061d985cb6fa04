// engine/pivot/pivot_text_numbers.cpp — numbering a field's texts while the
// cache is read.
#include "engine/pivot/pivot_text_numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <utility>

#include "core/unicode.h"
#include "core/value.h"

namespace calvix::engine {

namespace {

// The table of folded texts grows by doubling until it holds this many;
// past them, the records read so far tell how many texts are to come.
constexpr std::size_t kForeseeFrom = std::size_t{1} << 14;

// The `size` (below 8) bytes at `bytes` as the low bytes of a word, zero
// bytes above them, read with two loads that may overlap (equal bytes at
// equal places): a copy of a length the compiler cannot know calls the
// library, and a loop over the bytes costs as much.
std::uint64_t tail_word(const char* bytes, std::size_t size) noexcept {
    const auto byte = [&](std::size_t i) {
        return std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    };
    if (size >= 4) {
        std::uint32_t low, high;
        std::memcpy(&low, bytes, 4);
        std::memcpy(&high, bytes + size - 4, 4);
        if constexpr (std::endian::native == std::endian::little)
            return std::uint64_t{low} | (std::uint64_t{high} << (8 * (size - 4)));
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < size; ++i) word |= byte(i);
        return word;
    }
    if (size == 0) return 0;
    return byte(0) | byte(size / 2) | byte(size - 1);
}

// Writes the low `size` (1 to 7) bytes of `word` at `out`, the inverse of
// tail_word.
void put_tail_word(char* out, std::uint64_t word, std::size_t size) noexcept {
    if (size >= 4 && std::endian::native == std::endian::little) {
        const auto low = static_cast<std::uint32_t>(word);
        const auto high = static_cast<std::uint32_t>(word >> (8 * (size - 4)));
        std::memcpy(out, &low, 4);
        std::memcpy(out + size - 4, &high, 4);
        return;
    }
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
}

// The hash of a folded text, eight bytes at a time (the last word padded
// with zero bytes, the length mixed in first): a few instructions for the
// short texts of a field, where a general byte hash spent many times that.
std::uint64_t folded_hash(std::string_view folded) noexcept {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = (folded.size() + 1) * kOdd;
    const auto mix = [&](std::uint64_t word) {
        h = (h ^ word) * kOdd;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= folded.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, folded.data() + i, 8);
        mix(word);
    }
    if (i < folded.size()) mix(tail_word(folded.data() + i, folded.size() - i));
    // The low bits place a slot and the low half is kept as its tag: every
    // bit of the words reaches both.
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
}

// `text` folded into `out` (its full lowercase form). An ASCII text, the
// common case, folds eight bytes at a time into the storage `out` already
// has; any other goes through the full mapping.
void fold_text(std::string_view text, std::string& out) {
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    out.resize(text.size());
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & kHigh) {
            out = lowercase_full(text);
            return;
        }
        word = ascii_lowercase_word(word);
        std::memcpy(out.data() + i, &word, 8);
    }
    if (i < text.size()) {
        std::uint64_t word = tail_word(text.data() + i, text.size() - i);
        if (word & kHigh) {
            out = lowercase_full(text);
            return;
        }
        put_tail_word(out.data() + i, ascii_lowercase_word(word), text.size() - i);
    }
}

// A key's first eight bytes read as one big-endian number, a short key
// padded with zero bytes: keys whose prefixes differ sort as their prefixes
// do (a padding byte sorts below any byte a longer key has there, or equals
// a zero byte, and then the prefixes agree there).
struct KeyPrefix {
    std::uint64_t prefix = 0;
    std::uint32_t number = 0;
};

std::uint64_t key_prefix(std::string_view key) noexcept {
    // One load of the bytes there are, zero bytes past them, read as a
    // big-endian number.
    std::uint64_t word = 0;
    std::memcpy(&word, key.data(), std::min<std::size_t>(key.size(), 8));
    if constexpr (std::endian::native == std::endian::little) word = std::byteswap(word);
    return word;
}

// Sorts by prefix, a byte at a time from the lowest (a field of a million
// texts sorts in a few passes over them instead of twenty comparisons
// each); a byte all prefixes share costs no pass.
void sort_by_prefix(std::vector<KeyPrefix>& entries) {
    std::array<std::array<std::size_t, 256>, 8> counts{};
    for (const KeyPrefix& e : entries)
        for (unsigned b = 0; b < 8; ++b) ++counts[b][(e.prefix >> (8 * b)) & 0xFF];
    std::vector<KeyPrefix> moved(entries.size());
    for (unsigned b = 0; b < 8; ++b) {
        std::array<std::size_t, 256>& count = counts[b];
        if (std::ranges::find(count, entries.size()) != count.end()) continue;
        std::size_t at = 0;
        for (std::size_t& c : count) at += std::exchange(c, at);
        for (const KeyPrefix& e : entries) moved[count[(e.prefix >> (8 * b)) & 0xFF]++] = e;
        entries.swap(moved);
    }
}

}  // namespace

std::size_t PivotTextNumbers::heap_bytes() const noexcept {
    return (numbers.capacity() + ranks.capacity()) * sizeof(std::uint32_t) + keys.capacity() +
           key_ends.capacity() * sizeof(std::size_t);
}

void PivotTextNumbering::add_text(std::string_view text, std::size_t record,
                                  std::size_t expected_records) {
    if (given_up_) return;
    if (out_.numbers.empty()) {
        // The field's first text: every record before it held something else.
        out_.numbers.reserve(std::max(expected_records, record + 1));
        out_.numbers.assign(record, PivotTextNumbers::kNotText);
        expected_records_ = expected_records;
    }
    // Storages lie a few slots' worth apart: the address is mixed, not cut.
    const std::uint64_t mixed =
        (std::uint64_t{std::bit_cast<std::uintptr_t>(text.data())} >> 4) * 0x9E3779B97F4A7C15ull;
    const std::size_t slot = mixed >> (64 - kRecentBits);
    if (recent_[slot].data == text.data()) {
        out_.numbers.push_back(recent_[slot].number);
        return;
    }
    // Written when the batch is numbered.
    out_.numbers.push_back(PivotTextNumbers::kNotText);
    Waiting& w = waiting_[waiting_count_++];
    fold_text(text, w.folded);
    w.hash = folded_hash(w.folded);
    w.record = record;
    w.data = text.data();
    w.recent = slot;
    by_folded_.prefetch(w.hash);
    if (waiting_count_ == kBatch) number_waiting();
}

void PivotTextNumbering::number_waiting() {
    for (std::size_t i = 0; i < waiting_count_; ++i) {
        const Waiting& w = waiting_[i];
        std::uint32_t n = by_folded_.find(w.folded, w.hash,
                                          [&](std::uint32_t k) { return out_.key(k).substr(1); });
        if (n == TextPositions::kNone) {
            n = static_cast<std::uint32_t>(out_.key_ends.size());
            if (n >= most_texts_) {
                give_up();
                return;
            }
            if (n >= by_folded_.room() && n >= kForeseeFrom) foresee(w.record);
            out_.keys.push_back('t');
            out_.keys.insert(out_.keys.end(), w.folded.begin(), w.folded.end());
            out_.key_ends.push_back(out_.keys.size());
            by_folded_.add(w.hash, n);
        }
        out_.numbers[w.record] = n;
        recent_[w.recent] = {w.data, n};
    }
    waiting_count_ = 0;
}

void PivotTextNumbering::foresee(std::size_t record) {
    // The texts so far over the records so far, carried to the records
    // expected; a field whose texts come to repeat later only holds a
    // table larger than it needed, at most two slots a record.
    const std::size_t texts = out_.key_ends.size();
    const std::size_t seen = record + 1;
    if (expected_records_ <= seen) return;
    const std::size_t coming = static_cast<std::size_t>(
        static_cast<double>(texts) *
        (static_cast<double>(expected_records_) / static_cast<double>(seen)));
    const std::size_t total = std::min(coming, expected_records_);
    if (total <= by_folded_.room()) return;
    by_folded_.reserve(total);
    out_.keys.reserve(out_.keys.size() / texts * total);
    out_.key_ends.reserve(total);
}

void PivotTextNumbering::give_up() {
    given_up_ = true;
    waiting_count_ = 0;
    out_ = PivotTextNumbers();
    by_folded_ = TextPositions();
    recent_ = {};
}

PivotTextNumbers PivotTextNumbering::finish() {
    number_waiting();
    if (given_up_) return {};
    // Records skipped as empty leave room the cache would hold for nothing.
    if (out_.numbers.capacity() > out_.numbers.size()) out_.numbers.shrink_to_fit();
    out_.keys.shrink_to_fit();
    out_.key_ends.shrink_to_fit();
    std::vector<KeyPrefix> order(out_.count());
    for (std::uint32_t n = 0; n < order.size(); ++n) order[n] = {key_prefix(out_.key(n)), n};
    sort_by_prefix(order);
    // Keys agreeing in their first eight bytes are told apart whole.
    for (std::size_t i = 0; i < order.size();) {
        std::size_t end = i + 1;
        while (end < order.size() && order[end].prefix == order[i].prefix) ++end;
        if (end - i > 1)
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(i),
                      order.begin() + static_cast<std::ptrdiff_t>(end),
                      [&](const KeyPrefix& a, const KeyPrefix& b) {
                          return out_.key(a.number) < out_.key(b.number);
                      });
        i = end;
    }
    out_.ranks.resize(order.size());
    for (std::uint32_t r = 0; r < order.size(); ++r) out_.ranks[order[r].number] = r;
    return std::move(out_);
}

}  // namespace calvix::engine
