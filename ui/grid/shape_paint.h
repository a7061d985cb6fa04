// ui/grid/shape_paint.h — one drawn shape of a sheet on the grid: its
// outline and fill by kind (rectangles, ellipses, triangles, lines, arrows,
// text boxes, icons, ink strokes) and its text, wrapped and aligned inside
// its rectangle, with an optional outline around the letters.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/objects/shape.h"
#include "ui/grid/geometry.h"

namespace calvix::model {
struct Theme;
}

namespace calvix::ui::grid {

// A shape colour on screen: Rgb as it is, Theme through the workbook's theme
// and the tint; none for Auto.
std::optional<ImU32> shape_color(const model::Color& color, const model::Theme& theme) noexcept;

// The icon code an Icon shape draws for `name` (ASCII case ignored); none
// for a name the icon table lacks.
std::optional<std::uint8_t> shape_icon_code(std::string_view name) noexcept;

struct ShapePaint {
    ImDrawList& painter;
    const model::Shape& shape;
    const model::Theme& theme;
    ScreenRect rect;
    float zoom = 0.8f;
    // The text box editor holds this shape's text: its text is not drawn.
    bool text_in_editor = false;
};

void paint_shape(const ShapePaint& p);

}  // namespace calvix::ui::grid
