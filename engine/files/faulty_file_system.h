// engine/files/faulty_file_system.h — FaultyFileSystem: the file-system seam
// over the real one, made to fail one kind of call (always, or from its n-th
// use) or to stop writing after a byte budget, for the tests that prove a
// failed save leaves the target as it was.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "engine/files/file_system.h"

namespace calvix::engine {

class FaultyFileSystem final : public FileSystem {
  public:
    enum class Call : std::uint8_t {
        Open,
        Read,
        Write,
        Fsync,
        Fchmod,
        Close,
        Fstat,
        Lstat,
        Rename,
        Unlink,
        RealPath
    };

    // Fails `call` with `error` from its `nth` use on (1 for the first).
    void fail(Call call, int error, std::uint32_t nth = 1) {
        fail_call_ = call;
        fail_error_ = error;
        fail_from_ = nth;
    }
    // Writes at most `bytes` in all; past them a write fails with `error`
    // (a write crossing the budget is cut short first, as a full disk does).
    void limit_writes(std::size_t bytes, int error) {
        write_budget_ = bytes;
        write_error_ = error;
    }
    std::size_t bytes_written() const noexcept { return written_; }

    [[nodiscard]] calvix::Expected<int, int> open(const std::string& path, int flags,
                                                  mode_t mode) override;
    [[nodiscard]] calvix::Expected<std::size_t, int> read(int fd, void* buffer,
                                                          std::size_t size) override;
    // Counted and failed as a read.
    [[nodiscard]] calvix::Expected<std::size_t, int> pread(int fd, void* buffer, std::size_t size,
                                                           off_t offset) override;
    [[nodiscard]] calvix::Expected<std::size_t, int> write(int fd, const void* data,
                                                           std::size_t size) override;
    int fsync(int fd) override;
    int fchmod(int fd, mode_t mode) override;
    int close(int fd) override;
    int fstat(int fd, struct stat& out) override;
    int lstat(const std::string& path, struct stat& out) override;
    int rename(const std::string& from, const std::string& to) override;
    int unlink(const std::string& path) override;
    [[nodiscard]] calvix::Expected<std::string, int> real_path(const std::string& path) override;

  private:
    // The error `call` fails with now, or 0 to pass it through.
    int should_fail(Call call);

    FileSystem& real_ = posix_file_system();
    std::optional<Call> fail_call_;
    int fail_error_ = 0;
    std::uint32_t fail_from_ = 1;
    // Reads may come from several threads at once.
    std::atomic<std::uint32_t> uses_[11] = {};
    std::optional<std::size_t> write_budget_;
    int write_error_ = 0;
    std::size_t written_ = 0;
};

}  // namespace calvix::engine
