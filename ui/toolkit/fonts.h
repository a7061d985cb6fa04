// ui/toolkit/fonts.h — FontDefinitions: the faces the toolkit may draw with
// and the families that order them, as a plain value the font set-up builds
// and a Context installs. A family's first face draws every character it
// has; each later face only fills in the characters the earlier ones lack.
//
// Dear ImGui bakes glyphs ahead into one atlas, so a Context also keeps the
// set of characters to bake; texts in scripts outside the usual set (CJK,
// Hangul) add theirs, and the atlas is rebuilt before the next frame.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace calvix::ui::toolkit {

// One face: a font file's bytes (shared with the file cache, never copied)
// and the index of the face inside a collection file. The toolkit's own
// built-in face has no bytes.
struct FontData {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::uint32_t index = 0;

    bool builtin() const noexcept { return !bytes; }
};

enum class FamilyKind : std::uint8_t { Proportional, Monospace, Named };

struct FontFamily {
    FamilyKind kind = FamilyKind::Proportional;
    std::string name;  // Named families only

    static FontFamily named(std::string name) { return {FamilyKind::Named, std::move(name)}; }
    friend auto operator<=>(const FontFamily&, const FontFamily&) = default;
};

// A font of one size (points) in one family.
struct FontId {
    float size = 13;
    FontFamily family;

    friend bool operator==(const FontId&, const FontId&) = default;
};

// The name of the toolkit's built-in face.
inline constexpr std::string_view kBuiltinFontName = "ProggyClean";

struct FontDefinitions {
    // Faces by name, in insertion order (names are unique).
    std::vector<std::pair<std::string, FontData>> font_data;
    std::map<FontFamily, std::vector<std::string>> families;

    // The toolkit's defaults: its built-in face heading both the
    // proportional and the monospace family. (Dear ImGui has no "Hack".)
    static FontDefinitions toolkit_default();

    const FontData* find(std::string_view name) const noexcept;
    bool contains(std::string_view name) const noexcept { return find(name) != nullptr; }
    // Adds or replaces the face called `name`.
    void insert(std::string name, FontData data);
    // Removes the face and its name from every family.
    void remove(std::string_view name);
    const std::vector<std::string>* family(const FontFamily& f) const noexcept;
};

}  // namespace calvix::ui::toolkit
