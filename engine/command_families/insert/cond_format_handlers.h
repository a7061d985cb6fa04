// engine/command_families/insert/cond_format_handlers.h — the conditional-format
// commands, the style a new rule carries and the reading of its comparison
// values. Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "model/styles/style.h"

namespace calvix::engine {

class Engine;

// {range?, sheet?, rule?} → {"rules": count}; without `rule` the interface is
// asked for the new-rule dialog and the answer is null.
CommandResult add_conditional_format(Engine& engine, const nlohmann::json& params);
// {range?, sheet?: name | index | true} → null.
CommandResult clear_rules(Engine& engine, const nlohmann::json& params);
// {sheet?, delete?, moveUp?, moveDown?} → null, or without an action
// {"rules": [{ranges, rule}]}.
CommandResult manage_rules(Engine& engine, const nlohmann::json& params);

// The style of a new rule: its `style` object checked and laid over the
// default style, else its named `preset`.
[[nodiscard]] calvix::Expected<model::Style, CommandError> build_rule_style(
    const nlohmann::json& rule);
// A preset's style; an unknown name gives light red fill with dark red text.
model::Style preset_style(std::string_view name);

// A comparison value as typed turned into the formula text a rule keeps:
// numbers as they are, text as a quoted literal, "=…" as a formula.
std::string normalize_cf_value(std::string_view typed);

}  // namespace calvix::engine
