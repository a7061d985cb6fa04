// engine/file_access.h — the per-thread block on file access that scripts and
// macro steps without the file permission run under.
//
// The block is a saturating count, 0 when a thread starts: a run raises it
// for its whole length (FileAccessBlock) and lowers it on every way out, so
// nested runs keep it raised until the outermost ends. While it is above 0,
// the engine reads and writes no file on that thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calvix::engine {

// True while any run on this thread holds the block.
bool file_access_blocked() noexcept;

// The refusal of a read or write of `path` while the block is held.
std::string file_access_blocked_message(std::string_view path);

// Holds the block for its lifetime.
class FileAccessBlock {
  public:
    FileAccessBlock() noexcept;
    ~FileAccessBlock();
    FileAccessBlock(const FileAccessBlock&) = delete;
    FileAccessBlock& operator=(const FileAccessBlock&) = delete;
};

}  // namespace calvix::engine
