// formula/token.h — Token and TokenKind: the pieces the formula lexer cuts
// formula text into, and their descriptions in parser messages.
#pragma once

#include <cstdint>
#include <string>

#include "core/value.h"
#include "formula/expr.h"

namespace calvix::formula {

// The 19 token kinds, in their fixed order.
enum class TokenKind : std::uint8_t {
    Number = 0,  // number: finite, never negative
    Text = 1,    // text: the literal's characters, doubled quotes undone
    Bool = 2,    // boolean
    Error = 3,   // error
    Word = 4,    // text as written: identifiers, $A$1, row digits before ":"
    Sheet = 5,   // text: the sheet name; last (when has_last): a 3-D span's end
    Func = 6,    // text: the name as written (the "(" belongs to the token)
    Struct = 7,  // text: between the outer brackets, escapes kept
    Op = 8,      // text: # + - * / ^ & % @ = <= <> < >= >
    LParen = 9,
    RParen = 10,
    LBrace = 11,
    RBrace = 12,
    Comma = 13,      // the argument separator; array column separator in braces
    Semicolon = 14,  // ";" where it is not the argument separator
    Colon = 15,
    Trim = 16,   // trim: .: :. .:.
    Space = 17,  // a run of tab, line feed, carriage return and space
    Eof = 18,    // always the last token; start = end = text length
};

// One token: its kind, the payload its kind carries (other payload fields
// stay at their defaults), and its byte range in the lexed text.
struct Token {
    TokenKind kind = TokenKind::Eof;
    bool boolean = false;               // Bool
    bool has_last = false;              // Sheet: a 3-D span (Jan:Mar!)
    ErrorKind error = ErrorKind::Null;  // Error
    TrimKind trim = TrimKind::Leading;  // Trim
    double number = 0;                  // Number
    std::string text;                   // Text, Word, Sheet (name), Func, Struct, Op
    std::string last;                   // Sheet with has_last
    std::uint64_t start = 0;
    std::uint64_t end = 0;

    // Equal kinds and payloads (numbers by value, texts by bytes); positions
    // are not compared.
    friend bool operator==(const Token& a, const Token& b) noexcept;
};

// How parser messages name a token: "`)`", "`,`", "end of formula", or the
// kind with its payload: Number(2.0), Word("A1"), Op("*"), Bool(true),
// Error(Div0), Trim(Leading), Sheet("Jan", Some("Mar")), Sheet("Data", None),
// LParen, Space.
std::string token_description(const Token& token);

// The name of a token kind ("Number", "LParen", …).
std::string_view token_kind_name(TokenKind kind) noexcept;

// The name of an error kind as token descriptions write it ("Div0", "NA").
std::string_view error_kind_name(ErrorKind kind) noexcept;

}  // namespace calvix::formula
