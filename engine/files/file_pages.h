// engine/files/file_pages.h — FilePages: the bytes of a file read whole for
// opening, whose pages the reader hands back as it goes through them and
// which are read in again from the file, should the reader come back to them.
//
// Only the pages wholly inside a range handed back go (the memory then reads
// as zeros until it is read in again). A page read in again must be the
// file's as it was read: the file is opened anew and refused when its size
// or modification time changed since; the reader's checks (a zip entry's
// CRC-32) catch the rest.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/releasable_bytes.h"
#include "engine/files/file_system.h"

namespace calvix::engine {

class FilePages final : public ReleasableBytes {
  public:
    // `bytes` holds the whole file at `path` as read just now; both outlive
    // this object, which never changes the bytes' size.
    FilePages(std::string& bytes, std::string path, FileSystem& fs = posix_file_system());
    FilePages(const FilePages&) = delete;
    FilePages& operator=(const FilePages&) = delete;
    ~FilePages() override;

    void release(const char* begin, const char* end) noexcept override;
    [[nodiscard]] bool restore(const char* begin, const char* end) noexcept override;

    // The bytes handed back and not read in again (for tests and accounting).
    std::size_t released_bytes() const;

  private:
    // Offsets into the bytes, page-aligned, of the pages handed back.
    using Span = std::pair<std::size_t, std::size_t>;
    bool read_again(std::size_t from, std::size_t to) noexcept;

    std::string& bytes_;
    std::string path_;
    FileSystem& fs_;
    bool known_ = false;  // the file's size and time when it was read
    off_t size_ = 0;
    timespec modified_{};
    int fd_ = -1;
    mutable std::mutex mutex_;
    std::vector<Span> released_;  // ascending, apart
};

}  // namespace calvix::engine
