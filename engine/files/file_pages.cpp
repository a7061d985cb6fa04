// engine/files/file_pages.cpp — handing back the pages of a file's bytes, and
// reading them in again from the file.
#include "engine/files/file_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace calvix::engine {

namespace {

std::size_t page_size() noexcept {
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

}  // namespace

FilePages::FilePages(std::string& bytes, std::string path, FileSystem& fs)
    : bytes_(bytes), path_(std::move(path)), fs_(fs) {
    // Opened now, while the file is the one just read: a file put in its
    // place later is not read in its stead.
    const auto fd = fs_.open(path_, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
    if (!fd) return;
    fd_ = *fd;
    struct stat st {};
    if (fs_.fstat(fd_, st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size == static_cast<off_t>(bytes_.size())) {
        known_ = true;
        size_ = st.st_size;
        modified_ = st.st_mtim;
    }
}

FilePages::~FilePages() {
    if (fd_ >= 0) fs_.close(fd_);
}

void FilePages::release(const char* begin, const char* end) noexcept {
    // Nothing is handed back that could not be read in again.
    if (!known_ || begin >= end) return;
    const auto base = reinterpret_cast<std::uintptr_t>(bytes_.data());
    const std::size_t page = page_size();
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(page - 1);
    if (last <= first || first < base || last > base + bytes_.size()) return;
    const std::lock_guard lock(mutex_);
    if (madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0) return;
    Span span{first - base, last - base};
    // Kept ascending and apart: the new span joins any it meets.
    auto at = std::lower_bound(released_.begin(), released_.end(), span);
    if (at != released_.begin() && std::prev(at)->second >= span.first) --at;
    auto past = at;
    while (past != released_.end() && past->first <= span.second) {
        span.first = std::min(span.first, past->first);
        span.second = std::max(span.second, past->second);
        ++past;
    }
    at = released_.erase(at, past);
    released_.insert(at, span);
}

bool FilePages::restore(const char* begin, const char* end) noexcept {
    const std::lock_guard lock(mutex_);
    if (released_.empty() || begin >= end) return true;
    const auto base = reinterpret_cast<std::uintptr_t>(bytes_.data());
    const std::size_t from = reinterpret_cast<std::uintptr_t>(begin) - base;
    const std::size_t to = reinterpret_cast<std::uintptr_t>(end) - base;
    std::vector<Span> kept;
    bool ok = true;
    for (const Span& span : released_) {
        const std::size_t a = std::max(span.first, from);
        const std::size_t b = std::min(span.second, to);
        if (a >= b || !ok) {
            kept.push_back(span);
            continue;
        }
        // The whole pages of the overlap are read in; what lies on either
        // side stays handed back.
        const std::size_t page = page_size();
        const std::size_t lo = ((base + a) & ~(page - 1)) - base;
        const std::size_t hi = std::min(span.second, ((base + b + page - 1) & ~(page - 1)) - base);
        ok = read_again(lo, hi);
        if (span.first < lo) kept.emplace_back(span.first, lo);
        if (!ok) kept.emplace_back(lo, hi);
        if (hi < span.second) kept.emplace_back(hi, span.second);
    }
    released_ = std::move(kept);
    return ok;
}

bool FilePages::read_again(std::size_t from, std::size_t to) noexcept {
    struct stat st {};
    if (!known_ || fs_.fstat(fd_, st) != 0 || st.st_size != size_ ||
        st.st_mtim.tv_sec != modified_.tv_sec || st.st_mtim.tv_nsec != modified_.tv_nsec)
        return false;
    while (from < to) {
        const auto got = fs_.pread(fd_, bytes_.data() + from, to - from, static_cast<off_t>(from));
        if (!got || *got == 0) return false;
        from += *got;
    }
    return true;
}

std::size_t FilePages::released_bytes() const {
    const std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const Span& span : released_) n += span.second - span.first;
    return n;
}

}  // namespace calvix::engine
