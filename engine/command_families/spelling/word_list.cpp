// engine/command_families/spelling/word_list.cpp — reading the system word list.
#include "engine/command_families/spelling/word_list.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "core/unicode.h"

namespace calvix::engine {

namespace {

// The whole file when it exists, is no larger than the bound and reads
// completely; otherwise nothing.
std::optional<std::string> read_bounded(std::string_view path) {
    // Opening at the end lets tellg give the size without a separate seek, and binary mode keeps
    // that size equal to the bytes read.
    std::ifstream in{std::string(path), std::ios::binary | std::ios::ate};
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast, which would turn it into a
    // huge count. A file of exactly the bound is still read.
    if (size < 0 || static_cast<std::uint64_t>(size) > kWordListBytesMax) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) return std::nullopt;
    return text;
}

std::shared_ptr<const WordList>& replaced_list() {
    static std::shared_ptr<const WordList> list;
    return list;
}

}  // namespace

WordList WordList::from_text(std::string_view text) {
    std::vector<std::string> words;
    std::size_t lines = 0;
    // Every line counts towards the limit, empty ones included: "a\n\nb" uses three lines and
    // gives two words.
    for (std::size_t pos = 0; pos < text.size() && lines < kWordListLinesMax; ++lines) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (line.ends_with('\r')) line.remove_suffix(1);
        pos = end + 1;
        line = trim_white_space(line);
        if (!line.empty()) words.push_back(lowercase_full(line));
    }
    std::ranges::sort(words);
    // unique drops only neighbours, so the sort has to come first. Lower-casing can create the
    // duplicates: "May" and "may" become one entry.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    WordList list;
    std::size_t total = 0;
    for (const std::string& w : words) total += w.size();
    // The block sits behind a pointer so that moving the list leaves the characters where they
    // are; a short string held directly would move with it and leave the views in sorted_
    // dangling.
    list.chars_ = std::make_unique<std::string>();
    list.chars_->reserve(total);
    for (const std::string& w : words) list.chars_->append(w);
    list.sorted_.reserve(words.size());
    std::size_t at = 0;
    for (const std::string& w : words) {
        list.sorted_.emplace_back(list.chars_->data() + at, w.size());
        at += w.size();
    }
    if (list.sorted_.empty()) return list;
    // Doubling keeps at least half the slots empty, which is what ends every probe: 8 words get 16
    // slots, 9 words get 32.
    std::size_t capacity = 16;
    while (capacity < list.sorted_.size() * 2) capacity *= 2;
    list.slots_.resize(capacity);
    for (std::uint32_t i = 0; i < list.sorted_.size(); ++i) {
        const auto h = static_cast<std::uint32_t>(std::hash<std::string_view>{}(list.sorted_[i]));
        std::size_t slot = h & (capacity - 1);
        while (list.slots_[slot].index != kEmptySlot) slot = (slot + 1) & (capacity - 1);
        list.slots_[slot] = Slot{h, i};
    }
    return list;
}

bool WordList::contains(std::string_view word) const noexcept {
    // An empty list has no slots, so the mask below would wrap round and the first probe would
    // read out of bounds.
    if (slots_.empty()) return false;
    const auto h = static_cast<std::uint32_t>(std::hash<std::string_view>{}(word));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = h & mask;; slot = (slot + 1) & mask) {
        const Slot& s = slots_[slot];
        if (s.index == kEmptySlot) return false;
        if (s.hash == h && sorted_[s.index] == word) return true;
    }
}

std::span<const std::string_view> WordList::with_prefix(std::string_view prefix) const {
    // In byte order the words sharing a prefix lie side by side, so "car" in cab, car, card, cat
    // gives car and card. An empty prefix gives the whole list.
    const auto first = std::ranges::lower_bound(sorted_, prefix);
    auto last = first;
    while (last != sorted_.end() && last->starts_with(prefix)) ++last;
    return {first, last};
}

WordList load_word_list(std::span<const std::string_view> paths) {
    for (const std::string_view path : paths) {
        std::optional<std::string> text = read_bounded(path);
        if (text && is_well_formed_utf8(*text)) return WordList::from_text(*text);
    }
    return WordList();
}

const WordList& system_word_list() {
    // Tested on each call and before the static below, so the system files are not read while a
    // replacement is in place.
    if (const auto& replaced = replaced_list()) return *replaced;
    // Built once, under the guard of a function-local static.
    static const WordList system = load_word_list(kWordListFiles);
    return system;
}

void replace_word_list_for_tests(std::shared_ptr<const WordList> list) {
    replaced_list() = std::move(list);
}

}  // namespace calvix::engine
