// formula/parse_error.h — ParseError: why formula text did not lex or parse,
// and where.
#pragma once

#include <cstdint>
#include <string>

namespace calvix::formula {

// A failed lex or parse: an English message and the byte offset (into the text
// after its leading "=") where it was found. Shown to users as the message
// alone.
struct ParseError {
    std::string message;
    std::uint64_t position = 0;

    friend bool operator==(const ParseError&, const ParseError&) = default;
};

}  // namespace calvix::formula
