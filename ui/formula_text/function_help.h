// ui/formula_text/function_help.h — the help texts of worksheet functions
// (signature and one-sentence description) as the interface shows them:
// in Spanish the function name, the list separator, the argument names
// (when every argument has a translation) and some descriptions change.
//
// The help records come from the function catalogue, one JSON object
// {name, category, signature, description} per function, sorted by name;
// the list is built on first use and kept for the process.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::ui {

// The help records, sorted by name (byte order).
const std::vector<nlohmann::json>& function_help_list();

// A copy of the record whose name equals `name` (ASCII case ignored).
std::optional<nlohmann::json> find_function_help(std::string_view name);
// The record's "signature" / "description" when it is a string.
std::optional<std::string> function_help_signature(std::string_view name);
std::optional<std::string> function_help_description(std::string_view name);

// The description in the interface language; `name` may be Spanish when
// `spanish` is set.
std::optional<std::string> function_description(std::string_view name, bool spanish,
                                                std::uint8_t language);
// The signature as it is typed in the interface language:
// SUMA(número1; [número2]; ...) in Spanish.
std::optional<std::string> localized_signature(std::string_view name, bool spanish,
                                               std::uint8_t language);

// One argument of a signature in the interface language ([number2] →
// [número2]); "..." stays; none when the base name has no translation.
std::optional<std::string> localize_argument_name(std::string_view argument, std::uint8_t language);
// All of them, or none when one has no translation.
std::optional<std::vector<std::string>> localize_argument_names(
    std::span<const std::string> arguments, std::uint8_t language);

// The interface's translations of argument names and descriptions (exact
// English text); none for English or a text without one.
std::optional<std::string_view> tr_argument_name(std::uint8_t language, std::string_view english);
std::optional<std::string_view> tr_function_description(std::uint8_t language,
                                                        std::string_view english);

}  // namespace calvix::ui
