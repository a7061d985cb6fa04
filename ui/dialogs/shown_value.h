// ui/dialogs/shown_value.h — a value the engine reports as JSON (a name's
// value, a step of an evaluation) written as a person reads it: as a cell
// shows it in General, an array in the braces a formula writes it with.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace calvix::ui::dialogs {

// Empty for null, a number in General, a text as it stands, TRUE or FALSE,
// an error ({"error": text}) as its text; a one-element array as its
// element, a larger one as {1,2;3,4} with texts quoted ({"a";"b"}).
std::string shown_value_text(const nlohmann::json& value);

// The first `count` characters of `text` (a UTF-8 text), never cutting
// inside a character.
std::string first_characters(std::string_view text, std::size_t count);

// `text` cut (an ellipsis at the end) so that it is at most `width` points
// wide in the current font; unchanged when it fits.
std::string fit_to_width(std::string_view text, float width);

}  // namespace calvix::ui::dialogs
