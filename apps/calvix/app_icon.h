// apps/calvix/app_icon.h — the window icon, drawn by the program: a sheet
// with a header row and column over a grid.
#pragma once

#include <cstdint>
#include <vector>

namespace calvix::app {

inline constexpr int kIconSize = 256;

// kIconSize × kIconSize RGBA pixels, top row first.
std::vector<std::uint8_t> app_icon_pixels();

}  // namespace calvix::app
