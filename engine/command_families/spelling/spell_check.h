// engine/command_families/spelling/spell_check.h — the rules of the spelling check: the
// words of a text, which words are checked, which are known, what is
// suggested for the others, and the related words of the thesaurus.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_families/spelling/word_list.h"
#include "engine/limits.h"

namespace calvix::engine {

// Where a word lies in its text, in bytes.
struct WordSpan {
    std::size_t start = 0;
    std::size_t size = 0;
};

// The words of `text`: maximal runs of letters (Unicode Alphabetic) and
// apostrophes, with apostrophes trimmed from both ends (a run of apostrophes
// only gives an empty word). Every other character separates words.
std::vector<WordSpan> spelling_word_spans(std::string_view text);
std::vector<std::string_view> spelling_words(std::string_view text);

// True for a word the check passes over: shorter than 2 characters, all
// capitals, or holding a character outside ASCII.
bool skipped_word(std::string_view word);

// Whether `word` is in the list (lower-cased), in the user dictionary
// (ASCII case folded), or a listed stem with one of the suffixes s, es, ed,
// ing, ly, er, ers, 's (the stem of 3 or more characters, or it with an e),
// or a listed word ending in y written with ies. The suffix rules consult the
// list only.
bool is_known_word(std::string_view word, const WordList& list,
                   const std::vector<std::string>& user_dictionary);

// The listed words one edit (deletion, swap of neighbours, substitution,
// insertion of a-z) from the lower-cased word, in byte order, once each, at
// most 6; with a capital first letter when the word starts with one. None
// for a word of more than 64 characters.
std::vector<std::string> spelling_suggestions(std::string_view word, const WordList& list);

// The listed words sharing the stem of `word` (its first max(3, n - 2)
// characters after full lower-casing), other than the word itself and at
// most 4 bytes longer, in byte order, at most 20. `list` is asked for only
// when the word has 3 bytes or more.
std::vector<std::string> related_words(std::string_view word, const WordList& (*list)());

}  // namespace calvix::engine
