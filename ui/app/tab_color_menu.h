// ui/app/tab_color_menu.h — the Tab Color submenu of a sheet tab's menu: "No
// Color", the workbook's ten theme colours and the ten standard colours as
// plain swatch buttons (the full colour picker comes with a later version).
// A pick sends "sheet.tabColor" for the tab's sheet and closes the menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace calvix::ui {

class App;

// The standard colours, in the order the picker shows them.
inline constexpr std::array<std::string_view, 10> kStandardColors = {
    "#C00000", "#FF0000", "#FFC000", "#FFFF00", "#92D050",
    "#00B050", "#00B0F0", "#0070C0", "#002060", "#7030A0"};

// "#" and the colour's red, green and blue as two upper-case hex digits.
std::string hex_color_text(std::uint32_t rgb);

// The submenu's content for sheet `sheet`, inside its open menu.
void tab_color_menu(App& app, std::uint64_t sheet);

}  // namespace calvix::ui
