// ui/panes/macro_step_paths.h — step paths: how the macro editor names a
// step of the edited macro's tree ("3", "3.1" in a Repeat's body,
// "3.then.2" in an If's branch) and finds it again. The editor keeps no
// pointers into the tree, which every edit may reshape; every action goes
// from its path back to the step through these lookups.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/macros/macro_step.h"

namespace calvix::ui {

// A step number: ASCII digits with at most one leading plus sign, at least
// 1 and within 64 bits ("+3" and "03" read as 3); none otherwise.
std::optional<std::uint64_t> parse_step_number(std::string_view text) noexcept;

// A step path cut into the path of its list and its 0-based index there.
struct StepPathSplit {
    std::string list;
    std::uint64_t index = 0;
    friend bool operator==(const StepPathSplit&, const StepPathSplit&) = default;
};

// The list path is the text before the last dot (empty without one), the
// index the number after it minus one. None for the empty path, a path
// ending in a dot and one whose last part is no step number (a branch
// label's path such as "3.then").
std::optional<StepPathSplit> split_step_path(std::string_view path);

// The step list a list path names: "" the top-level steps, a Repeat's path
// its body, an If's path with ".then" or ".else" a branch (exact, case
// sensitive). Empty pieces between dots are skipped. None when a number is
// out of range, a branch piece is missing or wrong, or a step holds no list.
const std::vector<model::Step>* find_step_list(const std::vector<model::Step>& steps,
                                               std::string_view list_path);
std::vector<model::Step>* find_step_list_mut(std::vector<model::Step>& steps,
                                             std::string_view list_path);

// A full copy of the step a step path names (note, flags, kind and every
// nested list); none when the path does not split, its list is missing or
// its index is past the list's end.
std::optional<model::Step> clone_step_at(const std::vector<model::Step>& steps,
                                         std::string_view path);

}  // namespace calvix::ui
