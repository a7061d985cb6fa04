// ui/formula_bar/reference_colours.h — the eight colours of a formula's
// references: the formula bar's set follows the theme, the cell editor's
// (and the grid's reference frames) stays the same in both themes.
#pragma once

#include <array>

#include "ui/theme/palette.h"

namespace calvix::ui {

using ReferenceColours = std::array<theme::Color, 8>;

inline constexpr ReferenceColours kReferenceColoursLight = {{{0x2E, 0x6F, 0xD8, 255},
                                                             {0xD0, 0x3C, 0x3C, 255},
                                                             {0x7A, 0x4F, 0xC9, 255},
                                                             {0x23, 0x80, 0x3D, 255},
                                                             {0xB5, 0x53, 0x1A, 255},
                                                             {0x16, 0x79, 0x8A, 255},
                                                             {0xB8, 0x3B, 0x8E, 255},
                                                             {0x77, 0x68, 0x1A, 255}}};
inline constexpr ReferenceColours kReferenceColoursDark = {{{0x6F, 0xA3, 0xF5, 255},
                                                            {0xF2, 0x7C, 0x7C, 255},
                                                            {0xB3, 0x94, 0xEE, 255},
                                                            {0x6C, 0xCB, 0x85, 255},
                                                            {0xF0, 0xA0, 0x61, 255},
                                                            {0x5C, 0xC9, 0xDA, 255},
                                                            {0xE7, 0x7F, 0xC4, 255},
                                                            {0xD4, 0xC2, 0x5A, 255}}};
// The cell editor's set.
inline constexpr const ReferenceColours& kReferenceColoursCell = kReferenceColoursLight;

}  // namespace calvix::ui
