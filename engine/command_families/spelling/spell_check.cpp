// engine/command_families/spelling/spell_check.cpp — words, known words, suggestions and
// related words.
#include "engine/command_families/spelling/spell_check.h"

#include <algorithm>

#include "core/name_compare.h"
#include "core/unicode.h"

namespace calvix::engine {

namespace {

// The order does not change the answer, because one matching stem is enough. "boxes" fails as
// "boxe" under "s" and then succeeds as "box" under "es".
constexpr std::string_view kSuffixes[] = {"s", "es", "ed", "ing", "ly", "er", "ers", "'s"};
constexpr std::size_t kStemMin = 3;
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";

std::string lower_ascii(std::string_view word) {
    std::string w(word);
    for (char& c : w)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return w;
}

// Expects `w` in lower case, as the suffixes are. Each suffix is cut off and the rest looked up as
// it is and again with an "e" added, so "making" is known through "mak" and then "make".
bool stem_known(std::string_view w, const WordList& list) {
    for (const std::string_view suffix : kSuffixes) {
        // The suffix test has to come first: it ensures that `w` is at least as long as the
        // suffix, so the unsigned subtraction cannot wrap.
        if (!w.ends_with(suffix) || w.size() - suffix.size() < kStemMin) continue;
        std::string stem(w.substr(0, w.size() - suffix.size()));
        if (list.contains(stem)) return true;
        stem += 'e';
        if (list.contains(stem)) return true;
    }
    // Plurals and verb forms in "ies" go back to "y", as in "flies" to "fly". The minimum stem
    // length is not applied here, since "fl" has only two letters.
    if (w.size() >= 3 && w.ends_with("ies")) {
        std::string stem(w.substr(0, w.size() - 3));
        stem += 'y';
        if (list.contains(stem)) return true;
    }
    return false;
}

// The byte length of the first `n` characters of `text` (all of it when it
// has fewer).
std::size_t prefix_bytes(std::string_view text, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < text.size(); ++i) (void)next_code_point(text, pos);
    return pos;
}

}  // namespace

// A word is a run of alphabetic characters and ASCII apostrophes, and anything else, digits
// included, ends it. Starts and sizes are byte offsets into `text`. For `'don't'` the run covers
// bytes 0 to 7 and trimming the outer quotes leaves start 1, size 5, with the inner apostrophe
// kept.
std::vector<WordSpan> spelling_word_spans(std::string_view text) {
    std::vector<WordSpan> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(text, pos);
        if (cp != U'\'' && !is_alphabetic(cp)) continue;
        std::size_t end = pos;
        while (end < text.size()) {
            // Reads ahead on a copy of the position, so the character that ends the word is not
            // counted into it.
            std::size_t next = end;
            const char32_t c = next_code_point(text, next);
            if (c != U'\'' && !is_alphabetic(c)) break;
            end = next;
        }
        pos = end;
        std::size_t a = start;
        std::size_t b = end;
        while (a < b && text[a] == '\'') ++a;
        while (b > a && text[b - 1] == '\'') --b;
        // A run made only of apostrophes is trimmed down to a span of size 0, so callers must be
        // ready for empty words.
        out.push_back(WordSpan{a, b - a});
    }
    return out;
}

// The views point into `text`, which must outlive them.
std::vector<std::string_view> spelling_words(std::string_view text) {
    std::vector<std::string_view> out;
    for (const WordSpan& s : spelling_word_spans(text)) out.push_back(text.substr(s.start, s.size));
    return out;
}

// Skips words of fewer than two characters, words all in capitals such as "NASA", and words with a
// non-ASCII character. "NASA's" is not skipped, because the apostrophe and the "s" fail the
// capitals test.
bool skipped_word(std::string_view word) {
    if (count_lead_bytes_up_to(word, 2) < 2) return true;
    if (std::ranges::all_of(word, [](char c) { return c >= 'A' && c <= 'Z'; })) return true;
    return !is_ascii(word);
}

// The user dictionary is matched on whole words, ignoring ASCII case; suffixes are stripped only
// for lookups in `list`. A user entry "foo" therefore does not make "foos" known.
bool is_known_word(std::string_view word, const WordList& list,
                   const std::vector<std::string>& user_dictionary) {
    const std::string w = lowercase_full(word);
    if (list.contains(w)) return true;
    if (std::ranges::any_of(user_dictionary,
                            [&](const std::string& u) { return eq_ignore_ascii_case(u, word); }))
        return true;
    return stem_known(w, list);
}

std::vector<std::string> spelling_suggestions(std::string_view word, const WordList& list) {
    std::vector<std::string> found;
    if (count_lead_bytes_up_to(word, kSuggestLengthMax) > kSuggestLengthMax) return found;
    // Checked words are ASCII, so characters are bytes here.
    const std::string w = lower_ascii(word);
    const std::size_t n = w.size();
    // Every candidate is one edit away, but not every edit is as likely a
    // slip: two neighbours typed in the wrong order keep every letter, a
    // wrong letter keeps the length, a letter too many or too few keeps
    // neither. When more words qualify than are offered, the likelier
    // slips are the ones kept ("the" for "teh" before "tea", "ted", …).
    enum Closeness : std::uint8_t { Swap, Substitution, LengthChange };
    // Pairs compare by closeness first, so the enumerator order Swap, Substitution, LengthChange
    // is what ranks the candidates.
    std::vector<std::pair<Closeness, std::string>> candidates;
    std::string candidate;
    const auto keep = [&](Closeness closeness) {
        if (list.contains(candidate)) candidates.emplace_back(closeness, candidate);
    };
    // Runs one past the last letter so that a letter can also be inserted at the end. The other
    // edits need an existing letter at `i`, or two for a swap, hence their own bounds. For "teh",
    // the swap at `i` = 1 gives "the".
    for (std::size_t i = 0; i <= n; ++i) {
        if (i < n) {
            candidate = w;
            candidate.erase(i, 1);
            keep(LengthChange);
        }
        if (i + 1 < n) {
            candidate = w;
            std::swap(candidate[i], candidate[i + 1]);
            keep(Swap);
        }
        if (i < n) {
            candidate = w;
            for (const char letter : kLetters) {
                candidate[i] = letter;
                keep(Substitution);
            }
        }
        candidate = w;
        // Makes room once with a placeholder, which the loop then overwrites with each letter in
        // turn.
        candidate.insert(candidate.begin() + static_cast<std::ptrdiff_t>(i), 'a');
        for (const char letter : kLetters) {
            candidate[i] = letter;
            keep(LengthChange);
        }
    }
    // The closest edit of each word counts; the offer is then shown in
    // byte order.
    std::ranges::sort(candidates);
    // Being stable, this keeps words of equal closeness in byte order, so which ones survive the
    // cut at `kSuggestionsMax` does not depend on the order they were generated in.
    std::ranges::stable_sort(candidates, {}, [](const auto& c) { return c.first; });
    for (auto& [closeness, text] : candidates) {
        // Different edits can reach the same word, for example by inserting an "o" on either side
        // of an "o". The first one met has the closest rank, so later ones are dropped.
        if (std::ranges::find(found, text) != found.end()) continue;
        found.push_back(std::move(text));
        if (found.size() == kSuggestionsMax) break;
    }
    std::ranges::sort(found);
    // The candidates are lower case, so a leading capital is put back: "Teh" offers "The". Only
    // the first letter is restored.
    if (!word.empty() && word.front() >= 'A' && word.front() <= 'Z')
        for (std::string& s : found)
            if (s.front() >= 'a' && s.front() <= 'z') s.front() = static_cast<char>(s.front() - 32);
    return found;
}

// Looks up words sharing a stem that is two characters shorter than the word but at least three
// long: "running" searches by "runni", "cats" by "cat". `list` is a function so that the word list
// is fetched only once the word has passed the length check.
std::vector<std::string> related_words(std::string_view word, const WordList& (*list)()) {
    std::vector<std::string> out;
    const std::string w = lowercase_full(word);
    if (w.size() < 3) return out;
    const std::size_t chars = count_lead_bytes_up_to(w, w.size());
    const std::size_t stem_chars = std::max<std::size_t>(kStemMin, chars >= 2 ? chars - 2 : 0);
    // The stem length is in characters, so it is turned into bytes first; cutting at that number
    // directly could split a multi-byte character. The view refers to `w`, which must stay
    // unchanged while it is in use.
    const std::string_view stem = std::string_view(w).substr(0, prefix_bytes(w, stem_chars));
    for (const std::string_view candidate : list().with_prefix(stem)) {
        // Leaves out the word itself and words much longer than it, measured in bytes. The rest
        // are taken in the order the list yields them until the limit is reached.
        if (candidate == w || candidate.size() > w.size() + kRelatedExtraBytesMax) continue;
        out.emplace_back(candidate);
        if (out.size() == kRelatedWordsMax) break;
    }
    return out;
}

}  // namespace calvix::engine
