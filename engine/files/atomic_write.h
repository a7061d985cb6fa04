// engine/files/atomic_write.h — write_file_atomically: a save that replaces
// its target in one step, or not at all.
//
// The bytes go to "{target}.{pid}-{n}.qvtmp" beside the target, a name no
// other save uses, created exclusively with mode 0600 (leftovers of
// processes that no longer run, a save killed midway, are removed first);
// then the file is flushed to disk, takes the target's mode bits (a new
// file: 0666 less the umask), is renamed over the target, and the folder is
// flushed. A symbolic link is never replaced: the save goes to the file it
// names (the temporary file beside that file). A dangling link, a folder or
// any other non-regular target is refused, and so is a target without any
// write permission, even for a user the system would let write it. Every
// failure names the target as given, leaves it byte for byte as it was, and
// removes the temporary file.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "engine/files/file_system.h"

namespace calvix::engine {

// The suffix of the temporary file.
inline constexpr std::string_view kTempSuffix = ".qvtmp";

// What a successful write measured.
struct WriteReport {
    double fsync_ms = 0;  // flushing the file and its folder
};

[[nodiscard]] calvix::Expected<WriteReport, std::string> write_file_atomically(
    std::string_view target, std::string_view bytes, FileSystem& fs = posix_file_system());
// The same with the bytes in pieces, written one after the other.
[[nodiscard]] calvix::Expected<WriteReport, std::string> write_file_atomically(
    std::string_view target, std::span<const std::string> pieces,
    FileSystem& fs = posix_file_system());

// Takes the next piece of a file's bytes over.
using PieceSink = std::function<void(std::string&&)>;
// Makes a file's bytes, handing them to the sink in order; an error (a
// sentence for the user) fails the save with that text.
using PieceProducer = std::function<calvix::Expected<void, std::string>(const PieceSink&)>;

// The same with the bytes made by `produce` while they are written. A
// failure of `produce` or of a write leaves the target as it was; when the
// target cannot be saved over, `produce` still runs (into nothing), and its
// own failure is the one reported.
[[nodiscard]] calvix::Expected<WriteReport, std::string> write_file_atomically(
    std::string_view target, const PieceProducer& produce, FileSystem& fs = posix_file_system());

}  // namespace calvix::engine
