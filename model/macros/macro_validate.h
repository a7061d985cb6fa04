// model/macros/macro_validate.h — the checks behind Macro::validate: text fields,
// command ids and the step tree.
//
// Every check returns nothing on success or one English sentence naming the
// first problem. Texts are measured in characters (Unicode scalar values; an
// invalid UTF-8 byte counts as one), command ids in bytes. A control
// character is one of U+0000 to U+001F and U+007F to U+009F. Limits are
// inclusive and live in model/limits.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "model/macros/macro_step.h"

namespace calvix::model {

using MacroCheck = calvix::Expected<void, std::string>;

// Fails when `text` has more than `limit` characters, else when it holds a
// control character; `label` opens the message ("A shortcut").
[[nodiscard]] MacroCheck check_text_field(std::string_view label, std::string_view text,
                                          std::size_t limit);

// Succeeds for 1 to 255 bytes of ASCII letters, digits, '.' and '_'; the
// message names `label` and repeats the text's first 64 characters.
[[nodiscard]] MacroCheck check_command_id(std::string_view label, std::string_view text);

// Fails when a Repeat or If step stands at nesting `depth` (the top-level
// list has depth 1) beyond the deepest allowed, kMacroNesting.
[[nodiscard]] MacroCheck check_step_nesting(std::uint32_t depth);

// Checks a step list at nesting `depth` (the top-level list has depth 1),
// adding each step met, depth first and a step before its nested ones, to
// `counter`, which the whole macro shares and which starts at 0. Repeat and
// If steps may stand at depths 1 to 4; the walk never descends further, so
// its recursion stays shallow whatever the record holds.
[[nodiscard]] MacroCheck validate_macro_steps(std::span<const Step> steps, std::uint32_t depth,
                                              std::uint64_t& counter);

}  // namespace calvix::model
