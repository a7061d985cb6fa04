// ostrel-libs/update/locations.cpp — choosing the updater's folders.
#include "ostrel-libs/update/locations.h"

#include <cstdlib>
#include <system_error>

namespace ostrel::update {
namespace fs = std::filesystem;

// Picks the data and cache folders from the running executable's path and the environment.
// update_locations resolves /proc/self/exe and hands the path to locations_for_executable, which
// looks for the portable marker; without a marker, or without a usable path, control falls to
// standard_locations and so to the per-user folder found here. A relative XDG_DATA_HOME or HOME is
// ignored, so no result depends on the working directory. Nothing here creates a folder.
std::optional<fs::path> local_app_data_dir(const EnvLookup& env) {
    if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg);
    if (auto home = env("HOME"); home && fs::path(*home).is_absolute())
        return fs::path(*home) / ".local" / "share";
    return std::nullopt;
}

calvix::Expected<UpdateLocations, std::string> standard_locations(std::string_view display_name,
                                                                  const EnvLookup& env) {
    auto base = local_app_data_dir(env);
    if (!base) return std::unexpected(std::string("no per-user data folder on this system"));
    // Data and cache are the same folder here; only a portable copy splits them.
    return UpdateLocations{*base / display_name, *base / display_name};
}

calvix::Expected<UpdateLocations, std::string> locations_for_executable(
    std::string_view display_name, const fs::path& executable, const EnvLookup& env) {
    fs::path folder = executable.parent_path();
    if (folder.empty()) return standard_locations(display_name, env);
    std::error_code ec;
    // A failed status call is not a regular file either, so an unreadable marker means the
    // standard folders.
    if (fs::is_regular_file(fs::status(folder / "portable.txt", ec))) {
        std::string name;
        // Spaces are dropped: "My App" gives "MyAppData/data" and "MyAppData/cache".
        for (char c : display_name)
            if (c != ' ') name += c;
        fs::path root = folder / (name + "Data");
        return UpdateLocations{root / "data", root / "cache"};
    }
    return standard_locations(display_name, env);
}

calvix::Expected<UpdateLocations, std::string> update_locations(std::string_view display_name) {
    EnvLookup env = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return standard_locations(display_name, env);
    return locations_for_executable(display_name, self, env);
}

}  // namespace ostrel::update
