// core/json_text.h — JSON text written by the program: the one escaper of
// JSON strings (appended, or written in place in room made ahead) and the
// indented text of a JSON value that windows and reports show.
//
// Strings escape only the quote, the backslash and the characters below
// U+0020 (\b \t \n \f \r, else \u00xx); bytes that are not UTF-8 are written
// as U+FFFD, so the text always reads back.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace calvix {

// Appends `text` as a JSON string (quotes included) by the rules above.
void append_json_string(std::string& out, std::string_view text);

// The inside of a JSON string written in place: the bytes of `text` from
// `at` on, escaped, until `at` reaches `stop` (a character that begins before
// `stop` is written whole and `at` moves past it). Needs room for
// json_text_room(stop - at) bytes at `out`; gives the end written.
char* write_json_text(char* out, std::string_view text, std::size_t& at, std::size_t stop) noexcept;
// Six bytes a byte at most (\u00xx), and the rest of a character begun last.
constexpr std::size_t json_text_room(std::size_t bytes) noexcept {
    return 6 * bytes + 4;
}

// The value as indented text: each member or element on its own line, two
// spaces a level, "key": value, empty containers as {} and []; objects in
// their members' order (byte order of the keys); floats by their shortest
// digits (see json_text.cpp).
std::string pretty_json_text(const nlohmann::json& value);

}  // namespace calvix
