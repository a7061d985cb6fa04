// functions/text/wildcard_find.cpp — the wildcard matcher.
//
// Matching at one start position uses the usual star backtracking: on a
// mismatch the most recent star takes one more character. That is complete
// for "*" and "?" patterns and costs at most pattern × text steps per start;
// the step budget bounds the whole search.
#include "functions/text/wildcard_find.h"

#include <vector>

#include "core/unicode.h"

namespace calvix::functions {

namespace {

enum class TokenKind { Literal, One, Any };

struct Token {
    TokenKind kind;
    char32_t c;
};

char32_t lower(char32_t c) noexcept {
    const LowercaseMapping m = lowercase_full(c);
    return m.size > 0 ? m.cps[0] : c;
}

std::vector<Token> tokenize(std::u32string_view pattern) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (c == '~' && i + 1 < pattern.size()) {
            tokens.push_back({TokenKind::Literal, lower(pattern[++i])});
        } else if (c == '*') {
            if (tokens.empty() || tokens.back().kind != TokenKind::Any)
                tokens.push_back({TokenKind::Any, 0});
        } else if (c == '?') {
            tokens.push_back({TokenKind::One, 0});
        } else {
            tokens.push_back({TokenKind::Literal, lower(c)});
        }
    }
    std::size_t lead = 0;
    while (lead < tokens.size() && tokens[lead].kind == TokenKind::Any) ++lead;
    tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(lead));
    return tokens;
}

// Whether the tokens match a prefix of text[at…]; false too when the budget
// runs out.
bool matches_at(const std::vector<Token>& tokens, std::u32string_view text, std::size_t at,
                std::size_t& steps) {
    std::size_t t = 0;
    std::size_t i = at;
    std::size_t star = std::u32string_view::npos;
    std::size_t star_i = 0;
    while (t < tokens.size()) {
        if (++steps > kMaxWildcardSteps) return false;
        const Token& token = tokens[t];
        if (token.kind == TokenKind::Any) {
            star = t++;
            star_i = i;
            continue;
        }
        if (i < text.size() && (token.kind == TokenKind::One || token.c == text[i])) {
            ++t;
            ++i;
            continue;
        }
        if (star == std::u32string_view::npos || star_i >= text.size()) return false;
        t = star + 1;
        i = ++star_i;
    }
    return true;
}

}  // namespace

std::optional<std::size_t> wildcard_find(std::u32string_view pattern, std::u32string_view text,
                                         std::size_t start) {
    const std::vector<Token> tokens = tokenize(pattern);
    if (tokens.empty()) {
        if (start < text.size()) return start;
        return std::nullopt;
    }
    std::u32string lowered(text);
    for (char32_t& c : lowered) c = lower(c);
    std::size_t steps = 0;
    for (std::size_t at = start; at < lowered.size(); ++at) {
        if (matches_at(tokens, lowered, at, steps)) return at;
        if (steps > kMaxWildcardSteps) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace calvix::functions
