// functions/name_index.h — NameIndex, the hash index from an upper-case
// function name to its catalogue position.
//
// Open addressing over a power-of-two table kept at most half full. Lookups
// fold ASCII a–z to upper case as they hash and compare, so a caller never
// copies the name. Names are views of static catalogue texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace calvix::functions {

class NameIndex {
public:
    NameIndex() = default;
    // Room for `count` names without growing.
    explicit NameIndex(std::size_t count);

    // Adds name → position unless the name is present; false when it was
    // (the first position given for a name keeps it).
    bool insert(std::string_view upper_name, std::uint32_t position);

    // The position of the name, ASCII letter case ignored.
    std::optional<std::uint32_t> find(std::string_view name) const noexcept;

    std::size_t size() const noexcept { return count_; }

private:
    struct Slot {
        std::string_view name;  // empty: free
        std::uint64_t hash = 0;
        std::uint32_t position = 0;
    };

    void grow();

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace calvix::functions
