// ui/theme/face_catalogue.h — the installed font faces by family and what the
// font set-up makes of them: the names the font-name drop-down offers, the
// workbook font names the machine has, each such name's four style families
// ("fnt:Arial:nn", "fnt:Arial:bn", …) built from the faces' files, and the
// registry of the families the last font set-up defined, which the cell-font
// mapping asks.
//
// The process-wide catalogue is a once-cell that nothing in this program
// fills, so the drop-down offers the 17 fixed names and no per-font family
// exists; every routine also takes a catalogue of the caller's (tests, a
// later scan of the machine's fonts).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/fonts.h"

namespace calvix::ui::theme {

struct FaceEntry {
    std::string family;              // the primary family name
    std::vector<std::string> names;  // every family name the face is known by
    std::string path;
    std::uint32_t index = 0;  // the face inside a collection file
    float weight = 400;       // 400 regular; 600 and above bold
    bool italic = false;
};
using FaceCatalogue = std::vector<FaceEntry>;

// The font-name drop-down's fixed names, in their order.
inline constexpr std::array<std::string_view, 17> kFixedFontNames = {
    "Aptos",    "Aptos Narrow", "Arial",           "Calibri",      "Cambria",   "Candara",
    "Consolas", "Courier New",  "Garamond",        "Georgia",      "Helvetica", "Helvetica Neue",
    "Segoe UI", "Tahoma",       "Times New Roman", "Trebuchet MS", "Verdana"};

// The process-wide catalogue, or null while it is unset (always, here).
const FaceCatalogue* face_catalogue() noexcept;

// "fnt-src:<path>:<index>" and "fnt:<name>:<b|n><i|n>".
std::string font_source_key(const FaceEntry& face);
std::string font_family_key(std::string_view name, bool bold, bool italic);

// The fixed names, then the catalogue's other families in case-insensitive
// order without repeats.
std::vector<std::string> font_name_choices(const FaceCatalogue* catalogue);
std::vector<std::string> font_name_choices();
// Of the requested names, those the catalogue knows (ASCII case ignored),
// once each, sorted by their lower-case forms.
std::vector<std::string> known_font_names(const FaceCatalogue* catalogue,
                                          const std::vector<std::string>& requested);
std::vector<std::string> known_font_names(const std::vector<std::string>& requested);
// The faces of one family, by weight, upright before italic, face index.
std::vector<FaceEntry> faces_of_family(const FaceCatalogue* catalogue, std::string_view name);
std::vector<FaceEntry> faces_of_family(std::string_view name);

// Reads the faces' files into `definitions` (a file already there is not
// read again) and defines up to four named families for `name`, each its
// primary and regular face followed by the proportional family's faces;
// the family keys defined, in the order regular, bold, italic, bold italic.
std::vector<std::string> load_family_variants(toolkit::FontDefinitions& definitions,
                                              std::string_view name,
                                              const std::vector<FaceEntry>& faces);
std::vector<std::string> load_catalogue_family(const FaceCatalogue* catalogue,
                                               toolkit::FontDefinitions& definitions,
                                               std::string_view name);
std::vector<std::string> load_catalogue_family(toolkit::FontDefinitions& definitions,
                                               std::string_view name);

// Replaces the registry of loaded families; any thread may ask it.
void publish_loaded_families(std::vector<std::string> names);
// Whether the last published set holds exactly `name`.
bool is_loaded_family(std::string_view name);

}  // namespace calvix::ui::theme
