// ui/app_state/paper_sizes.h — the papers the interface offers, in the order the
// Size menu and the Page Setup dialog list them. B4 to B6 are the JIS
// sizes, the "(ISO)" names the ISO ones; each name is what the page setup
// commands are sent.
#pragma once

#include <array>
#include <string_view>

namespace calvix::ui {

inline constexpr std::array<std::string_view, 20> kOfferedPaperSizes = {
    "Letter",
    "Legal",
    "Tabloid",
    "Executive",
    "A3",
    "A4",
    "A5",
    "A6",
    "B4",
    "B5",
    "B6",
    "Japanese Postcard",
    "Japanese Double Postcard",
    "Japanese Envelope #3",
    "Japanese Envelope #4",
    "Japanese Envelope Kaku #2",
    "Japanese Envelope Kaku #3",
    "B4 (ISO)",
    "B5 (ISO)",
    "B6 (ISO)",
};

}  // namespace calvix::ui
