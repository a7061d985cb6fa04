// formula/lexer_core.h — the lexer's compact token form, shared by the public
// lexer and the parser (private to the formula module).
//
// A RawToken is 32 bytes with no owned memory: its texts are byte ranges,
// either into the lexed text (words, names, operators, and literals without
// doubled quotes) or into the token list's side buffer (literals whose
// doubled quotes were undone). The parser works on these directly; the public
// Token is made from them only when a caller asks for tokens or a message
// needs a description.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/small_vector.h"
#include "formula/parse_error.h"
#include "formula/token.h"

namespace calvix::formula::detail {

struct TextRange {
    std::uint32_t off = 0;
    std::uint32_t len = 0;
    bool in_side = false;  // the range is in the side buffer, not the text
};

struct RawToken {
    TokenKind kind = TokenKind::Eof;
    // Bool: the value; Error: the ErrorKind; Trim: the TrimKind; Sheet: 1 for
    // a span with a last name; Op: op_code of the operator; Func: 1 when the
    // name has lower-case letters or starts with "_" (needs normalising).
    std::uint8_t flag = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    double number = 0;
    TextRange text;  // Text, Word, Func, Struct, Op, Sheet (name)
    TextRange last;  // Sheet with flag 1
};

// A one-byte code for an operator text: the character itself for the
// one-character operators, and kOpLe, kOpNe, kOpGe for "<=", "<>", ">=".
inline constexpr std::uint8_t kOpLe = 1, kOpNe = 2, kOpGe = 3;
constexpr std::uint8_t op_code(std::string_view op) noexcept {
    if (op.size() == 2) return op == "<=" ? kOpLe : op == "<>" ? kOpNe : kOpGe;
    return static_cast<std::uint8_t>(op[0]);
}

struct RawTokens {
    std::string_view source;
    std::string side;
    SmallVector<RawToken, 48> tokens;

    std::string_view view(const TextRange& r) const noexcept {
        // Ranges are made by the lexer and always lie inside their buffer.
        return {(r.in_side ? side.data() : source.data()) + r.off, r.len};
    }
    std::string_view text(const RawToken& t) const noexcept { return view(t.text); }
    std::string_view last(const RawToken& t) const noexcept { return view(t.last); }
    Token to_token(const RawToken& t) const;
    // The same written over `out`, whose strings keep their storage.
    void assign_token(const RawToken& t, Token& out) const;
    std::string describe(const RawToken& t) const { return token_description(to_token(t)); }
};

// Lexes `text` into `out` (cleared first); the error on failure. With
// `filter_spaces`, blanks are kept only where they are the intersection
// operator: between an Error, Word, Struct or RParen token and an Error,
// Word, Sheet, Func or LParen token.
std::optional<ParseError> lex_raw(std::string_view text, bool localized, bool filter_spaces,
                                  RawTokens& out);

}  // namespace calvix::formula::detail
