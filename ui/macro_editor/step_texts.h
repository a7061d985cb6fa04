// ui/macro_editor/step_texts.h — what the macro editor writes about a step
// and reads from typed text: the one-line text of a JSON value, a step's
// summary and icon, a typed value, the steps the command picker makes, and
// the command search of the picker over the command registry.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/macros/macro.h"
#include "model/macros/macro_step.h"

namespace calvix::engine {
class CommandRegistry;
}

namespace calvix::ui {

// A string value as itself, anything else as compact JSON; cut to its first
// 39 characters and "…" when longer than 40 characters.
std::string value_text(const nlohmann::json& value);

// The registry's title of a command, or the id itself for an unknown id.
std::string command_title(std::string_view id);

// The step list's one line for a step ("Set B2 to 5", "Repeat for each row
// of Sales", "Stop", a command's title with its first three parameters).
std::string step_summary(const model::Step& step);

// The icon code a step's row paints and the index (0–7) of its colour.
struct StepIcon {
    std::uint32_t code = 0;
    std::uint8_t tint = 0;
    friend bool operator==(const StepIcon&, const StepIcon&) = default;
};
StepIcon step_icon(const model::Step& step);

// A typed value: a finite decimal number (always a floating-point JSON
// number), true or false in any ASCII case, else the text as typed.
nlohmann::json parse_typed_value(std::string_view text);

// True when `search` (already lower case) is empty or occurs in `entry`
// with its ASCII capitals lowered.
bool matches_search(std::string_view search, std::string_view entry);

// The parameter key one entry of a parameter text gives ("size: 11" gives
// size); an optional or alternative entry gives its key only for cell and
// range, which a new step always carries.
std::optional<std::string> param_key_of_entry(std::string_view entry);

// The parameter names a new command step starts with (at most 8): the keys
// of the members of the first brace group of the registry's parameter text.
std::vector<std::string> parameter_names_of_text(std::string_view params);
// The same for a command of the program's registry; empty for an unknown id.
std::vector<std::string> command_parameter_names(std::string_view id);

// The step the picker makes for a picked id: "@repeat", "@if", "@stop" or a
// command with an empty text for each parameter it needs.
model::Step new_step_for(std::string_view id);

// A result of the picker's command search.
struct CommandMatch {
    std::string id;
    std::string title;
    std::string menu;  // the menu path, joined by " › "
    friend bool operator==(const CommandMatch&, const CommandMatch&) = default;
};
inline constexpr std::size_t kCommandMatchLimit = 60;
// The commands a macro step may run whose title or id holds the trimmed,
// lowered query, in registry order, at most 60; none of "ui.".
std::vector<CommandMatch> search_step_commands(const engine::CommandRegistry& registry,
                                               std::string_view query);
// The picker's results: the control steps that match first (left out when
// `changing` a step's command), then the registry's commands.
std::vector<CommandMatch> picker_results(const engine::CommandRegistry& registry,
                                         std::string_view query, bool changing);

// What keeps a step from running as written (a blank range or cell, an
// unknown or refused command, a missing file permission); none when fine.
std::optional<std::string> step_problem(const model::Step& step, const model::Macro& macro);

}  // namespace calvix::ui
