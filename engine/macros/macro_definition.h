// engine/macros/macro_definition.h — reading a macro definition the way every
// caller that accepts one from outside does (older step form, nesting and
// newer-format checks, trimmed name, rules and size limit), cutting a
// recording's steps to the size limit, and the text form of shortcuts.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "model/macros/macro.h"

namespace calvix::engine {

// A definition as JSON to a macro that passes its rules and the size limit,
// or one English sentence saying why not. A "v" above 1 is refused before
// anything else; a reader fault reads "This isn't a valid macro: …".
[[nodiscard]] calvix::Expected<model::Macro, std::string> parse_macro_definition(
    const nlohmann::json& value);

// Rewrites the older step form ({"command": id, "params": …} without "type")
// in place, at every depth, and refuses a list that is not an array, a step
// that is not an object or Repeat and If steps nested too deep. `depth` is
// the nesting of the list (1 for the top-level steps).
[[nodiscard]] calvix::Expected<void, std::string> normalize_macro_steps(nlohmann::json& steps,
                                                                        std::uint32_t depth);

// The characters of the compact text of `value`.
std::uint64_t json_text_chars(const nlohmann::json& value);

// Keeps the longest prefix of the top-level steps for which the macro's
// compact text fits the size limit; gives how many steps it removed.
std::uint64_t fit_macro_steps(model::Macro& macro);

// The letter A-Z of a shortcut text ("Ctrl+Shift+M", "cmd+shift+m",
// "⌘⇧M" or just "M"), or none.
std::optional<char> parse_macro_shortcut(std::string_view text);

// "Ctrl+Shift+M" for the letter M.
std::string shortcut_label(char letter);

}  // namespace calvix::engine
