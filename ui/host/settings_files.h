// ui/host/settings_files.h — ui.json and prefs.json: reading them into
// UiState and Prefs, writing them back, and the start-up and exit steps that
// do so.
//
// Reading is all or nothing per file: malformed JSON, a byte-order mark,
// anything after the value, nesting deeper than 128, a duplicate key or a
// member of the wrong type makes the whole file invalid and the record keeps
// what it had. Unknown members are skipped. An array in place of the object
// holds the members in key order. `language` and `interfaceScale` never
// invalidate a file. Every failure is silent.
//
// Writing replaces each file in one step (a temporary file renamed over it),
// so a crash mid-write leaves the previous file whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "engine/prefs.h"
#include "ui/host/ui_state.h"

namespace calvix::ui {

inline constexpr std::string_view kUiStateFile = "ui.json";
inline constexpr std::string_view kPrefsFile = "prefs.json";

// Reads ui.json text into a record starting from the record defaults. The
// error text is for tests; callers drop it.
[[nodiscard]] calvix::Expected<UiState, std::string> read_ui_state(std::string_view text);
// Reads prefs.json text; members the file lacks take the default options.
[[nodiscard]] calvix::Expected<engine::Prefs, std::string> read_prefs(std::string_view text);

// The pretty-printed files: members in key order, two-space indentation, no
// line break after the closing brace.
std::string write_ui_state(const UiState& state);
std::string write_prefs(const engine::Prefs& prefs);

// What start-up and exit know of the environment.
struct SettingsPlace {
    bool disabled = false;                        // CALVIX_NO_PREFS
    std::optional<std::filesystem::path> folder;  // the data folder
    LanguageIndex preferred_language = kEnglish;  // the user's language

    // From the process's environment.
    static SettingsPlace from_environment();
};

// Start-up: fills `state` and `prefs` from the files of `place` (see the
// rules above). With settings disabled both stay as given (English, the
// defaults); otherwise the language starts as the preferred one and the
// theme follows the system until ui.json says otherwise, and the ribbon
// always starts on "Home".
void load_settings(UiState& state, engine::Prefs& prefs, const SettingsPlace& place);

// Exit: writes ui.json then prefs.json into the data folder (created 0700),
// each whole or not at all; a failure of one does not stop the other. Does
// nothing when settings are disabled or there is no data folder. The result
// names the files that could not be written (empty on success).
std::string save_settings(const UiState& state, const engine::Prefs& prefs,
                          const SettingsPlace& place);

}  // namespace calvix::ui
