// engine/files/tests/temp_folder.h — a fresh folder under the system's
// temporary folder, removed with everything in it when the test ends, and
// small whole-file helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace calvix::engine {

// Makes a private folder for one test and writes and reads whole files in it. mkdtemp puts the
// unique name into the pattern's own buffer and creates the folder, so tests running at once don't
// share one.
struct TempFolder {
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessary-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may leave the folder without write or search permission, and remove_all couldn't
        // empty it then. The error code overloads keep the destructor from throwing on failed file
        // operations.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    std::string file(std::string_view name) const { return (path / name).string(); }

    std::filesystem::path path;
};

inline void write_whole(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace calvix::engine
