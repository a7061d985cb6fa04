// ui/grid_cell/icon_set_icon.cpp — arrows, rating bars and discs of the
// icon sets, coloured from red through amber to green by band.
#include "ui/grid_cell/icon_set_icon.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "model/rules/conditional_format.h"

namespace calvix::ui::grid {

namespace {

// Draws one conditional-format icon with ImGui primitives. paint_icon_set_icon gets the number of
// icons from the set's name, takes a band colour from icon_set_color and picks the shape by words
// found in the lowercased name, with a disc when none match. Arrows and discs use the band colour,
// while the rating bar and its ring have fixed colours.
constexpr ScreenColor kIconRed = opaque_hex(0xD13B2F);
constexpr ScreenColor kIconAmber = opaque_hex(0xF2B82E);
constexpr ScreenColor kIconGreen = opaque_hex(0x2E9E4F);
constexpr ScreenColor kIconGrey = opaque_hex(0xA0A0A0);
constexpr ScreenColor kBarBlue = opaque_hex(0x2B7CD3);

// The clamp comes before the cast because converting a float outside 0 to 255 to a byte is
// undefined; an index past the last icon makes f exceed 1.
std::uint8_t blend(float low, float high, float f) {
    return static_cast<std::uint8_t>(std::clamp(low * (1 - f) + high * f, 0.0f, 255.0f));
}

bool contains_word(std::string_view lower, std::string_view word) {
    return lower.find(word) != std::string_view::npos;
}

}  // namespace

ScreenColor icon_set_color(std::size_t count, std::size_t index) noexcept {
    if (count == 3) {
        static constexpr ScreenColor kThree[3] = {kIconRed, kIconAmber, kIconGreen};
        return index < 3 ? kThree[index] : kIconGrey;
    }
    // The ends equal kIconRed and kIconGreen. For 5 icons, index 2 gives f = 0.5 and the colour
    // (127, 108, 63). A count of 0 or 1 takes the red end and avoids dividing by zero.
    const float f = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0;
    return opaque_rgb(blend(209, 46, f), blend(59, 158, f), blend(47, 79, f));
}

void paint_icon_set_icon(const CellPainter& painter, const ScreenRect& square,
                         std::string_view name, std::size_t index) {
    if (!painter.list) return;
    ImDrawList& list = *painter.list;
    const std::size_t n = model::icon_set_count(name);
    std::string lower(name);
    std::ranges::transform(lower, lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    const ScreenColor color = icon_set_color(n, index);
    const float cx = (square.x0 + square.x1) / 2, cy = (square.y0 + square.y1) / 2;
    const float h = square.width() / 2;

    if (contains_word(lower, "arrow")) {
        // Tested before index 0, so the single icon of a one-icon set points up.
        if (index + 1 == n)
            list.AddTriangleFilled({cx, cy - h}, {cx + h, cy + 0.1f * h}, {cx - h, cy + 0.1f * h},
                                   color);
        else if (index == 0)
            list.AddTriangleFilled({cx, cy + h}, {cx - h, cy - 0.1f * h}, {cx + h, cy - 0.1f * h},
                                   color);
        else
            list.AddTriangleFilled({cx + h, cy}, {cx - 0.1f * h, cy - h}, {cx - 0.1f * h, cy + h},
                                   color);
        return;
    }
    if (contains_word(lower, "rating") || contains_word(lower, "quarter")) {
        // The half point off the radius leaves room for half of the one-point stroke inside the
        // square's width.
        list.AddCircle({cx, cy}, h - 0.5f, kIconGrey, 0, 1);
        const float full = square.y1 - square.y0 - 4;
        // In a square 16 high, full is 12, so index 2 of 4 icons rises 12 * 2 / 3 = 8 points. An
        // index past the end counts as the last and fills the bar.
        const float rise =
            full * static_cast<float>(std::min(index, n - 1)) / static_cast<float>(n - 1);
        // The lowest band has no rise and shows the empty ring. Screen y grows downward, so the
        // bar's top is its bottom minus the rise.
        if (rise > 0)
            list.AddRectFilled({square.x0 + 2, square.y1 - 2 - rise},
                               {square.x1 - 2, square.y1 - 2}, kBarBlue, 1);
        return;
    }
    list.AddCircleFilled({cx, cy}, h - 0.5f, color);
}

}  // namespace calvix::ui::grid
