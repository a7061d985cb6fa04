// ui/formula_text/formula_references.cpp — finding the references of a
// formula text from its tokens.
#include "ui/formula_text/formula_references.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "formula/lexer.h"

namespace calvix::ui {

namespace {

// The text a reference is compared by: "$" dropped, ASCII upper case.
std::string colour_key(std::string_view text) {
    std::string key;
    key.reserve(text.size());
    for (const char c : text) {
        if (c == '$') continue;
        key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return key;
}

// A word that can begin a reference: not a row number (3 in 3:5), which
// the lexer also gives as a word.
bool starts_reference(const formula::Token& token) {
    if (token.kind != formula::TokenKind::Word) return false;
    const std::string_view word = token.text;
    const std::size_t first = word.find_first_not_of('$');
    return first != std::string_view::npos && !(word[first] >= '0' && word[first] <= '9');
}

// The text of the token after a range colon, when it can end a range.
std::optional<std::string> range_end_text(const formula::Token& token) {
    if (token.kind == formula::TokenKind::Word) return token.text;
    if (token.kind == formula::TokenKind::Number && token.number >= 1 && token.number < 1e9 &&
        std::floor(token.number) == token.number)
        return std::to_string(static_cast<std::uint64_t>(token.number));
    return std::nullopt;
}

}  // namespace

std::vector<FormulaReference> formula_references(std::string_view text) {
    const std::size_t offset = (text.starts_with('=') || text.starts_with('+')) ? 1 : 0;
    const std::string_view body = text.substr(offset);
    // The scan runs on every change of an edited text: the tokens' storage
    // is kept per thread rather than allocated again each time.
    thread_local std::vector<formula::Token> tokens;
    std::vector<FormulaReference> found;
    if (formula::lex_formula_into(body, false, tokens)) return found;
    found.reserve(static_cast<std::size_t>(std::ranges::count_if(
        tokens, [](const formula::Token& t) { return t.kind == formula::TokenKind::Word; })));

    std::vector<std::string> keys;
    const formula::Token* sheet = nullptr;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const formula::Token& token = tokens[i];
        if (token.kind == formula::TokenKind::Sheet) {
            sheet = &token;
            continue;
        }
        const formula::Token* sheet_part = std::exchange(sheet, nullptr);
        if (!starts_reference(token)) continue;

        std::optional<RangeRef> range;
        std::size_t end = token.end;
        if (i + 2 < tokens.size() && (tokens[i + 1].kind == formula::TokenKind::Colon ||
                                      tokens[i + 1].kind == formula::TokenKind::Trim)) {
            if (const auto last = range_end_text(tokens[i + 2])) {
                range = parse_range_ref(token.text + ":" + *last);
                if (range) {
                    end = tokens[i + 2].end;
                    i += 2;
                }
            }
        }
        if (!range) {
            const auto cell = parse_cell_ref_prefix(token.text);
            if (!cell || !cell->rest.empty()) continue;
            const CellRef at{cell->row, cell->col};
            range = RangeRef{at, at};
        }

        FormulaReference ref;
        if (sheet_part) ref.sheet = sheet_part->text;
        ref.start = (sheet_part ? sheet_part->start : token.start) + offset;
        ref.end = end + offset;
        ref.range = *range;
        const std::string key = colour_key(text.substr(ref.start, ref.end - ref.start));
        std::size_t index = 0;
        while (index < keys.size() && keys[index] != key) ++index;
        if (index == keys.size()) keys.push_back(key);
        ref.colour = static_cast<std::uint8_t>(index % kReferenceColours);
        found.push_back(std::move(ref));
    }
    return found;
}

}  // namespace calvix::ui
