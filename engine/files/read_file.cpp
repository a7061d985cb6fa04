// engine/files/read_file.cpp — bounded reads of regular files.
#include "engine/files/read_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

#include "core/huge_pages.h"
#include "core/usable_processors.h"
#include "engine/files/file_access_block.h"
#include "engine/json_format/worker_threads.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

std::string system_failure(std::string_view path, int error) {
    return std::string(path) + ": " + system_error_text(error);
}

constexpr std::string_view kTooLargeMessage = "files larger than 2 GB aren't supported";

// Reads the first `size` bytes of the file into `out`, in pieces on several
// threads. Gives `size`; 0 when a piece met the end of the file first (the
// file shrank) or no thread could be had, so the caller reads it again in
// one pass; or the error of the first piece that failed.
[[nodiscard]] calvix::Expected<std::size_t, int> read_in_pieces(FileSystem& fs, int fd, char* out,
                                                                std::size_t size,
                                                                std::size_t split_from) {
    const unsigned threads = std::clamp(usable_processors(), 1u, kMaxReadThreads);
    const std::size_t least = std::max<std::size_t>(split_from / 4, 1);
    const std::size_t pieces = std::clamp<std::size_t>(size / least, 1, std::size_t{threads} * 2);
    std::vector<int> errors(pieces, 0);
    std::vector<std::uint8_t> ended(pieces, 0);
    try {
        run_indexed_work(pieces, threads, [&](std::size_t i) {
            const std::size_t begin = size * i / pieces;
            const std::size_t end = size * (i + 1) / pieces;
            // Each piece's pages are faulted in by the thread that fills them.
            prefault_for_writing(out + begin, end - begin);
            for (std::size_t at = begin; at < end;) {
                const auto n = fs.pread(fd, out + at, end - at, static_cast<off_t>(at));
                if (!n && n.error() == EINTR) continue;
                if (!n) {
                    errors[i] = n.error();
                    return;
                }
                if (*n == 0) {
                    ended[i] = 1;
                    return;
                }
                at += *n;
            }
        });
    } catch (const std::system_error&) {
        return 0;
    }
    for (const int error : errors)
        if (error != 0) return std::unexpected(error);
    for (const std::uint8_t e : ended)
        if (e != 0) return 0;
    return size;
}

}  // namespace

calvix::Expected<std::string, std::string> read_file_checked(std::string_view path, FileSystem& fs,
                                                             std::size_t max_bytes,
                                                             std::size_t split_from) {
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

    // A file that already says it is too large is refused before a byte is
    // read. One byte past the bound tells a file that grew while it was read.
    const auto claimed = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    if (claimed > max_bytes) return std::unexpected(std::string(kTooLargeMessage));
    const std::size_t cap = max_bytes + 1;
    std::string bytes;
    // Growing leaves the new bytes unset: the reads fill them. Their pages
    // are faulted in in one call rather than asked for as huge pages: on a
    // machine short of free memory a huge-page fault waits for the kernel
    // to reclaim and compact, and a read of 250 MB took from 80 ms to a
    // second instead of a steady 150 to 240 ms.
    const auto grow = [&bytes](std::size_t size, bool prefault) {
        bytes.resize_and_overwrite(size, [](char*, std::size_t n) { return n; });
        if (prefault) prefault_for_writing(bytes.data(), bytes.size());
    };
    const bool split = claimed >= split_from && claimed <= max_bytes;
    grow(std::min(cap, std::max<std::size_t>(claimed, 4096) + 1), !split);
    std::size_t filled = 0;
    if (split) {
        const auto read = read_in_pieces(fs, *fd, bytes.data(), claimed, split_from);
        if (!read) return std::unexpected(system_failure(path, read.error()));
        filled = *read;
    }
    // On to the end of the file, which may lie past the size it claimed.
    while (filled < cap) {
        if (filled == bytes.size()) grow(std::min(cap, bytes.size() * 2), true);
        const auto n =
            fs.pread(*fd, bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(filled));
        if (!n) {
            if (n.error() == EINTR) continue;
            return std::unexpected(system_failure(path, n.error()));
        }
        if (*n == 0) break;
        filled += *n;
    }
    if (filled > max_bytes) return std::unexpected(std::string(kTooLargeMessage));
    bytes.resize(filled);
    return bytes;
}

}  // namespace calvix::engine
