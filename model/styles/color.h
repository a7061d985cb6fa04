// model/styles/color.h — Color (automatic, fixed RGB, or a theme slot with a tint),
// the resolved RGB triple, tinting and reading hexadecimal colour text.
//
// Every colour the workbook model stores (fonts, fills, borders, tabs,
// drawings) is a Color. It is a small value type: copying it copies eight
// bytes, and two colours are equal exactly when kind and payload are equal, so
// a theme colour is never equal to the RGB value it happens to resolve to.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace calvix::model {

struct Theme;

// A resolved colour as drawing code uses it.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Color {
  public:
    enum class Kind : std::uint8_t { Auto = 0, Rgb = 1, Theme = 2 };

    // The automatic colour; whoever draws chooses its RGB.
    constexpr Color() noexcept = default;
    static constexpr Color automatic() noexcept { return Color(); }
    // A fixed colour 0xRRGGBB; the top eight bits are kept but never used.
    static constexpr Color rgb(std::uint32_t value) noexcept {
        Color c;
        c.kind_ = Kind::Rgb;
        c.value_ = value;
        return c;
    }
    // Theme slot `index` (0 to 11 are meaningful), lightened (tint > 0) or
    // darkened (tint < 0) by tint/1000.
    static constexpr Color theme(std::uint8_t index, std::int16_t tint = 0) noexcept {
        Color c;
        c.kind_ = Kind::Theme;
        c.index_ = index;
        c.tint_ = tint;
        return c;
    }

    constexpr Kind kind() const noexcept { return kind_; }
    constexpr bool is_auto() const noexcept { return kind_ == Kind::Auto; }
    // The 0xRRGGBB payload of an Rgb colour (0 for the other kinds).
    constexpr std::uint32_t rgb_value() const noexcept { return value_; }
    // The slot and tint of a Theme colour (0 for the other kinds).
    constexpr std::uint8_t theme_index() const noexcept { return index_; }
    constexpr std::int16_t tint() const noexcept { return tint_; }

    // Same kind and equal payload.
    constexpr bool eq(const Color& other) const noexcept {
        if (kind_ != other.kind_) return false;
        switch (kind_) {
            case Kind::Auto:
                return true;
            case Kind::Rgb:
                return value_ == other.value_;
            case Kind::Theme:
                return index_ == other.index_ && tint_ == other.tint_;
        }
        return false;
    }
    friend constexpr bool operator==(const Color& a, const Color& b) noexcept { return a.eq(b); }

    // The colour drawn with the given theme; nothing for Auto, whose colour the
    // caller picks. A slot beyond the theme's twelve resolves to black (then
    // tinted).
    std::optional<Rgb> to_rgb(const Theme& theme) const noexcept;

  private:
    Kind kind_ = Kind::Auto;
    std::uint8_t index_ = 0;
    std::int16_t tint_ = 0;
    std::uint32_t value_ = 0;
};

static_assert(sizeof(Color) == 8, "Color stays two words small");

// Splits 0xRRGGBB into its channels (the top eight bits are ignored).
constexpr Rgb rgb_from_u32(std::uint32_t v) noexcept {
    return Rgb{static_cast<std::uint8_t>((v >> 16) & 255),
               static_cast<std::uint8_t>((v >> 8) & 255), static_cast<std::uint8_t>(v & 255)};
}

// Lightens (tint > 0) or darkens (tint < 0) a colour in HSL space, keeping hue
// and saturation; tint runs from -1 (black) to 1 (white), 0 returns the colour.
Rgb apply_tint(Rgb color, double tint) noexcept;

// Reads "#RRGGBB", "RRGGBB" or "AARRGGBB" (alpha ignored), any number of
// leading '#', white space around it, hex digits in either case.
std::optional<std::uint32_t> parse_rgb_hex(std::string_view text) noexcept;

}  // namespace calvix::model
