// ui/theme/font_files.h — reading font files for the font set-up: the first
// readable face of a candidate list, with every file that passed kept in a
// process-wide cache (read from disk at most once; never evicted, so a file
// changed on disk is not noticed until the program restarts).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/theme/font_candidates.h"
#include "ui/toolkit/fonts.h"

namespace calvix::ui::theme {

// Where the font set-up's warnings go (the log by default).
using FontWarning = std::function<void(std::string_view)>;
inline constexpr std::string_view kFontLogTarget = "Tessary::theme::font_setup";
void log_font_warning(std::string_view message);

// The first candidate whose face is readable, sharing the cached bytes. A
// missing file is skipped silently; a file read from disk that fails the
// readability test is not cached and is reported through `warn` ("skipping
// font …") on every attempt.
std::optional<toolkit::FontData> load_first_font(std::span<const FontCandidate> candidates,
                                                 const FontWarning& warn = log_font_warning);

// The readability test: the face at `index` parses, has a "cmap" table of at
// least 4 bytes, and that table parses. The toolkit's built-in face passes.
bool font_is_unreadable(const toolkit::FontData& face);

// While one lives on a thread, load_first_font on that thread looks at each
// folder once and skips the candidates of folders that do not exist (a font
// set-up tries hundreds of candidates, most in folders this system lacks).
class FolderScan {
  public:
    FolderScan();
    ~FolderScan();
    FolderScan(const FolderScan&) = delete;
    FolderScan& operator=(const FolderScan&) = delete;
    // Whether the folder holding `path` exists (asked once per folder).
    bool folder_exists(std::string_view path);

  private:
    FolderScan* outer_;
    std::map<std::string, bool, std::less<>> folders_;
};

// The whole file at `path` (counted in font_file_reads), or none when it is
// missing, unreadable, not a regular file or too large.
std::optional<std::shared_ptr<const std::vector<std::uint8_t>>> read_font_file(
    const std::string& path);

// Files read from disk by load_first_font and read_font_file so far in this
// process.
std::uint64_t font_file_reads() noexcept;

}  // namespace calvix::ui::theme
