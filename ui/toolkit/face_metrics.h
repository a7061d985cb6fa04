// ui/toolkit/face_metrics.h — how large a face's em is against the height
// the atlas builder sizes the face by.
#pragma once

#include <optional>

#include "ui/toolkit/fonts.h"

namespace calvix::ui::toolkit {

// The em of `face` as a share of its line height (ascender less descender),
// the height to which Dear ImGui's FreeType builder scales a face; none for
// the built-in face or bytes FreeType cannot open.
std::optional<float> em_share_of_line(const FontData& face);

}  // namespace calvix::ui::toolkit
