// engine/macros/recorder/file_use.h — FileUse: whether a command reads or
// writes a file when it is given a path, as its command row says.
#pragma once

#include <cstdint>

namespace calvix::engine {

// None; reads the file named by its "path" parameter (an import, a picture);
// writes one (a print, an export, the saved bytes).
enum class FileUse : std::uint8_t { None, Reads, Writes };

}  // namespace calvix::engine
