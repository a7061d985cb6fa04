// engine/prefs.h — Prefs: the user's options that the engine holds for every
// document (saved by the interface as prefs.json), with their defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calvix::engine {

// Which statistics of the selection the status bar shows.
struct StatusBarStats {
    bool average = true;
    bool count = true;
    bool numerical_count = false;
    bool minimum = false;
    bool maximum = false;
    bool sum = true;

    friend bool operator==(const StatusBarStats&, const StatusBarStats&) = default;
};

struct Prefs {
    std::string enter_direction = "down";
    bool autocomplete = true;
    std::string user_name = "Tessary User";
    std::string default_font = "Calibri";
    float default_font_size = 11.0f;
    // How many sheets a new workbook gets (clamped to 1..255 when used).
    std::uint64_t sheets_in_new_workbook = 1;
    bool r1c1 = false;
    std::vector<std::string> user_dictionary;
    bool formula_bar = true;
    StatusBarStats status_bar;

    friend bool operator==(const Prefs&, const Prefs&) = default;
};

// The options of a fresh installation.
inline Prefs default_options() {
    return Prefs{};
}

}  // namespace calvix::engine
