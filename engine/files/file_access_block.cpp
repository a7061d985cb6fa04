// engine/files/file_access_block.cpp — the per-thread file-access counter.
#include "engine/files/file_access_block.h"

namespace calvix::engine {

namespace {

// Each guard raises its thread's count and lowers it when destroyed, so with nested guards the
// block lasts until the outermost one ends.
thread_local std::uint32_t t_block = 0;

}  // namespace

std::uint32_t file_access_block() noexcept {
    return t_block;
}

FileAccessBlock::FileAccessBlock() noexcept {
    if (t_block != UINT32_MAX) ++t_block;
}

FileAccessBlock::~FileAccessBlock() {
    // Lowers the current thread's count, so a guard must end on the thread that made it.
    if (t_block != 0) --t_block;
}

std::string file_access_blocked_message(std::string_view path) {
    return std::string(path) +
           ": scripts, and macro steps without the permission, can't read or "
           "write files";
}

}  // namespace calvix::engine
