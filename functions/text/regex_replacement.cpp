// functions/text/regex_replacement.cpp — parsing and expanding replacements.
#include "functions/text/regex_replacement.h"

#include <algorithm>
#include <charconv>

namespace calvix::functions {

namespace {

// Plain range tests keep these two helpers to ASCII whatever the locale, and bytes of multi-byte
// characters are never name characters.
bool is_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}
bool is_name_char(char c) noexcept {
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// "$12" becomes "${12}": the whole run of digits after a dollar sign is one
// group number, so "$1a" is group 1 followed by "a".
std::string brace_numbers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Without the braces, `parse_replacement` would take the longest run of name characters
        // and read "$1a" as a group named "1a".
        if (text[i] == '$' && i + 1 < text.size() && is_digit(text[i + 1])) {
            std::size_t end = i + 1;
            while (end < text.size() && is_digit(text[end])) ++end;
            out += "${";
            out.append(text.substr(i + 1, end - i - 1));
            out += '}';
            i = end;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

// A group reference: a number (digits, one optional leading plus, fitting 64
// bits) or else a name.
ReplacementPiece group_reference(std::string_view name) {
    // A plus sign can come only from the braced form, as it is not a name character.
    std::string_view digits = name;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (!digits.empty() && is_digit(digits.front())) {
        std::uint64_t n = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The number must use up all the text. "1a", or digits too large for 64 bits, fall through
        // and are looked up as a name.
        if (ec == std::errc() && end == digits.data() + digits.size()) return n;
    }
    return GroupName{std::string(name)};
}

// Joins neighbouring literals, so the list never holds two in a row and no empty ones.
void add_literal(std::vector<ReplacementPiece>& pieces, std::string_view text) {
    if (text.empty()) return;
    if (!pieces.empty()) {
        if (auto* last = std::get_if<std::string>(&pieces.back())) {
            last->append(text);
            return;
        }
    }
    pieces.emplace_back(std::string(text));
}

}  // namespace

// Splits the text at dollar signs. "a$1b${x}" is first braced to "a${1}b${x}" and then gives the
// literal "a", group 1, the literal "b" and the name "x".
std::vector<ReplacementPiece> parse_replacement(std::string_view replacement) {
    const std::string text = brace_numbers(replacement);
    std::vector<ReplacementPiece> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t dollar = text.find('$', i);
        if (dollar == std::string::npos) {
            add_literal(pieces, std::string_view(text).substr(i));
            break;
        }
        add_literal(pieces, std::string_view(text).substr(i, dollar - i));
        // From here `i` is just past the dollar sign, and each branch below either consumes what
        // follows or leaves it for the next round.
        i = dollar + 1;
        if (i < text.size() && text[i] == '$') {
            add_literal(pieces, "$");
            ++i;
        } else if (i < text.size() && text[i] == '{' &&
                   text.find('}', i + 1) != std::string::npos) {
            const std::size_t close = text.find('}', i + 1);
            // Whatever stands between the braces is taken as it is, so "${}" gives an empty name.
            pieces.push_back(group_reference(std::string_view(text).substr(i + 1, close - i - 1)));
            i = close + 1;
        } else if (i < text.size() && is_name_char(text[i])) {
            // An unbraced name runs as far as it can: "$ab_c" refers to "ab_c", and braces are
            // needed to end it sooner.
            std::size_t end = i;
            while (end < text.size() && is_name_char(text[end])) ++end;
            pieces.push_back(group_reference(std::string_view(text).substr(i, end - i)));
            i = end;
        } else {
            // The dollar sign stands for itself at the end of the text, before an unclosed "{" and
            // before other characters; what follows is read as ordinary text.
            add_literal(pieces, "$");
        }
    }
    return pieces;
}

bool expand_replacement(const std::vector<ReplacementPiece>& pieces,
                        const std::vector<std::string_view>& groups,
                        const std::map<std::string, int>& names, std::string& out,
                        std::size_t max_bytes) {
    for (const ReplacementPiece& piece : pieces) {
        // Stays empty for an unknown number or name and for a group that took no part, so such a
        // reference inserts nothing.
        std::string_view text;
        if (const auto* literal = std::get_if<std::string>(&piece)) {
            text = *literal;
        } else if (const auto* number = std::get_if<std::uint64_t>(&piece)) {
            // Group 0 is the whole match, so "$0" inserts all of it.
            if (*number < groups.size()) text = groups[*number];
        } else {
            auto found = names.find(std::get<GroupName>(piece).name);
            if (found != names.end() && static_cast<std::size_t>(found->second) < groups.size()) {
                text = groups[found->second];
            }
        }
        // Compares with the room left, not with a sum that could overflow. At a limit of 10 with 8
        // bytes written, 2 more fit and 3 do not. Pieces appended earlier stay in `out`, so the
        // caller must discard it on false.
        if (text.size() > max_bytes - std::min(max_bytes, out.size()) || out.size() > max_bytes)
            return false;
        out.append(text);
    }
    return true;
}

}  // namespace calvix::functions
