// ui/ribbon/draw/draw_tab.h — the Draw tab's body: object selection, the
// four ready-made pens, the eraser and Ink to Shape, the active tool shown
// from the engine's ink state.
#pragma once

#include <array>
#include <string_view>

namespace calvix::ui {

struct RibbonContext;
struct RibbonControls;
namespace toolkit {
class Context;
}

struct PenPreset {
    std::string_view label;
    std::string_view color;
};
extern const std::array<PenPreset, 4> PEN_PRESETS;

// The width a preset sends: 12 for exactly "Highlighter", 2 for the others.
double pen_preset_width(std::string_view label) noexcept;

void draw_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn);

}  // namespace calvix::ui
