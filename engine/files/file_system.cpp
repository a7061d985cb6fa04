// engine/files/file_system.cpp — the POSIX implementation of the seam.
#include "engine/files/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

namespace calvix::engine {

namespace {

// Turns each system call's -1 into the errno value, read straight after the call before anything
// else can overwrite it. The object holds no state, so one instance serves all callers and
// threads.
class PosixFileSystem final : public FileSystem {
  public:
    calvix::Expected<int, int> open(const std::string& path, int flags, mode_t mode) override {
        // O_CLOEXEC is set in the open itself, so no other thread can start a program in between
        // that inherits the descriptor.
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
        if (fd < 0) return std::unexpected(errno);
        return fd;
    }
    // A count below `size` is a success, and 0 for a non-empty request means the end of the file.
    calvix::Expected<std::size_t, int> read(int fd, void* buffer, std::size_t size) override {
        const ssize_t n = ::read(fd, buffer, size);
        if (n < 0) return std::unexpected(errno);
        return static_cast<std::size_t>(n);
    }
    calvix::Expected<std::size_t, int> write(int fd, const void* data, std::size_t size) override {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) return std::unexpected(errno);
        return static_cast<std::size_t>(n);
    }
    int fsync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }
    // Only starts the writing of the data and drops the call's result, so it cannot stand in for
    // `fsync`.
    void start_writeback(int fd, off_t offset, off_t length) override {
        ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
    }
    int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode) == 0 ? 0 : errno; }
    int close(int fd) override { return ::close(fd) == 0 ? 0 : errno; }
    // The descriptor belongs to this call from here on: the caller must neither use nor close it
    // again, and never learns the close's result.
    void close_without_waiting(int fd) override {
        try {
            std::thread([fd] { ::close(fd); }).detach();
        } catch (const std::system_error&) {
            ::close(fd);
        }
    }
    int fstat(int fd, struct stat& out) override { return ::fstat(fd, &out) == 0 ? 0 : errno; }
    int lstat(const std::string& path, struct stat& out) override {
        return ::lstat(path.c_str(), &out) == 0 ? 0 : errno;
    }
    int rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int unlink(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
    calvix::Expected<std::string, int> real_path(const std::string& path) override {
        // Given a null buffer, realpath allocates the result with malloc, so it must go back
        // through free.
        std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
        if (!resolved) return std::unexpected(errno);
        return std::string(resolved.get());
    }
};

}  // namespace

// Has a body in the base class, so an implementation that does not override it must hand out real
// descriptors.
calvix::Expected<std::size_t, int> FileSystem::pread(int fd, void* buffer, std::size_t size,
                                                     off_t offset) {
    const ssize_t n = ::pread(fd, buffer, size, offset);
    if (n < 0) return std::unexpected(errno);
    return static_cast<std::size_t>(n);
}

FileSystem& posix_file_system() {
    // Built on the first call; the language makes that safe when several threads arrive together.
    static PosixFileSystem instance;
    return instance;
}

std::string system_error_text(int error) {
    return std::system_category().message(error);
}

}  // namespace calvix::engine
