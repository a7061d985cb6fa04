// model/styles/theme.h — Theme: the workbook's twelve theme colour slots, its
// theme fonts and its effects preset, and the default theme every new
// workbook starts with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::model {

// Theme colour slots by index. Files name them lt1, dk1, lt2, dk2, accent1..6,
// hlink, folHlink: note the light/dark order of the first four.
enum class ThemeSlot : std::uint8_t {
    Light1 = 0,
    Dark1 = 1,
    Light2 = 2,
    Dark2 = 3,
    Accent1 = 4,
    Accent2 = 5,
    Accent3 = 6,
    Accent4 = 7,
    Accent5 = 8,
    Accent6 = 9,
    Hyperlink = 10,
    FollowedHyperlink = 11,
};
inline constexpr std::size_t kThemeColorCount = 12;

// A typeface the theme names for one script ("Jpan", "Arab", …).
struct ScriptTypeface {
    std::string script;
    std::string typeface;

    friend bool operator==(const ScriptTypeface&, const ScriptTypeface&) = default;
};

struct Theme {
    std::string name;
    // 0xRRGGBB per slot, indexed by ThemeSlot.
    std::array<std::uint32_t, kThemeColorCount> colors{};
    std::string major_font;     // headings, Latin text
    std::string minor_font;     // body text; fonts marked `minor` use it
    std::string major_font_ea;  // East Asian; empty when none
    std::string minor_font_ea;
    std::string major_font_cs;  // complex scripts; empty when none
    std::string minor_font_cs;
    std::vector<ScriptTypeface> major_font_scripts;
    std::vector<ScriptTypeface> minor_font_scripts;
    // The chart effects preset, by name; empty for the built-in one, which
    // files name kDefaultEffects.
    std::string effects;

    static constexpr std::string_view kDefaultEffects = "Ostrel";

    // "Ostrel" with its colours and Calibri for headings and body.
    static Theme default_theme();

    friend bool operator==(const Theme&, const Theme&) = default;
};

}  // namespace calvix::model
