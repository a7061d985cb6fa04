// engine/command_families/spelling/spelling_handlers.h — the handlers of the spelling
// family: the check, the user dictionary, changing a word and the thesaurus.
// Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// {range?, sheet?} → {"done", "issues"}: misspelt words of text constants.
CommandResult check_spelling(Engine& engine, const nlohmann::json& params);
// {word} → null: the user dictionary gains the word unless it holds it.
CommandResult add_to_dictionary(Engine& engine, const nlohmann::json& params);
// {cell, word, to, all?} → the cell and its new value, or {"replaced"}.
CommandResult change_spelling(Engine& engine, const nlohmann::json& params);
// {word} → up to 20 listed words sharing its stem.
CommandResult thesaurus(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
