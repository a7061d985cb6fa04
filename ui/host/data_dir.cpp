// ui/host/data_dir.cpp — the data folder rule and private folder creation.
#include "ui/host/data_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace calvix::ui {

// Works out where the data folder lies from environment values and creates folders that only their
// owner can enter. Working out the path never touches the disk; create_private_folders does that
// separately, for whatever path it is given.
std::optional<std::filesystem::path> data_dir_from(const char* xdg_config_home, const char* home) {
    if (xdg_config_home && xdg_config_home[0] == '/')
        return std::filesystem::path(xdg_config_home) / "Tessary";
    if (home && home[0] != '\0') return std::filesystem::path(home) / ".config" / "Tessary";
    return std::nullopt;
}

std::optional<std::filesystem::path> data_dir() {
    return data_dir_from(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

bool prefs_disabled() noexcept {
    return std::getenv(kNoPrefsEnvVar) != nullptr;
}

calvix::Expected<void, std::string> create_private_folders(const std::filesystem::path& folder) {
    // The missing folders from the outermost in, so each is made 0700
    // before anything is put in it.
    std::vector<std::filesystem::path> missing;
    // Climbs until a folder exists. For /a/b/c with only /a present, the list becomes c, b. Any
    // stat failure counts as missing, so mkdir reports the real reason.
    for (std::filesystem::path p = folder; !p.empty(); p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return std::unexpected(p.string() + ": " +
                                       std::error_code(ENOTDIR, std::generic_category()).message());
            break;
        }
        missing.push_back(p);
        // The root is its own parent, so without this check the climb would never end; a relative
        // path ends by becoming empty.
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another process may have made the folder since the stat, and
        // a trailing slash lists the same folder twice.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return std::unexpected(folder.string() + ": " +
                                   std::error_code(errno, std::generic_category()).message());
    }
    return {};
}

}  // namespace calvix::ui
