// engine/file_access.cpp — the per-thread file-access block.
#include "engine/file_access.h"

#include <limits>

namespace calvix::engine {

namespace {

// Each thread counts its own blocks, so no lock is needed, and a block doesn't extend to work
// handed to another thread.
thread_local std::uint32_t block_count = 0;

}  // namespace

bool file_access_blocked() noexcept {
    return block_count != 0;
}

std::string file_access_blocked_message(std::string_view path) {
    return std::string(path) +
           ": scripts, and macro steps without the permission, can't read or write files";
}

FileAccessBlock::FileAccessBlock() noexcept {
    // Wrapping to 0 here would lift the block while runs still hold it.
    if (block_count != std::numeric_limits<std::uint32_t>::max()) ++block_count;
}

FileAccessBlock::~FileAccessBlock() {
    // Decrementing 0 would wrap to the maximum and leave the thread blocked.
    if (block_count != 0) --block_count;
}

}  // namespace calvix::engine
