// ui/paper_view/rulers.h — the two rulers of the page layout view: an
// 18-point strip along the top and along the leading side of the grid area,
// each page shown as a band with its printable part lighter, ticks and unit
// numbers counted from the printable edge, and on the side ruler the
// header and footer margin markers.
#pragma once

#include <imgui.h>

#include <cstdint>

#include "ui/paper_view/margins.h"
#include "ui/paper_view/page_view.h"
#include "ui/theme/palette.h"

namespace calvix::ui::paper_view {

inline constexpr float kRulerWidth = 18.0f;

// Each channel, alpha included, times `f`, rounded half up and kept within
// 0 … 255.
theme::Color scaled(theme::Color c, float f) noexcept;

// What every page on the rulers is drawn with in one frame.
struct RulerSettings {
    RulerScale scale;
    const PageView* view = nullptr;
    theme::Color strip, page_band, printable_band, text, edge;
};

RulerSettings ruler_settings(const PageView& view, const PageLayoutGeometry& g,
                             const theme::Palette& palette, std::uint8_t language);

// One page on one ruler: the page band from `page_start` to `page_end`, the
// printable band and the marks from `print_start` to `print_end` (screen
// positions along the ruler), inside `strip`.
void paint_ruler_page(const RulerSettings& settings, ImDrawList& painter, float page_start,
                      float page_end, float print_start, float print_end, bool horizontal,
                      const grid::ScreenRect& strip);

// Both rulers in `area` (the grid area); nothing when the view left them no
// room (its rectangle starts less than 17.5 points below the area's top).
void paint_rulers(ImDrawList& painter, const grid::ScreenRect& area, const PageView& view,
                  const PageLayoutGeometry& g, const theme::Palette& palette,
                  std::uint8_t language);

}  // namespace calvix::ui::paper_view
