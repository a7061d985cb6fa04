// engine/command_families/pivot/pivot_names.cpp — summary function and grouping names.
#include "engine/command_families/pivot/pivot_names.h"

#include <array>
#include <utility>

#include "core/name_compare.h"

namespace calvix::engine {

// Turns user-typed names into enum values by scanning small constexpr tables with an ASCII
// case-insensitive compare, so several spellings can share one value. Neither function trims its
// input or raises an error: an unknown name gives nullopt for a summary function and a NotGiven
// choice for a date grouping.
std::optional<model::PivotFunc> pivot_func_from_name(std::string_view name) {
    using F = model::PivotFunc;
    // The size is written out, so a new spelling means raising it too; a size above the number of
    // entries would leave value-initialised pairs at the end.
    static constexpr std::array<std::pair<std::string_view, F>, 16> kNames = {{
        {"sum", F::Sum},
        {"count", F::Count},
        {"counta", F::Count},
        {"average", F::Average},
        {"avg", F::Average},
        {"mean", F::Average},
        {"max", F::Max},
        {"min", F::Min},
        {"product", F::Product},
        {"countnums", F::CountNumbers},
        {"countnumbers", F::CountNumbers},
        {"count numbers", F::CountNumbers},
        {"stddev", F::StdDev},
        {"stddevp", F::StdDevP},
        {"var", F::Var},
        {"varp", F::VarP},
    }};
    for (const auto& [word, func] : kNames)
        if (eq_ignore_ascii_case(name, word)) return func;
    return std::nullopt;
}

PivotGroupChoice pivot_group_from_name(std::string_view name) {
    using G = model::DateGroup;
    static constexpr std::array<std::pair<std::string_view, G>, 8> kGroups = {{
        {"years", G::Years},
        {"year", G::Years},
        {"quarters", G::Quarters},
        {"quarter", G::Quarters},
        {"months", G::Months},
        {"month", G::Months},
        {"days", G::Days},
        {"day", G::Days},
    }};
    for (const auto& [word, group] : kGroups)
        if (eq_ignore_ascii_case(name, word)) return {PivotGroupName::Group, group};
    // Both this answer and the fallback carry G::None, so only `kind` tells an explicit "none"
    // from unknown text.
    if (eq_ignore_ascii_case(name, "none") || eq_ignore_ascii_case(name, "ungroup"))
        return {PivotGroupName::Ungroup, G::None};
    return {};
}

}  // namespace calvix::engine
