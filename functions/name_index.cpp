// functions/name_index.cpp — the word-wise name index.
#include "functions/name_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace calvix::functions {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Eight bytes at once: every byte a–z loses its 0x20 bit; all other bytes,
// including those of multi-byte characters, stay as they are.
constexpr std::uint64_t upper_word(std::uint64_t w) noexcept {
    const std::uint64_t low7 = w & ~kHighBits;
    const std::uint64_t at_least_a = low7 + (0x80 - 'a') * kOnes;
    const std::uint64_t above_z = low7 + (0x80 - 'z' - 1) * kOnes;
    const std::uint64_t lower = (at_least_a ^ above_z) & ~w & kHighBits;
    return w ^ (lower >> 2);
}

constexpr unsigned char ascii_upper(char c) noexcept {
    const auto u = static_cast<unsigned char>(c);
    return static_cast<unsigned char>(u >= 'a' && u <= 'z' ? u - 32 : u);
}

}  // namespace

namespace {

std::uint64_t load64(const char* p) noexcept {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

std::uint64_t load32(const char* p) noexcept {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// The n bytes at p (n below 8) as the low bytes of a word, read without
// touching memory beyond them: two overlapping 4-byte loads, or three single
// bytes. Overlapping bytes hold the same values, so OR joins them.
std::uint64_t load_short(const char* p, std::size_t n) noexcept {
    if (n >= 4) return load32(p) | (load32(p + n - 4) << (8 * (n - 4)));
    if (n == 0) return 0;
    const auto byte = [p](std::size_t i) {
        return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    };
    return byte(0) | byte(n >> 1) | byte(n - 1);
}

// The first 32 bytes of a name as upper-case words, zero padded. Loads go
// straight to registers: building the words in a byte buffer first would
// stall every wide load on the narrow stores before it.
std::array<std::uint64_t, 4> key_words(std::string_view name) noexcept {
    std::array<std::uint64_t, 4> words{};
    const char* p = name.data();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t start = 8 * i;
        if (start >= name.size()) break;
        const std::size_t n = name.size() - start;
        words[i] = upper_word(n >= 8 ? load64(p + start) : load_short(p + start, n));
    }
    return words;
}

std::uint64_t hash_words(const std::array<std::uint64_t, 4>& w, std::size_t size) noexcept {
    std::uint64_t h = (w[0] * 0x9E3779B97F4A7C15ull) ^ (w[1] * 0xC2B2AE3D27D4EB4Full) ^
                      (w[2] * 0x165667B19E3779F9ull) ^ (w[3] * 0xD6E8FEB86659FD93ull) ^ size;
    h ^= h >> 32;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// Bytes beyond the first 32, compared ignoring ASCII letter case.
bool tail_equal(std::string_view name, std::string_view upper) noexcept {
    for (std::size_t i = 32; i < name.size(); ++i) {
        if (ascii_upper(name[i]) != static_cast<unsigned char>(upper[i])) return false;
    }
    return true;
}

}  // namespace

NameIndex::NameIndex(std::size_t count) {
    keys_.reserve(count);
    table_.reserve_slots(std::bit_ceil(count * 2 + 2));
}

[[gnu::always_inline]] inline NameIndex::Query NameIndex::query(
    std::string_view name) const noexcept {
    const Words words = key_words(name);
    return Query{words, name, static_cast<std::uint32_t>(hash_words(words, name.size()) >> 32),
                 keys_.data()};
}

[[gnu::always_inline]] inline bool NameIndex::Slots::equal(const Slot& slot,
                                                           const Query& query) noexcept {
    if (slot.tag != query.tag) return false;
    const Key& key = query.keys[slot.key - 1];
    const std::uint64_t diff = (key.words[0] ^ query.words[0]) | (key.words[1] ^ query.words[1]) |
                               (key.words[2] ^ query.words[2]) | (key.words[3] ^ query.words[3]) |
                               (key.name.size() ^ query.name.size());
    return diff == 0 && (query.name.size() <= 32 || tail_equal(query.name, key.name));
}

bool NameIndex::insert(std::string_view upper_name, std::uint32_t position) {
    if (upper_name.empty()) return false;
    const Query q = query(upper_name);
    if (table_.contains(q)) return false;
    // At most half full: a miss (a name that is no function) ends soon.
    if ((keys_.size() + 1) * 2 > table_.capacity()) {
        table_.reserve_slots(std::max<std::size_t>(16, table_.capacity() * 2));
    }
    keys_.push_back(Key{q.words, upper_name, position});
    table_.insert(Slot{q.tag, static_cast<std::uint32_t>(keys_.size())});
    return true;
}

std::optional<std::uint32_t> NameIndex::find(std::string_view name) const noexcept {
    if (name.empty()) return std::nullopt;
    const std::size_t slot = table_.slot_of(query(name));
    if (slot == table_.npos) return std::nullopt;
    return keys_[table_.key_at(slot).key - 1].position;
}

}  // namespace calvix::functions
