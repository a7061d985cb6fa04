// ui/theme/system_faces.cpp — the system face filters and names.
#include "ui/theme/system_faces.h"

#include <array>

namespace calvix::ui::theme {

namespace {

// Compared as raw prefixes, so one entry covers a whole group: "Source Sans" also drops "Source
// Sans 3", while "Noto Sans CJK" leaves plain "Noto Sans" in.
constexpr std::array<std::string_view, 6> kExcludedPrefixes = {
    "Adobe", "Source Han", "Source Sans", "Source Serif", "Noto Sans CJK", "Noto Serif CJK"};

struct KnownFace {
    std::string_view family, style;
};
constexpr std::array<KnownFace, 5> kKnownFaces{{
    {"NanumGothic", "Regular"},
    {"BIZ UDPGothic", "Regular"},
    {"BIZ UDPGothic", "Bold"},
    {"Noto Sans Symbols", "Regular"},
    {"Noto Sans Symbols 2", "Regular"},
}};

}  // namespace

bool is_excluded_family(std::string_view family) noexcept {
    for (const std::string_view prefix : kExcludedPrefixes)
        if (family.starts_with(prefix)) return true;
    return false;
}

// Both strings must match in full: "Bold Italic" does not pass on the strength of a "Bold" entry.
bool is_known_face(std::string_view family, std::string_view style) noexcept {
    for (const KnownFace& k : kKnownFaces)
        if (k.family == family && k.style == style) return true;
    return false;
}

// The result refers into the storage behind `faces`, so that storage must outlive it and must not
// be reallocated meanwhile.
std::vector<std::pair<std::string, std::reference_wrapper<const SystemFace>>> name_system_faces(
    std::span<const SystemFace> faces, bool known_only) {
    std::vector<std::pair<std::string, std::reference_wrapper<const SystemFace>>> out;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const SystemFace& f = faces[i];
        if (is_excluded_family(f.family)) continue;
        if (known_only && !is_known_face(f.family, f.style)) continue;
        // `i` counts skipped faces too, so the numbers can have gaps, and two faces with equal
        // family and style still get different names.
        out.emplace_back("ostrel-" + std::to_string(i) + "-" + f.family + "-" + f.style,
                         std::cref(f));
    }
    return out;
}

}  // namespace calvix::ui::theme
