// engine/files/file_access_block.h — the per-thread block on file access
// that scripts, and macro steps without the file permission, run under.
//
// A saturating 32-bit counter per thread, 0 at thread start. While it is not
// 0, every file read and write of the file commands on that thread is
// refused before the file system is touched. Raise it with the guard, which
// lowers it again on every way out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calvix::engine {

std::uint32_t file_access_block() noexcept;
// True while any run on this thread holds the block.
inline bool file_access_blocked() noexcept {
    return file_access_block() != 0;
}

class FileAccessBlock {
  public:
    FileAccessBlock() noexcept;
    ~FileAccessBlock();
    FileAccessBlock(const FileAccessBlock&) = delete;
    FileAccessBlock& operator=(const FileAccessBlock&) = delete;
};

// The refusal naming the path.
std::string file_access_blocked_message(std::string_view path);

}  // namespace calvix::engine
