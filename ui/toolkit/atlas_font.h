// ui/toolkit/atlas_font.h — a family's font in the current context's atlas,
// found by the name the atlas builder gives each family's font.
#pragma once

#include <string_view>

struct ImFont;

namespace calvix::ui::toolkit {

// The current context's atlas font configured under the name `family`, else
// its first font; none without a context or fonts.
ImFont* atlas_font(std::string_view family);

}  // namespace calvix::ui::toolkit
