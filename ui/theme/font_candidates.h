// ui/theme/font_candidates.h — where font files may be: for each family the
// interface draws with and for each script fallback group, an ordered list
// of candidate files over Windows, macOS and Linux locations (also the host
// folders a sandboxed Linux application sees under /run/host). One list
// serves every platform: a candidate that does not exist is skipped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::ui::theme {

struct FontCandidate {
    std::string path;
    std::uint32_t index = 0;  // face inside a collection file

    friend bool operator==(const FontCandidate&, const FontCandidate&) = default;
};

using FontCandidates = std::vector<FontCandidate>;

// The Windows fonts folder: %WINDIR%\Fonts, or C:\Windows\Fonts when WINDIR
// is unset or not valid UTF-8.
std::string windows_fonts_dir();
// $HOME/Library/Fonts/<name> (an unset or non-UTF-8 HOME counts as empty).
std::string home_library_font_path(std::string_view name);

// Each folder joined with "/" and each name, folder-major, face index 0.
FontCandidates folder_cross_product(std::span<const std::string_view> folders,
                                    std::span<const std::string_view> names);
// The folder joined with each file name by the platform's separator ("/"
// here: a backslash names no file on Linux), face index 0; the folder is
// used as given, even when it ends with a separator.
FontCandidates folder_font_candidates(std::string_view folder,
                                      std::span<const std::string_view> files);
// The Windows fonts folder joined with "\" and each name.
FontCandidates windows_font_names(const std::string& windows_dir,
                                  std::span<const std::string_view> names);

// Windows names, then the macOS paths, then the Noto and general Linux
// folders × the Linux names, then the extra path.
FontCandidates script_candidates(std::span<const std::string_view> windows_names,
                                 std::span<const std::string_view> mac_paths,
                                 std::span<const std::string_view> linux_names,
                                 std::string_view extra);
// Noto Sans CJK in each CJK folder: the single-language file (face 0), then
// the collection at `ttc_index`.
FontCandidates noto_cjk_candidates(std::string_view code, std::uint32_t ttc_index);

// The candidates of a script fallback group ("sys-thai", …) and of a named
// family ("ui", "cell-bold", …); empty for a name that is neither.
FontCandidates script_group_candidates(std::string_view group);
FontCandidates family_candidates(std::string_view family);

}  // namespace calvix::ui::theme
