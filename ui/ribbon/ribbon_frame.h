// ui/ribbon/ribbon_frame.h — the ribbon as the main window shows it: the
// panel with the tab row, the rounded card under it and, inside the card,
// the current tab's body in a sideways scrolling strip with its arrows.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/theme/palette.h"

namespace calvix::ui {

class AppAccess;
struct RibbonContext;
namespace toolkit {
class Context;
}

// The frame's sizes, in points.
inline constexpr float kRibbonPanelHeight = 126;
inline constexpr float kRibbonCollapsedHeight = 34;
inline constexpr float kRibbonTabRowHeight = 32;
inline constexpr float kRibbonCardHeight = 88;
inline constexpr float kRibbonCardRadius = 10;
inline constexpr float kRibbonCardInsetX = 10;
inline constexpr float kRibbonCardInsetY = 6;

// What the body's scroll area reports after it was laid out.
struct RibbonScrollArea {
    float content_width = 0;
    float visible_min_x = 0, visible_min_y = 0, visible_max_x = 0, visible_max_y = 0;
    float offset = 0;
};

// Which arrows show and how far one click scrolls.
struct RibbonArrows {
    bool left = false;
    bool right = false;
    float step = 0;
    float max_offset = 0;
};
RibbonArrows ribbon_arrows(float content_width, float visible_width, float offset) noexcept;

// The card's right end: the available width, but no closer to the window's
// right edge than the card's left end is to its left edge.
float ribbon_card_width(float available, float cursor_x, float window_min_x,
                        float window_max_x) noexcept;

// Writes the tab's scroll target with the frame number, clamped to
// 0 .. max_offset.
void store_scroll_target(toolkit::Context& context, std::string_view tab, std::uint64_t frame,
                         float target, float max_offset);
// Takes the tab's scroll target out of memory: its offset when it was
// written in this frame or the one before, none otherwise (an older target
// is dropped).
std::optional<float> take_scroll_target(toolkit::Context& context, std::string_view tab,
                                        std::uint64_t frame);

// The two scroll arrows over the strip; a click stores a new target.
void ribbon_scroll_arrows(toolkit::Context& context, const theme::Palette& palette,
                          std::string_view tab, const RibbonScrollArea& area);

// The current tab's body in its scroll area ("ribbon_scroll" and the tab).
void ribbon_strip(const RibbonContext& ribbon, toolkit::Context& context,
                  const theme::Palette& palette);

// The whole ribbon for this frame.
void ribbon_frame(const RibbonContext& ribbon, toolkit::Context& context);

// Installs the frame, the tab bodies this version has, keytip mode and the
// command search into the App; after the dialog framework, whose opener and
// window it wraps.
void install_ribbon(AppAccess& app);

}  // namespace calvix::ui
