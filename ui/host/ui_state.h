// ui/host/ui_state.h — UiState: the interface state kept from one run to the
// next in ui.json (theme, ribbon and bar state, switches, recent files,
// language and scale).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/i18n/language.h"
#include "ui/limits.h"

namespace calvix::ui {

struct UiState {
    static constexpr std::size_t kMaxRecent = kMaxRecentFiles;
    static constexpr std::uint16_t kMinScale = kMinInterfaceScale;
    static constexpr std::uint16_t kMaxScale = kMaxInterfaceScale;

    bool dark = false;
    // Start-up sets it before ui.json is read; the record's own default is off.
    bool system_theme = false;
    std::string ribbon_tab = "Home";
    bool ribbon_collapsed = false;
    bool formula_bar_expanded = false;
    bool status_bar = true;
    bool animations = true;
    bool autocomplete = true;
    bool autosave = false;
    // Most recent first, no two equal, at most kMaxRecent (add_recent keeps
    // it so; reading does not enforce it).
    std::vector<std::string> recent;
    LanguageIndex language = kEnglish;
    // Percent, 75..200; 100 stands for the automatic size.
    std::uint16_t interface_scale = 100;
    // Never saved: the id of a ribbon box that should take the keyboard focus
    // ("home.fontName", …); cleared by the box that takes it.
    std::string focus_request;
    // Never saved: a ribbon menu a keytip asked to open, for one frame.
    std::optional<std::string> menu_to_open;

    friend bool operator==(const UiState&, const UiState&) = default;
};

// Puts `path` first in the recent list: an equal entry is removed, entries
// past the 20th are dropped.
void add_recent(UiState& state, std::string path);

}  // namespace calvix::ui
