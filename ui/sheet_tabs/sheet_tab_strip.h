// ui/sheet_tabs/sheet_tab_strip.h — the row of sheet tabs at the bottom of a
// document window in a horizontally scrolling strip: a click activates a
// sheet, a double click renames it in place, dragging a tab moves it (with
// Ctrl held: copies it) and a secondary click opens its context menu. Every
// change goes to the engine through `App::dispatch`.
#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/theme/palette.h"

namespace calvix::ui {

class AppAccess;
namespace toolkit {
class Context;
}

struct SheetTab {
    std::string name;
    // The sheet's position in the workbook (hidden sheets count): the value
    // sent as "sheet".
    std::uint64_t index = 0;
    bool has_color = false;
    std::array<std::uint8_t, 3> color{};
    bool active = false;
    friend bool operator==(const SheetTab&, const SheetTab&) = default;
};

struct SheetTabColours {
    theme::Color surface_raised, text, accent, hover, surface_2;
};

// The strip in an area of `size` at the layout cursor: the wheel over it
// scrolls the tabs sideways; `reveal` scrolls the active tab into view.
void sheet_tab_strip(toolkit::Context& context, const std::vector<SheetTab>& tabs, AppAccess& app,
                     const SheetTabColours& colours, bool reveal, ImVec2 size);

// The tabs, left to right from the layout cursor, touching.
void draw_sheet_tabs(toolkit::Context& context, const std::vector<SheetTab>& tabs, AppAccess& app,
                     const SheetTabColours& colours, bool reveal);

// The width of a tab whose label is `w` wide: at least 72 px.
inline float sheet_tab_width(float w) noexcept {
    return w + 32 > 72 ? w + 32 : 72;
}

}  // namespace calvix::ui
