// engine/files/read_file.cpp — bounded reads of regular files.
#include "engine/files/read_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "core/huge_pages.h"
#include "engine/files/file_access_block.h"

namespace calvix::engine {

namespace {

std::string system_failure(std::string_view path, int error) {
    return std::string(path) + ": " + system_error_text(error);
}

}  // namespace

std::expected<std::string, std::string> read_file_checked(std::string_view path, FileSystem& fs,
                                                          std::size_t max_bytes) {
    if (file_access_block() != 0) return std::unexpected(file_access_blocked_message(path));
    const std::string name(path);
    const auto fd = fs.open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
    if (!fd) return std::unexpected(system_failure(path, fd.error()));
    struct Closer {
        FileSystem& fs;
        int fd;
        ~Closer() { fs.close(fd); }
    } closer{fs, *fd};

    struct stat st {};
    if (const int e = fs.fstat(*fd, st)) return std::unexpected(system_failure(path, e));
    if (!S_ISREG(st.st_mode)) return std::unexpected(name + ": only regular files can be opened");

    // One byte past the bound tells a file that is too large. The size the
    // file claims only sizes the first buffer.
    const std::size_t cap = max_bytes + 1;
    std::string bytes;
    const auto claimed = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    // Growing leaves the new bytes unset: the reads fill them.
    const auto grow = [&bytes](std::size_t size) {
        bytes.resize_and_overwrite(size, [](char*, std::size_t n) { return n; });
        advise_huge_pages(bytes.data(), bytes.size());
    };
    grow(std::min(cap, std::max<std::size_t>(claimed, 4096) + 1));
    std::size_t filled = 0;
    while (filled < cap) {
        if (filled == bytes.size()) grow(std::min(cap, bytes.size() * 2));
        const auto n = fs.read(*fd, bytes.data() + filled, bytes.size() - filled);
        if (!n) {
            if (n.error() == EINTR) continue;
            return std::unexpected(system_failure(path, n.error()));
        }
        if (*n == 0) break;
        filled += *n;
    }
    if (filled > max_bytes)
        return std::unexpected(std::string("files larger than 2 GB aren't supported"));
    bytes.resize(filled);
    return bytes;
}

}  // namespace calvix::engine
