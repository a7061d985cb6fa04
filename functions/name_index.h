// functions/name_index.h — NameIndex, the hash index from an upper-case
// function name to its catalogue position.
//
// Every name is the evaluator's first question about a call, so lookups are
// built to take no data-dependent branches on the common path: a name's
// first 32 bytes are loaded as four words, folded to upper case eight bytes
// at a time (ASCII letters only), hashed and compared word by word. The table
// (the project's flat table) is kept at most half full, so a probe is
// short. Names longer than 32 bytes also compare their remaining bytes. Names are views of
// static catalogue texts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/flat_table.h"

namespace calvix::functions {

class NameIndex {
public:
    NameIndex() = default;
    // Room for `count` names without growing.
    explicit NameIndex(std::size_t count);

    // Adds name → position unless the name is present; false when it was
    // (the first position given for a name keeps it) or the name is empty.
    bool insert(std::string_view upper_name, std::uint32_t position);

    // The position of the name, ASCII letter case ignored.
    std::optional<std::uint32_t> find(std::string_view name) const noexcept;

    std::size_t size() const noexcept { return table_.size(); }

private:
    static constexpr std::size_t kKeyWords = 4;
    using Words = std::array<std::uint64_t, kKeyWords>;

    // A stored name: its first 32 bytes as upper-case words, zero padded, and
    // the whole upper-case name (empty in a free slot).
    struct Key {
        Words words{};
        std::string_view name;
        friend bool operator==(const Key& a, const Key& b) noexcept { return a.words == b.words && a.name == b.name; }
    };
    // A name looked up, in any case, with its words and hash computed once.
    struct Query {
        Words words;
        std::string_view name;
        std::uint64_t hash;
    };
    struct Slots {
        static constexpr std::size_t kMinCapacity = 16;
        static Key free_key() noexcept { return Key{}; }
        static bool is_free(const Key& key) noexcept { return key.name.empty(); }
        static std::size_t home(const Key& key, std::size_t capacity) noexcept;
        static std::size_t home(const Query& query, std::size_t capacity) noexcept;
        static bool equal(const Key& key, const Query& query) noexcept;
    };

    static Query query(std::string_view name) noexcept;

    FlatTable<Key, std::uint32_t, Slots> table_;
};

}  // namespace calvix::functions
