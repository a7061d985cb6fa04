// ui/app_state/appearance_state.h — AppearanceState: how the interface is drawn,
// as the App keeps it between frames: the desktop's light or dark setting
// and its watcher, whether the interface is dark this frame, and the state
// of the font atlas (installed, waiting for a rebuild, and for which
// language's texts).
#pragma once

#include <optional>

#include "ui/app_state/theme_channel.h"
#include "ui/i18n/tr.h"

namespace calvix::ui {

struct AppearanceState {
    // The desktop theme watcher's channel; none without a watcher.
    std::optional<ThemeReceiver> desktop_theme;
    // The last setting the desktop reported.
    DesktopTheme desktop_dark = DesktopTheme::Unknown;
    // The interface is drawn dark this frame (the setting, or the desktop's
    // when the setting follows the system).
    bool dark_effective = false;
    bool fonts_installed = false;
    bool fonts_pending = false;
    std::optional<bool> fonts_lang_non_japanese;
    // The language whose table texts the font atlas was asked to hold.
    std::optional<LanguageIndex> glyphs_language;
};

}  // namespace calvix::ui
