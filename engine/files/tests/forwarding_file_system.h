// engine/files/tests/forwarding_file_system.h — a FileSystem that hands every
// call to the operating system's; a test derives from it and overrides only
// the calls it bends.
#pragma once

#include "engine/files/file_system.h"

namespace calvix::engine {

// Each call is forwarded on its own and its result comes back unchanged. Bending one call leaves
// its neighbours alone: a test that overrides read() still gets the real pread(), and close() and
// close_without_waiting() are likewise separate. A call that is pure virtual in FileSystem needs a
// forwarder here, or the classes derived from this one stay abstract.
class ForwardingFileSystem : public FileSystem {
  public:
    [[nodiscard]] calvix::Expected<int, int> open(const std::string& p, int f, mode_t m) override {
        return real_.open(p, f, m);
    }
    [[nodiscard]] calvix::Expected<std::size_t, int> read(int fd, void* b, std::size_t n) override {
        return real_.read(fd, b, n);
    }
    [[nodiscard]] calvix::Expected<std::size_t, int> pread(int fd, void* b, std::size_t n,
                                                           off_t at) override {
        return real_.pread(fd, b, n, at);
    }
    [[nodiscard]] calvix::Expected<std::size_t, int> write(int fd, const void* d,
                                                           std::size_t n) override {
        return real_.write(fd, d, n);
    }
    int fsync(int fd) override { return real_.fsync(fd); }
    void start_writeback(int fd, off_t at, off_t n) override { real_.start_writeback(fd, at, n); }
    int fchmod(int fd, mode_t m) override { return real_.fchmod(fd, m); }
    int close(int fd) override { return real_.close(fd); }
    void close_without_waiting(int fd) override { real_.close_without_waiting(fd); }
    int fstat(int fd, struct stat& s) override { return real_.fstat(fd, s); }
    int lstat(const std::string& p, struct stat& s) override { return real_.lstat(p, s); }
    int rename(const std::string& a, const std::string& b) override { return real_.rename(a, b); }
    int unlink(const std::string& p) override { return real_.unlink(p); }
    [[nodiscard]] calvix::Expected<std::string, int> real_path(const std::string& p) override {
        return real_.real_path(p);
    }

  protected:
    // Protected so that an override can still make the real call, before or after what it bends.
    // It is a reference and owns nothing, so the file system behind it must outlive this object.
    FileSystem& real_ = posix_file_system();
};

}  // namespace calvix::engine
