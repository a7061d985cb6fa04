// ui/theme/font_setup.cpp — building the font definitions: the script
// fallback groups first, then each named family's list (its own face, the
// toolkit's defaults, the fallbacks), the cell face spliced in before the
// fallbacks of the interface, serif and monospace families, and a last check
// that the toolkit can parse every face it is handed.
#include "ui/theme/font_setup.h"

#include <algorithm>
#include <array>

#include "core/unicode.h"
#include "ui/theme/face_catalogue.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::theme {

namespace {

// Order matters: "ui" must come before "ui-bold", and "cell" before its styles. A style without a
// face of its own borrows "sys-ui" or "sys-cell", and family_font_list drops any name that has no
// face in the definitions yet.
constexpr std::array<std::string_view, 8> kNamedFamilies{
    "ui", "ui-bold", "cell", "cell-bold", "cell-italic", "cell-bold-italic", "serif", "mono"};

constexpr std::string_view kHack = "Hack";

bool holds(const std::vector<std::string>& list, std::string_view name) {
    return std::ranges::find(list, name) != list.end();
}

// Step 1: the script groups in order, each its first readable candidate; a
// group that meets a file an earlier group loaded is already covered.
std::vector<std::string> load_script_groups(toolkit::FontDefinitions& fonts, std::uint8_t language,
                                            const FontWarning& warn) {
    std::array<std::string_view, 8> groups{"sys-cjk-han-zh", "sys-cjk-han-ja", "sys-cjk-hangul",
                                           "sys-thai",       "sys-lao",        "sys-hebrew",
                                           "sys-symbols",    "sys-symbols-2"};
    // The first Han group loaded comes first among the fallbacks. If the Noto collection is the
    // only CJK font, Japanese loads its face 0 and the other two groups stop at the same path;
    // otherwise Chinese loads face 2.
    if (language == kJapaneseLanguage) std::swap(groups[0], groups[1]);
    std::vector<std::string> loaded_names, loaded_paths;
    for (const std::string_view group : groups) {
        for (const FontCandidate& candidate : script_group_candidates(group)) {
            // Only the path is compared, not the face index, so another face of a loaded
            // collection also ends the group.
            if (holds(loaded_paths, candidate.path)) break;
            // Candidates go in one at a time because load_first_font does not report which path
            // won, and the check above has to run before each of them.
            if (auto face = load_first_font(std::span(&candidate, 1), warn)) {
                fonts.insert(std::string(group), std::move(*face));
                loaded_names.emplace_back(group);
                loaded_paths.push_back(candidate.path);
                break;
            }
        }
    }
    return loaded_names;
}

std::vector<std::string> family_font_list(toolkit::FontDefinitions& fonts, std::string_view family,
                                          const toolkit::FontDefinitions& defaults, bool has_hack,
                                          const std::vector<std::string>& fallbacks,
                                          const FontWarning& warn) {
    std::vector<std::string> list;
    const std::string own = "sys-" + std::string(family);
    const FontCandidates candidates = family_candidates(family);
    if (auto face = load_first_font(candidates, warn)) {
        fonts.insert(own, std::move(*face));
        list.push_back(own);
    } else if (family == "ui-bold") {
        // Without a bold face the regular one stands in, so the text keeps its font and loses only
        // the weight. If "sys-ui" was not loaded either, the erase below removes the name.
        list.emplace_back("sys-ui");
    } else if (family.starts_with("cell-")) {
        list.emplace_back("sys-cell");
    }
    const toolkit::FontFamily stock{
        family == "mono" ? toolkit::FamilyKind::Monospace : toolkit::FamilyKind::Proportional, {}};
    if (const auto* d = defaults.family(stock)) list.insert(list.end(), d->begin(), d->end());
    // The toolkit's default list may already hold this face, and a second entry would be
    // redundant.
    if (has_hack && !holds(list, kHack)) list.emplace_back(kHack);
    list.insert(list.end(), fallbacks.begin(), fallbacks.end());
    std::erase_if(list, [&](const std::string& name) { return !fonts.contains(name); });
    return list;
}

// Step 4: the cell face before the first fallback (or at the end).
void splice_cell_face(std::vector<std::string>& list, const std::vector<std::string>& fallbacks) {
    if (holds(list, "sys-cell")) return;
    // With the list "sys-ui", "Hack", "sys-thai" and "sys-thai" as a fallback, the cell face lands
    // between "Hack" and "sys-thai". If no fallback is present the search returns the end, and the
    // face is appended.
    const auto at =
        std::ranges::find_if(list, [&](const std::string& n) { return holds(fallbacks, n); });
    list.insert(at, "sys-cell");
}

}  // namespace

toolkit::FontDefinitions setup_fonts(std::uint8_t language, const FontWarning& warn) {
    // Needs a name to live until the function returns; an unnamed temporary would end at once, and
    // each candidate's folder would be looked up anew.
    FolderScan scan;
    const toolkit::FontDefinitions defaults = toolkit::FontDefinitions::toolkit_default();
    toolkit::FontDefinitions fonts = defaults;
    const std::vector<std::string> fallbacks = load_script_groups(fonts, language, warn);
    const bool has_hack = fonts.contains(kHack);
    for (const std::string_view family : kNamedFamilies)
        fonts.families[toolkit::FontFamily::named(std::string(family))] =
            family_font_list(fonts, family, defaults, has_hack, fallbacks, warn);
    if (fonts.contains("sys-cell"))
        for (const std::string_view family : {"ui", "ui-bold", "serif", "mono"})
            splice_cell_face(fonts.families[toolkit::FontFamily::named(std::string(family))],
                             fallbacks);
    // Has to follow the splice, so that the default proportional family gets the cell face as
    // well.
    fonts.families[toolkit::FontFamily{toolkit::FamilyKind::Proportional, {}}] =
        fonts.families[toolkit::FontFamily::named("ui")];
    // The names are collected into a list of their own first, so removing a face does not disturb
    // the map being walked.
    for (const std::string& name : unreadable_font_names(fonts)) {
        if (warn) warn("dropping font " + name + ": Dear ImGui can't parse it");
        fonts.remove(name);
    }
    // The cell-font mapping asks the registry which families exist; with
    // the face catalogue unset that is this set-up's own families.
    std::vector<std::string> loaded;
    // Runs after the drop, and a family whose list is empty is not published.
    for (const std::string_view family : kNamedFamilies)
        if (const auto* list = fonts.family(toolkit::FontFamily::named(std::string(family)));
            list && !list->empty())
            loaded.emplace_back(family);
    publish_loaded_families(std::move(loaded));
    return fonts;
}

std::vector<std::string> unreadable_font_names(const toolkit::FontDefinitions& fonts) {
    std::vector<std::string> out;
    for (const auto& [name, face] : fonts.font_data)
        if (font_is_unreadable(face)) out.push_back(name);
    return out;
}

std::string_view cell_font_family(std::string_view font_name, bool bold, bool italic) {
    std::string lower(font_name);
    // Only ASCII letters are folded, so the result does not depend on the locale.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto has = [&](std::string_view part) { return lower.find(part) != std::string::npos; };
    // Tested before serif and style, so "Courier New" in bold gives "mono" and the style is not
    // kept. "Microsoft Sans Serif" contains "sans", fails the serif test below and ends up in a
    // cell family.
    if (has("courier") || has("mono") || has("consolas")) return "mono";
    if (has("times") || has("georgia") || has("cambria") || (has("serif") && !has("sans")) ||
        has("garamond"))
        return "serif";
    if (bold && italic) return "cell-bold-italic";
    if (bold) return "cell-bold";
    if (italic) return "cell-italic";
    return "cell";
}

toolkit::FontId ui_font(float size) {
    return toolkit::FontId{size, toolkit::FontFamily::named("ui")};
}

std::string glyph_fallback_copy(std::string_view text, const toolkit::Context& context,
                                const toolkit::FontId& font) {
    std::string out;
    // Enough for well-formed text: each replacement takes at most the three bytes of the character
    // it replaces.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_code_point(text, pos);
        // The context is asked only about these three code points; all others are copied without a
        // glyph lookup.
        const bool lacks =
            (c == 0x2715 || c == 0x2713 || c == 0x2303) && !context.has_glyph(font.family, c);
        if (!lacks)
            append_utf8(out, c);
        else if (c == 0x2715)
            append_utf8(out, 0x00D7);
        else if (c == 0x2713)
            append_utf8(out, 0x2714);
        else
            out += '^';
    }
    return out;
}

std::string ui_glyph_fallback_text(const toolkit::Context& context, std::string_view text) {
    // The size has no effect here, since only the family is used for the lookup.
    return glyph_fallback_copy(text, context, ui_font(13.0f));
}

}  // namespace calvix::ui::theme
