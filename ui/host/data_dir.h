// ui/host/data_dir.h — the folder that holds the settings files and the
// logs, and the switch that keeps a run from touching it.
//
// The folder is "$XDG_CONFIG_HOME/Tessary" when that variable holds an
// absolute path, else "$HOME/.config/Tessary"; without either there is no
// data folder and the program runs without a log file or settings. Nothing
// is created here: writers create the folder (0700) when they need it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/expected.h"

namespace calvix::ui {

inline constexpr const char* kNoPrefsEnvVar = "CALVIX_NO_PREFS";

// The rule on given variable values (nullptr: unset).
std::optional<std::filesystem::path> data_dir_from(const char* xdg_config_home, const char* home);
// The rule on the process's environment.
std::optional<std::filesystem::path> data_dir();

// CALVIX_NO_PREFS is set (to any value, even empty): no log file, and no
// settings read or written.
bool prefs_disabled() noexcept;

// Creates `folder` and its missing parents, each new one with mode 0700.
// An existing folder is left as it is. The failure names the folder.
[[nodiscard]] calvix::Expected<void, std::string> create_private_folders(
    const std::filesystem::path& folder);

}  // namespace calvix::ui
