// engine/json_format/json_error.h — the error value of the JSON workbook
// reader: a message and the line and column where reading stopped.
//
// Every reader returns its value or one JsonError; the first error met ends
// the read and travels outward unchanged, so its position is the one given
// where it was made. Line 0 means no position is attached (errors of values
// read from memory rather than from file text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace calvix::engine {

struct JsonError {
    std::string message;
    std::uint64_t line = 0;
    std::uint64_t column = 0;

    // The message, followed by " at line L column C" when a line is attached.
    std::string text() const;
};

template <class T>
using JsonResult = calvix::Expected<T, JsonError>;
using JsonStatus = calvix::Expected<void, JsonError>;

// The faults of the reader's lexical work, each with its fixed message.
enum class JsonFault : std::uint8_t {
    EofList,
    EofObject,
    EofString,
    EofValue,
    Colon,
    ListSeparator,
    ObjectSeparator,
    Literal,
    Value,
    ClosingQuote,
    Escape,
    Number,
    NumberRange,
    CodePoint,
    ControlCharacter,
    Key,
    NumericKey,
    Surrogate,
    TrailingComma,
    TrailingCharacters,
    EscapeEnd,
    Nesting,
};

std::string_view fault_message(JsonFault fault) noexcept;

// The line and column of byte index `index` of `input`: lines count the line
// feeds before the line's start, columns count bytes from that start.
struct JsonPosition {
    std::uint64_t line;
    std::uint64_t column;
};
JsonPosition json_position(std::string_view input, std::size_t index) noexcept;

// The composed messages of the record readers.
std::string missing_field(std::string_view key);
std::string duplicate_field(std::string_view key);
std::string invalid_length(std::uint64_t found, std::string_view expected);
// The invalid-length error of a JSON value's array holding `found` elements
// where fewer are read: an in-memory value's whole length is known, so it is
// named, where a text reader stops at the first element too many ("trailing
// characters").
std::string too_many_elements(std::uint64_t found);
std::string invalid_type(std::string_view found, std::string_view expected);
std::string invalid_value(std::string_view found, std::string_view expected);
// "unknown variant `x`, expected …" listing `names` in order ("`A`",
// "`A` or `B`", "one of `A`, `B`, `C`"), or "…, there are no variants".
std::string unknown_variant(std::string_view name, const std::string_view* names,
                            std::size_t count);

// What the messages say of a value found: "integer `-1`", "floating point
// `7.0`", "string \"abc\"", "boolean `true`".
std::string describe_unsigned(std::uint64_t value);
std::string describe_signed(std::int64_t value);
std::string describe_float(double value);
std::string describe_string(std::string_view text);
std::string describe_bool(bool value);

// "struct Font" and "struct Font with 11 elements" ("1 element" for one).
std::string struct_text(std::string_view record);
std::string struct_with_elements(std::string_view record, std::size_t fields);

}  // namespace calvix::engine
