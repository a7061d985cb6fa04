// engine/files/faulty_file_system.cpp — the failing seam for tests.
#include "engine/files/faulty_file_system.h"

#include <algorithm>

namespace calvix::engine {

// Forwards file calls to the real file system, with should_fail run first to count the use and
// choose an error. A nonzero result replaces the real call, except in close, which still releases
// the descriptor. Writes also pass a byte budget that can shorten them before it refuses them.
// Counts run from construction, whether or not a failure is set, so fail(Call::Read, e, 3) set
// after two reads hits the very next one.
int FaultyFileSystem::should_fail(Call call) {
    std::atomic<std::uint32_t>& uses = uses_[static_cast<std::size_t>(call)];
    std::uint32_t now = uses.load();
    // A failed exchange reloads now, so concurrent callers each take their own number. The count
    // stops at UINT32_MAX: wrapping to 0 would end a failure already in force.
    while (now < UINT32_MAX && !uses.compare_exchange_weak(now, now + 1)) {
    }
    // The exchange leaves the old value in now; adding one makes the first use number 1.
    if (now < UINT32_MAX) ++now;
    return fail_call_ == call && now >= fail_from_ ? fail_error_ : 0;
}

calvix::Expected<int, int> FaultyFileSystem::open(const std::string& path, int flags, mode_t mode) {
    if (const int e = should_fail(Call::Open)) return std::unexpected(e);
    return real_.open(path, flags, mode);
}

calvix::Expected<std::size_t, int> FaultyFileSystem::read(int fd, void* buffer, std::size_t size) {
    if (const int e = should_fail(Call::Read)) return std::unexpected(e);
    return real_.read(fd, buffer, size);
}

calvix::Expected<std::size_t, int> FaultyFileSystem::write(int fd, const void* data,
                                                           std::size_t size) {
    if (const int e = should_fail(Call::Write)) return std::unexpected(e);
    if (write_budget_) {
        // The min keeps the unsigned subtraction from wrapping when the budget is set below what
        // was already written. With budget 10 and 8 written, a write of 5 is cut to 2, and the
        // next one fails.
        const std::size_t left = *write_budget_ - std::min(*write_budget_, written_);
        if (left == 0) return std::unexpected(write_error_);
        size = std::min(size, left);
    }
    auto n = real_.write(fd, data, size);
    // Counts what the real write reports, not what was asked for, so short and failed writes don't
    // use up budget.
    if (n) written_ += *n;
    return n;
}

calvix::Expected<std::size_t, int> FaultyFileSystem::pread(int fd, void* buffer, std::size_t size,
                                                           off_t offset) {
    if (const int e = should_fail(Call::Read)) return std::unexpected(e);
    return real_.pread(fd, buffer, size, offset);
}

int FaultyFileSystem::fsync(int fd) {
    if (const int e = should_fail(Call::Fsync)) return e;
    return real_.fsync(fd);
}

int FaultyFileSystem::fchmod(int fd, mode_t mode) {
    if (const int e = should_fail(Call::Fchmod)) return e;
    return real_.fchmod(fd, mode);
}

int FaultyFileSystem::close(int fd) {
    // The descriptor is released even when the close reports a failure, as
    // the system's close does.
    const int e = should_fail(Call::Close);
    const int r = real_.close(fd);
    return e ? e : r;
}

int FaultyFileSystem::fstat(int fd, struct stat& out) {
    if (const int e = should_fail(Call::Fstat)) return e;
    return real_.fstat(fd, out);
}

int FaultyFileSystem::lstat(const std::string& path, struct stat& out) {
    if (const int e = should_fail(Call::Lstat)) return e;
    return real_.lstat(path, out);
}

int FaultyFileSystem::rename(const std::string& from, const std::string& to) {
    if (const int e = should_fail(Call::Rename)) return e;
    return real_.rename(from, to);
}

int FaultyFileSystem::unlink(const std::string& path) {
    if (const int e = should_fail(Call::Unlink)) return e;
    return real_.unlink(path);
}

calvix::Expected<std::string, int> FaultyFileSystem::real_path(const std::string& path) {
    if (const int e = should_fail(Call::RealPath)) return std::unexpected(e);
    return real_.real_path(path);
}

}  // namespace calvix::engine
