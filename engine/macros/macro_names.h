// engine/macros/macro_names.h — how the macros of one workbook are found and
// named: lookup by name, kept (newer-format) macro names, the check of a new
// name, automatic "MacroN" names, unique " (2)"-style names and the check that
// a Ctrl+Shift letter is free.
//
// Names are equal when, trimmed of white space, they match with ASCII letters
// compared without case; every other character must match exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "core/expected.h"
#include "core/json_value.h"
#include "model/macros/macro.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// True when the trimmed names match, ASCII letters compared without case.
bool same_macro_name(std::string_view a, std::string_view b) noexcept;

// The index of the first macro named `name`, or none.
std::optional<std::size_t> macro_index_by_name(const model::Workbook& workbook,
                                               std::string_view name);

// The name of a kept macro: its "name" member when the value is an object
// holding a string there, trimmed.
std::optional<std::string> kept_macro_name_of(const nlohmann::json& kept);

// The stored name of the first kept macro named `name`, or none.
std::optional<std::string> kept_macro_name(const model::Workbook& workbook, std::string_view name);

// The trimmed name when a new macro may take it, else the reason.
[[nodiscard]] calvix::Expected<std::string, std::string> validate_new_macro_name(
    const model::Workbook& workbook, std::string_view wanted);

// "Macro1", "Macro2", … : the first that no macro or kept macro uses.
std::string next_macro_name(const model::Workbook& workbook);

// Hands out names not yet taken, for a batch of names. The caller adds each
// name it keeps with `take`.
class NameUniquifier {
  public:
    // The wanted name ("Macro" when empty) when free, else the first free
    // "name (2)", "name (3)", … cut so that it stays within 255 characters.
    std::string make_unique(std::string_view wanted);
    bool is_taken(std::string_view name) const;
    void take(std::string_view name);

  private:
    std::set<std::string> taken_;
    // (prefix, suffix byte length) to the next suffix number worth trying.
    std::map<std::pair<std::string, std::size_t>, std::uint64_t> memo_;
};

// A name no macro and no named kept macro of the workbook uses.
std::string unique_macro_name(const model::Workbook& workbook, std::string_view wanted);

// Nothing when Ctrl+Shift+`letter` is free for the macro `macro_name`, else
// the reason: a built-in command's letter or another macro's shortcut.
[[nodiscard]] calvix::Expected<void, std::string> check_shortcut_free(
    const model::Workbook& workbook, std::string_view macro_name, char letter);

}  // namespace calvix::engine
