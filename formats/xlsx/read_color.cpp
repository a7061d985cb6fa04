// formats/xlsx/read_color.cpp — colour elements.
#include "formats/xlsx/read_color.h"

#include <algorithm>
#include <cmath>

#include "core/unicode.h"

namespace calvix::xlsx {

namespace {

// Resolves a colour element to a model colour by trying automatic, RGB, theme and indexed forms in
// that order. parse_argb reads the hexadecimal text, and whatever cannot be resolved ends as the
// automatic colour.
std::optional<std::uint32_t> parse_argb(std::string_view text) {
    text = trim_white_space(text);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 8 && text.size() != 6) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        // Eight digits exactly fill the 32 bits, leaving alpha in the top byte for the mask to
        // drop: "FF102030" and "102030" give the same result.
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v & 0xFFFFFF;  // the alpha of ARGB text is not used
}

}  // namespace

model::Color read_color(const XmlElement& e, const IndexedPalette& palette) {
    if (e.attr_bool("auto").value_or(false)) return model::Color::automatic();
    if (const auto rgb = e.attr("rgb")) {
        const auto v = parse_argb(*rgb);
        // Unreadable RGB text ends the search here; theme and indexed are not tried.
        return v ? model::Color::rgb(*v) : model::Color::automatic();
    }
    if (const auto theme = e.attr_u32("theme"); theme && *theme <= 11) {
        std::int16_t tint = 0;
        if (const auto t = e.attr_number("tint")) {
            // Tint is kept in thousandths, so -0.25 becomes -250; clamping first makes the cast to
            // 16 bits fit.
            const double scaled = std::clamp(std::round(*t * 1000), -1000.0, 1000.0);
            tint = static_cast<std::int16_t>(scaled);
        }
        return model::Color::theme(static_cast<std::uint8_t>(*theme), tint);
    }
    if (const auto indexed = e.attr_u32("indexed"); indexed && *indexed < palette.size()) {
        return model::Color::rgb(palette[*indexed]);
    }
    return model::Color::automatic();
}

}  // namespace calvix::xlsx
