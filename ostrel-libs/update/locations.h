// ostrel-libs/update/locations.h — where the updater keeps its own files: a
// portable copy (a "portable.txt" beside its executable) keeps them in a
// "{Name}Data" folder beside itself, any other copy in the user's local
// application-data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace ostrel::update {

struct UpdateLocations {
    std::filesystem::path data;   // "self-update.txt"
    std::filesystem::path cache;  // "downloads", "launcher-update-helper", "launcher-update"
    friend bool operator==(const UpdateLocations&, const UpdateLocations&) = default;
};

// The environment as the lookup sees it (tests pass their own).
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// $XDG_DATA_HOME when it is absolute, else $HOME/.local/share (when HOME is
// absolute), else nothing.
std::optional<std::filesystem::path> local_app_data_dir(const EnvLookup& env);

calvix::Expected<UpdateLocations, std::string> standard_locations(std::string_view display_name,
                                                                  const EnvLookup& env);
calvix::Expected<UpdateLocations, std::string> locations_for_executable(
    std::string_view display_name, const std::filesystem::path& executable, const EnvLookup& env);
// The running copy's locations, from the process environment.
calvix::Expected<UpdateLocations, std::string> update_locations(std::string_view display_name);

inline std::filesystem::path downloads_dir(const UpdateLocations& l) {
    return l.cache / "downloads";
}

}  // namespace ostrel::update
