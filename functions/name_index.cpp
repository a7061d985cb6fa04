// functions/name_index.cpp — the open-addressing name index.
#include "functions/name_index.h"

#include <bit>

namespace calvix::functions {

namespace {

constexpr char ascii_upper(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// FNV-1a over the upper-cased bytes.
std::uint64_t upper_hash(std::string_view name) noexcept {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(ascii_upper(c));
        h *= 1099511628211ull;
    }
    return h;
}

bool equals_upper(std::string_view name, std::string_view upper) noexcept {
    if (name.size() != upper.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (ascii_upper(name[i]) != upper[i]) return false;
    }
    return true;
}

}  // namespace

NameIndex::NameIndex(std::size_t count) : slots_(std::bit_ceil(count * 2 + 2)) {}

bool NameIndex::insert(std::string_view upper_name, std::uint32_t position) {
    if (upper_name.empty()) return false;  // an empty name marks a free slot
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::uint64_t h = upper_hash(upper_name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.name.empty()) {
            slot = Slot{upper_name, h, position};
            ++count_;
            return true;
        }
        if (slot.hash == h && slot.name == upper_name) return false;
    }
}

std::optional<std::uint32_t> NameIndex::find(std::string_view name) const noexcept {
    if (slots_.empty() || name.empty()) return std::nullopt;
    const std::uint64_t h = upper_hash(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.name.empty()) return std::nullopt;
        if (slot.hash == h && equals_upper(name, slot.name)) return slot.position;
    }
}

void NameIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    count_ = 0;
    for (const Slot& slot : old) {
        if (!slot.name.empty()) insert(slot.name, slot.position);
    }
}

}  // namespace calvix::functions
