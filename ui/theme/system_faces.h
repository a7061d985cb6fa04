// ui/theme/system_faces.h — naming the usable faces of a list of system
// faces ("ostrel-<position>-<family>-<style>"), with the two tests applied:
// families left out (the large CJK and Adobe families) and the few faces
// known to draw well. The font set-up hands the namer an empty list, so no
// system face is added in this program.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace calvix::ui::theme {

struct SystemFace {
    std::string family;
    std::string style;  // "Regular", "Bold" …
    std::vector<std::uint8_t> bytes;
};

// True when the family begins (bytes, case kept) with a left-out prefix.
bool is_excluded_family(std::string_view family) noexcept;
// True for the exact (family, style) pairs known to draw well.
bool is_known_face(std::string_view family, std::string_view style) noexcept;

// The passing faces in input order, each named by its position among all.
std::vector<std::pair<std::string, std::reference_wrapper<const SystemFace>>> name_system_faces(
    std::span<const SystemFace> faces, bool known_only);

}  // namespace calvix::ui::theme
