// engine/files/read_file.h — read_file_checked: the whole of a regular file,
// read under the file-access block and a size bound.
//
// The file is opened without blocking and judged by the opened handle, so a
// FIFO, a device such as /dev/zero or a folder is refused at once instead of
// hanging or filling memory; the read goes to the end of the file whatever
// size the file claims, and stops past 2 GiB. A large file is read in pieces
// at once; when a piece finds the file shorter than it claimed, the whole
// file is read again in one pass.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "engine/files/file_system.h"
#include "engine/limits.h"

namespace calvix::engine {

// A file of at least this many bytes is read in pieces on several threads at
// once, so the copying and the first touches of the buffer's memory spread
// over the cores; the bytes are the same as one read after another gives.
inline constexpr std::size_t kSplitReadBytes = std::size_t{4} << 20;

// The bytes, or the message: "{path}: …" or the size refusal.
[[nodiscard]] calvix::Expected<std::string, std::string> read_file_checked(
    std::string_view path, FileSystem& fs = posix_file_system(),
    std::size_t max_bytes = kMaxReadFileBytes, std::size_t split_from = kSplitReadBytes);

}  // namespace calvix::engine
