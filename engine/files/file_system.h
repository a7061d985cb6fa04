// engine/files/file_system.h — FileSystem: the one seam every file read and
// write of the file commands goes through, so tests can make any call fail,
// or a write stop after a given number of bytes, and check that a failed
// save loses nothing.
//
// The calls keep POSIX meaning: each gives 0 (or a count, or a descriptor)
// on success and the errno value on failure, never throws and never retries
// by itself (callers loop over short reads and writes and EINTR).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "core/expected.h"

namespace calvix::engine {

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // open(2) with O_CLOEXEC added; the descriptor or errno.
    [[nodiscard]] virtual calvix::Expected<int, int> open(const std::string& path, int flags,
                                                          mode_t mode) = 0;
    [[nodiscard]] virtual calvix::Expected<std::size_t, int> read(int fd, void* buffer,
                                                                  std::size_t size) = 0;
    // pread(2): reads at `offset` without moving the file position; may be
    // called from several threads at once.
    [[nodiscard]] virtual calvix::Expected<std::size_t, int> pread(int fd, void* buffer,
                                                                   std::size_t size, off_t offset);
    [[nodiscard]] virtual calvix::Expected<std::size_t, int> write(int fd, const void* data,
                                                                   std::size_t size) = 0;
    virtual int fsync(int fd) = 0;
    // Asks the system to start writing the `length` bytes at `offset` to
    // storage, without waiting for them: the flush that ends a save then
    // has less left to wait for. A hint, which may do nothing; it reports
    // nothing.
    virtual void start_writeback(int /*fd*/, off_t /*offset*/, off_t /*length*/) {}
    virtual int fchmod(int fd, mode_t mode) = 0;
    virtual int close(int fd) = 0;
    // Closes a descriptor whose close may take long (the last hold on a
    // large file that was replaced, whose storage the close frees) without
    // waiting for it, where the implementation can; here: at once.
    virtual void close_without_waiting(int fd) { close(fd); }
    virtual int fstat(int fd, struct stat& out) = 0;
    // lstat(2): a symbolic link is described, not followed.
    virtual int lstat(const std::string& path, struct stat& out) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int unlink(const std::string& path) = 0;
    // The path with every symbolic link resolved, or errno.
    [[nodiscard]] virtual calvix::Expected<std::string, int> real_path(const std::string& path) = 0;
};

// The operating system's calls.
FileSystem& posix_file_system();

// The system's text for an errno value ("No such file or directory").
std::string system_error_text(int error);

}  // namespace calvix::engine
