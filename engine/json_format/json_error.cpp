// engine/json_format/json_error.cpp — messages and positions of reading
// errors.
#include "engine/json_format/json_error.h"

#include <algorithm>
#include <initializer_list>

#include "engine/json_format/json_number.h"

namespace calvix::engine {

std::string JsonError::text() const {
    if (line == 0) return message;
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

std::string_view fault_message(JsonFault fault) noexcept {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new fault that has no message.
    switch (fault) {
        case JsonFault::EofList:
            return "EOF while parsing a list";
        case JsonFault::EofObject:
            return "EOF while parsing an object";
        case JsonFault::EofString:
            return "EOF while parsing a string";
        case JsonFault::EofValue:
            return "EOF while parsing a value";
        case JsonFault::Colon:
            return "expected `:`";
        case JsonFault::ListSeparator:
            return "expected `,` or `]`";
        case JsonFault::ObjectSeparator:
            return "expected `,` or `}`";
        case JsonFault::Literal:
            return "expected ident";
        case JsonFault::Value:
            return "expected value";
        case JsonFault::ClosingQuote:
            return "expected `\"`";
        case JsonFault::Escape:
            return "invalid escape";
        case JsonFault::Number:
            return "invalid number";
        case JsonFault::NumberRange:
            return "number out of range";
        case JsonFault::CodePoint:
            return "invalid unicode code point";
        case JsonFault::ControlCharacter:
            return "control character (\\u0000-\\u001F) found while parsing a string";
        case JsonFault::Key:
            return "key must be a string";
        case JsonFault::NumericKey:
            return "invalid value: expected key to be a number in quotes";
        case JsonFault::Surrogate:
            return "lone leading surrogate in hex escape";
        case JsonFault::TrailingComma:
            return "trailing comma";
        case JsonFault::TrailingCharacters:
            return "trailing characters";
        case JsonFault::EscapeEnd:
            return "unexpected end of hex escape";
        case JsonFault::Nesting:
            return "recursion limit exceeded";
    }
    // Reached only by a value that matches no case; without it the function would end without a
    // result.
    return "invalid JSON";
}

JsonPosition json_position(std::string_view input, std::size_t index) noexcept {
    // An index past the end is taken as the end; otherwise the column would count bytes that do
    // not exist.
    index = std::min(index, input.size());
    const std::string_view before = input.substr(0, index);
    const std::size_t last_feed = before.rfind('\n');
    const std::size_t start = last_feed == std::string_view::npos ? 0 : last_feed + 1;
    // Counting may stop at `start`: the last feed lies just before it, and none follows up to
    // `index`.
    const auto feeds =
        static_cast<std::uint64_t>(std::count(before.begin(), before.begin() + start, '\n'));
    return {feeds + 1, index - start};
}

namespace {

std::string ticked(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 2);
    out.push_back('`');
    out.append(name);
    out.push_back('`');
    return out;
}

// Parts may view temporaries, such as the result of std::to_string, because these live until the
// full call expression ends.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out.append(part);
    return out;
}

}  // namespace

std::string missing_field(std::string_view key) {
    return joined({"missing field `", key, "`"});
}

std::string duplicate_field(std::string_view key) {
    return joined({"duplicate field `", key, "`"});
}

// `expected` is a finished phrase, such as the result of struct_with_elements.
std::string invalid_length(std::uint64_t found, std::string_view expected) {
    return joined({"invalid length ", std::to_string(found), ", expected ", expected});
}

std::string too_many_elements(std::uint64_t found) {
    return invalid_length(found, "fewer elements in array");
}

std::string invalid_type(std::string_view found, std::string_view expected) {
    return joined({"invalid type: ", found, ", expected ", expected});
}

std::string invalid_value(std::string_view found, std::string_view expected) {
    return joined({"invalid value: ", found, ", expected ", expected});
}

// With no variants `names` is not read. Two names give "expected `D1900` or `D1904`", three or
// more give "expected one of `a`, `b`, `c`".
std::string unknown_variant(std::string_view name, const std::string_view* names,
                            std::size_t count) {
    if (count == 0) return joined({"unknown variant ", ticked(name), ", there are no variants"});
    std::string list;
    if (count == 1) {
        list = ticked(names[0]);
    } else if (count == 2) {
        list = joined({ticked(names[0]), " or ", ticked(names[1])});
    } else {
        list = "one of ";
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) list += ", ";
            list += ticked(names[i]);
        }
    }
    return joined({"unknown variant ", ticked(name), ", expected ", list});
}

std::string describe_unsigned(std::uint64_t value) {
    return "integer " + ticked(std::to_string(value));
}

std::string describe_signed(std::int64_t value) {
    return "integer " + ticked(std::to_string(value));
}

// Uses the JSON number formatting, as std::to_string would fix the value at six decimals.
std::string describe_float(double value) {
    std::string digits;
    append_json_f64(digits, value);
    return "floating point " + ticked(digits);
}

std::string describe_string(std::string_view text) {
    std::string out = "string \"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 is negative; without the cast it would count
        // as a control character and index kHex below its start.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

std::string describe_bool(bool value) {
    return value ? "boolean `true`" : "boolean `false`";
}

std::string struct_text(std::string_view record) {
    return joined({"struct ", record});
}

// Gives the expected part of a length error, with the singular for one field: "struct X with 1
// element".
std::string struct_with_elements(std::string_view record, std::size_t fields) {
    return joined({"struct ", record, " with ", std::to_string(fields),
                   fields == 1 ? " element" : " elements"});
}

}  // namespace calvix::engine
