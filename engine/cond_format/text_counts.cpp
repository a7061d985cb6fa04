// engine/cond_format/text_counts.cpp — the flat text tally.
#include "engine/cond_format/text_counts.h"

#include <functional>

namespace calvix::engine {

namespace {

// Tallies texts in an open-addressed table: slots_ holds a hash tag and an index into entries_,
// which holds the texts and counts. add and count share one linear probe, find_slot, which needs a
// non-empty table with a free slot to stop at; add keeps that true by growing first.
std::uint64_t hash_of(std::string_view text) noexcept {
    return std::hash<std::string_view>{}(text);
}
std::uint32_t tag_of(std::uint64_t hash) noexcept {
    return static_cast<std::uint32_t>(hash >> 32);
}

}  // namespace

std::size_t TextCounts::find_slot(std::string_view text, std::uint64_t hash) const noexcept {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = tag_of(hash) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.entry == 0) return i;
        if (s.tag == tag_of(hash) && entries_[s.entry - 1].text == text) return i;
    }
}

void TextCounts::reserve(std::size_t texts) {
    // Doubles until half the slots suffice: 100 texts need 200 slots, so 64 grows to 256.
    std::size_t slots = 64;
    while (slots < texts * 2) slots *= 2;
    if (slots > slots_.size()) rehash(slots);
    entries_.reserve(texts);
}

void TextCounts::rehash(std::size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slots, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.entry == 0) continue;
        // The home slot comes from the tag: the hash is not kept.
        std::size_t i = s.tag & mask;
        while (slots_[i].entry != 0) i = (i + 1) & mask;
        // Entries stay where they are, so the index remains valid, and no texts are compared
        // because each used slot stands for a different one.
        slots_[i] = s;
    }
}

void TextCounts::add(std::string_view text, std::uint64_t cells) {
    // Must run before the slot reference is taken, since rehash replaces the array. With 64 slots
    // the 32nd text still fits and the next call doubles them.
    if ((entries_.size() + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 64 : slots_.size() * 2);
    const std::uint64_t hash = hash_of(text);
    Slot& slot = slots_[find_slot(text, hash)];
    if (slot.entry == 0) {
        entries_.push_back(Entry{std::string(text), 0});
        slot = Slot{tag_of(hash), static_cast<std::uint32_t>(entries_.size())};
    }
    entries_[slot.entry - 1].count += cells;
}

std::uint64_t TextCounts::count(std::string_view text) const noexcept {
    if (slots_.empty()) return 0;
    const Slot& slot = slots_[find_slot(text, hash_of(text))];
    return slot.entry == 0 ? 0 : entries_[slot.entry - 1].count;
}

}  // namespace calvix::engine
