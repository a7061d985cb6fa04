// model/rules/conditional_format.cpp — the style of a rule, and the icon counts and
// default thresholds of icon sets.
#include "model/rules/conditional_format.h"

#include <cmath>

namespace calvix::model {

const Style* CfRule::style() const noexcept {
    return std::visit(
        [](const auto& rule) -> const Style* {
            if constexpr (requires { rule.style; }) {
                return &rule.style;
            } else {
                return nullptr;
            }
        },
        data);
}

std::size_t icon_set_count(std::optional<std::string_view> set) noexcept {
    if (!set || set->empty()) return 3;
    const char first = set->front();
    if (first >= '0' && first <= '3') return 3;
    if (first == '4') return 4;
    if (first >= '5' && first <= '9') return 5;
    return 3;
}

std::vector<CfValueKind> icon_set_thresholds(std::optional<std::string_view> set) {
    const std::size_t n = icon_set_count(set);
    std::vector<CfValueKind> thresholds;
    thresholds.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // std::round rounds halves away from zero.
        const double percent = std::round(static_cast<double>(i) * 100.0 / static_cast<double>(n));
        // Built in place: copying a fresh variant trips a false
        // maybe-uninitialized warning in GCC 12.
        thresholds.emplace_back().data.emplace<CfValueKind::Percent>(percent);
    }
    return thresholds;
}

std::vector<CfValueKind> icon_lower_bounds(const CfRule::IconSet& rule) {
    const std::size_t n = icon_set_count(rule.set);
    const std::vector<CfValueKind>& given = rule.thresholds;
    if (given.size() + 1 == n) return given;
    if (given.size() == n) return {given.begin() + 1, given.end()};
    std::vector<CfValueKind> defaults = icon_set_thresholds(rule.set);
    defaults.erase(defaults.begin());
    return defaults;
}

}  // namespace calvix::model
