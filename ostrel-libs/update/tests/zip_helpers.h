// ostrel-libs/update/tests/zip_helpers.h — writes a zip archive of named
// entries with Unix modes, as the release process packs a portable copy.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ostrel::update::testing {

// Packs in-memory entries into an archive through libzip; a name ending in a slash becomes a
// folder entry, and other names become files with the given bytes. A failed step marks the running
// test as failed and returns early.
struct ZipEntry {
    std::string name, bytes;
    mode_t mode = S_IFREG | 0644;
};

inline void make_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& e : entries) {
        // The zero leaves the bytes with the caller. libzip reads them at zip_close(), so entries
        // must stay alive until then.
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t i = e.name.ends_with("/")
                            ? zip_dir_add(z, e.name.c_str(), 0)
                            : zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE);
        // A folder entry takes no source, so it is freed here; a successful zip_file_add() takes
        // it over.
        if (e.name.ends_with("/")) zip_source_free(src);
        ASSERT_GE(i, 0) << e.name;
        // Unix modes sit in the upper 16 bits: 0100644 is 0x81A4 and is stored as 0x81A40000.
        zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(e.mode) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

}  // namespace ostrel::update::testing
