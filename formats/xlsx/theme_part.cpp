// formats/xlsx/theme_part.cpp — the theme part reader.
#include "formats/xlsx/theme_part.h"

#include "core/unicode.h"

namespace calvix::xlsx {

namespace {

// Overlays a default theme with whatever a parsed theme part supplies, so a missing or unreadable
// piece leaves the default standing. Colour slots are read first, then the effects name, then the
// fonts; the helpers write through references into the theme and touch them only when they hold a
// usable value. A missing themeElements or fontScheme ends the reading early with what is gathered
// so far. Script font lists differ: once a fontScheme is present they are replaced, even by empty
// lists.
std::optional<std::uint32_t> hex_u32(std::string_view text) {
    text = trim_white_space(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Eight hex digits fill 32 bits exactly, so this bound keeps the shift below from losing
    // leading digits; a lone "+" is empty by now and refused.
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        std::uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        // Earlier digits move up four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value << 4 | digit;
    }
    return value;
}

void read_slot(const XmlElement& slot, std::uint32_t& color) {
    if (const XmlElement* srgb = slot.child("srgbClr"); srgb && srgb->attr("val")) {
        // The mask drops a leading alpha byte, so "FF336699" is kept as 0x336699. An unreadable
        // val keeps the old colour, and sysClr is not tried.
        if (const auto v = hex_u32(*srgb->attr("val"))) color = *v & 0xFFFFFF;
        return;
    }
    const XmlElement* sys = slot.child("sysClr");
    if (!sys) return;
    if (const auto last = sys->attr("lastClr")) {
        if (const auto v = hex_u32(*last)) {
            color = *v & 0xFFFFFF;
            return;
        }
    }
    // Reached only when lastClr is absent or unreadable; names other than these two leave the
    // colour alone.
    const auto val = sys->attr("val");
    if (val == "window") color = 0xFFFFFF;
    if (val == "windowText") color = 0x000000;
}

void read_face(const XmlElement* group, std::string_view child, std::string& font) {
    if (!group) return;
    const XmlElement* face = group->child(child);
    if (!face) return;
    const auto typeface = face->attr("typeface");
    if (typeface && !typeface->empty()) font = std::string(*typeface);
}

}  // namespace

std::vector<model::ScriptTypeface> theme_script_fonts(const XmlElement& font_group) {
    std::vector<model::ScriptTypeface> out;
    for (const XmlElement& e : font_group.children) {
        if (e.name != "font") continue;
        // Tested before each addition, so the list stops at exactly the limit and later fonts are
        // dropped.
        if (out.size() == kMaxThemeScriptFonts) break;
        out.push_back({std::string(e.attr("script").value_or("")),
                       std::string(e.attr("typeface").value_or(""))});
    }
    return out;
}

model::Theme read_theme_part(const XmlElement& root) {
    model::Theme theme = model::Theme::default_theme();
    if (const auto name = root.attr("name")) theme.name = std::string(*name);
    const XmlElement* elements = root.child("themeElements");
    if (!elements) return theme;
    if (const XmlElement* scheme = elements->child("clrScheme")) {
        // Slots are looked up by name, and the indexes are not in sequence: dk1 fills colors[1],
        // lt1 fills colors[0].
        for (const auto& [slot, index] : kThemeColorSlots) {
            if (const XmlElement* e = scheme->child(slot)) read_slot(*e, theme.colors[index]);
        }
    }
    // The format scheme's name is the effects preset; the built-in one's
    // name stands for none chosen.
    if (const XmlElement* format = elements->child("fmtScheme"))
        if (const auto name = format->attr("name"); name && *name != model::Theme::kDefaultEffects)
            theme.effects = std::string(*name);
    const XmlElement* fonts = elements->child("fontScheme");
    if (!fonts) return theme;
    const XmlElement* major = fonts->child("majorFont");
    const XmlElement* minor = fonts->child("minorFont");
    read_face(major, "latin", theme.major_font);
    read_face(major, "ea", theme.major_font_ea);
    read_face(major, "cs", theme.major_font_cs);
    read_face(minor, "latin", theme.minor_font);
    read_face(minor, "ea", theme.minor_font_ea);
    read_face(minor, "cs", theme.minor_font_cs);
    theme.major_font_scripts =
        major ? theme_script_fonts(*major) : std::vector<model::ScriptTypeface>{};
    theme.minor_font_scripts =
        minor ? theme_script_fonts(*minor) : std::vector<model::ScriptTypeface>{};
    return theme;
}

}  // namespace calvix::xlsx
