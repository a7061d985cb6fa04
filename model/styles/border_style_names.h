// model/styles/border_style_names.h — the names of the border line styles as
// the package files and the commands' "style" parameter spell them.
//
// One table serves both, so a style the engine can set is always one the
// file formats read and write by the same name. The order is BorderStyle's.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "model/styles/style.h"

namespace calvix::model {

inline constexpr std::array<std::string_view, 14> kBorderStyleNames = {"none",
                                                                       "thin",
                                                                       "medium",
                                                                       "thick",
                                                                       "dashed",
                                                                       "dotted",
                                                                       "double",
                                                                       "hair",
                                                                       "mediumDashed",
                                                                       "dashDot",
                                                                       "mediumDashDot",
                                                                       "dashDotDot",
                                                                       "mediumDashDotDot",
                                                                       "slantDashDot"};
static_assert(kBorderStyleNames.size() == enum_names(BorderStyle{}).size());

// The name of `style`; "none" for a number outside the enumeration.
constexpr std::string_view border_style_name(BorderStyle style) noexcept {
    const auto i = static_cast<std::size_t>(style);
    return i < kBorderStyleNames.size() ? kBorderStyleNames[i] : kBorderStyleNames[0];
}

// The style named `name`, compared exactly; none for any other text.
constexpr std::optional<BorderStyle> border_style_named(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kBorderStyleNames.size(); ++i)
        if (kBorderStyleNames[i] == name) return static_cast<BorderStyle>(i);
    return std::nullopt;
}

}  // namespace calvix::model
