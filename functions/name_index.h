// functions/name_index.h — NameIndex, the hash index from an upper-case
// function name to its catalogue position.
//
// Every name is the evaluator's first question about a call, so lookups are
// built to take no data-dependent branches on the common path: a name's
// first 32 bytes are loaded as four words, folded to upper case eight bytes
// at a time (ASCII letters only), hashed and compared word by word. The probe
// table (the project's flat table) is kept at most half full; it holds only
// small slots pointing into the list of keys. Names longer than 32 bytes
// also compare their remaining bytes. Names are views of static catalogue
// texts.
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

    std::size_t size() const noexcept { return keys_.size(); }

  private:
    static constexpr std::size_t kKeyWords = 4;
    using Words = std::array<std::uint64_t, kKeyWords>;

    struct Key {
        Words words;            // the first 32 bytes, upper case, zero padded
        std::string_view name;  // the whole name, upper case
        std::uint32_t position;
    };
    // The table holds small slots pointing into the list of keys, so a probe
    // reads eight bytes per slot.
    struct Slot {
        std::uint32_t tag = 0;  // high bits of the hash
        std::uint32_t key = 0;  // index into keys_ plus one; 0: free
        friend bool operator==(const Slot&, const Slot&) = default;
    };
    // A name looked up, in any case, with its words and hash computed once.
    struct Query {
        Words words;
        std::string_view name;
        std::uint32_t tag;
        const Key* keys;
    };
    struct Slots {
        static constexpr std::size_t kMinCapacity = 16;
        static Slot free_key() noexcept { return Slot{}; }
        static bool is_free(const Slot& slot) noexcept { return slot.key == 0; }
        static std::size_t home(const Slot& slot, std::size_t capacity) noexcept {
            return scale(slot.tag, capacity);
        }
        static std::size_t home(const Query& query, std::size_t capacity) noexcept {
            return scale(query.tag, capacity);
        }
        static bool equal(const Slot& slot, const Query& query) noexcept;
        // The capacity is always a power of two (sized and grown by
        // doubling), so the low bits of the tag pick the home.
        static std::size_t scale(std::uint32_t tag, std::size_t capacity) noexcept {
            return tag & (capacity - 1);
        }
    };

    Query query(std::string_view name) const noexcept;

    std::vector<Key> keys_;
    FlatTable<Slot, NoValue, Slots> table_;
};

}  // namespace calvix::functions
