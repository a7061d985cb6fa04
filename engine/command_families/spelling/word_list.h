// engine/command_families/spelling/word_list.h — WordList: the one dictionary the spelling
// check and the thesaurus share, a set of lower-case words read from the
// operating system's plain word list.
//
// The words live in one block of characters; a flat hash table of (hash,
// position) slots answers "is this a word" with one probe and, on a
// matching hash, one comparison, and the same words in byte order answer
// prefix questions with a binary search. The process loads the system list once, on
// first use, and keeps it; tests put a small list of their own in its place
// through the seam below instead of depending on what the machine has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/limits.h"

namespace calvix::engine {

// The files tried, in order; the first that reads whole as UTF-8 is used.
inline constexpr std::string_view kWordListFiles[] = {
    "/usr/share/dict/words",
    "/usr/share/dict/american-english",
    "/usr/share/dict/british-english",
};
// Lines read from a word list at most; later ones are ignored.
// A word-list file larger than this is not read at all: two million lines of
// ordinary words fit in far less, and the bound keeps a stray huge file from
// taking the memory.

class WordList {
  public:
    WordList() = default;
    // The words of `text`, one a line ("\r\n" or "\n"), each trimmed of white
    // space and lower-cased (full Unicode lower-casing); empty lines and the
    // lines past kWordListLinesMax are left out.
    static WordList from_text(std::string_view text);

    bool empty() const noexcept { return sorted_.empty(); }
    std::size_t size() const noexcept { return sorted_.size(); }
    bool contains(std::string_view word) const noexcept;
    // Every word, once, in ascending byte order.
    std::span<const std::string_view> sorted() const noexcept { return sorted_; }
    // The words that begin with `prefix`, in byte order.
    std::span<const std::string_view> with_prefix(std::string_view prefix) const;

  private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index = kEmptySlot;  // into sorted_
    };
    static constexpr std::uint32_t kEmptySlot = 0xFFFFFFFF;

    std::unique_ptr<std::string> chars_;
    std::vector<std::string_view> sorted_;
    // Open addressing with linear probing; a power of two at least twice the
    // words, so probes stay short.
    std::vector<Slot> slots_;
};

// The word list of the first of `paths` that can be read whole (at most
// kWordListBytesMax bytes) as UTF-8; empty when none can. Never fails.
WordList load_word_list(std::span<const std::string_view> paths);

// The list the commands use: the system list of kWordListFiles, loaded on the
// first call and kept, unless a test put another in its place.
const WordList& system_word_list();

// Test seam: `list` answers system_word_list from now on; null goes back to
// the system's own list.
void replace_word_list_for_tests(std::shared_ptr<const WordList> list);

}  // namespace calvix::engine
