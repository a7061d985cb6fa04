// model/styles/style.cpp — equality and hashing of styles, and the shared "General"
// format code of the default style.
#include "model/styles/style.h"

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

namespace calvix::model {

namespace {

// Font sizes compare as floats; NaN sizes (which only a damaged file gives)
// are all taken as one value so that a style always equals itself and the
// style table never fills up with copies of it.
bool same_size(float a, float b) noexcept {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The bit pattern that hashes a size: -0 and +0 are equal sizes, and so are
// all NaNs, so each group gets one pattern.
std::uint32_t size_bits(float size) noexcept {
    if (size == 0.0f) return 0;
    if (std::isnan(size)) return 0x7FC00000u;
    return std::bit_cast<std::uint32_t>(size);
}

// Every field of a colour in one word. Factories leave the payload fields
// that a kind does not use at zero, so equal colours pack alike.
std::uint64_t pack(const Color& c) noexcept {
    return std::uint64_t(c.kind()) | std::uint64_t(c.theme_index()) << 8 |
           std::uint64_t(std::uint16_t(c.tint())) << 16 | std::uint64_t(c.rgb_value()) << 32;
}

std::uint64_t pack(const std::optional<std::uint8_t>& v) noexcept {
    return v ? 0x100u | *v : 0;
}

std::uint64_t pack(const BorderLine& line) noexcept {
    return pack(line.color) * 31 + std::uint64_t(line.style);
}

// Feeds words through a multiply-xorshift mix; cheap, and good enough that
// styles which differ in one field land in different buckets.
class Hasher {
  public:
    void add(std::uint64_t v) noexcept {
        state_ = (state_ ^ v) * 0x9E3779B97F4A7C15ull;
        state_ ^= state_ >> 29;
    }
    void add(std::string_view s) noexcept { add(std::hash<std::string_view>{}(s)); }
    std::uint64_t finish() const noexcept {
        std::uint64_t h = state_;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return h;
    }

  private:
    std::uint64_t state_ = 0x243F6A8885A308D3ull;
};

bool eq(const BorderLine& a, const BorderLine& b) noexcept {
    return a.style == b.style && a.color.eq(b.color);
}

bool eq(const Font& a, const Font& b) noexcept {
    return a.name == b.name && same_size(a.size, b.size) && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline && a.strike == b.strike &&
           a.color.eq(b.color) && a.vert == b.vert && a.charset == b.charset &&
           a.family == b.family && a.minor == b.minor;
}

bool eq(const Fill& a, const Fill& b) noexcept {
    return a.pattern == b.pattern && a.fg.eq(b.fg) && a.bg.eq(b.bg);
}

bool eq(const Borders& a, const Borders& b) noexcept {
    return eq(a.left, b.left) && eq(a.right, b.right) && eq(a.top, b.top) &&
           eq(a.bottom, b.bottom) && eq(a.diag_down, b.diag_down) && eq(a.diag_up, b.diag_up);
}

bool eq(const Alignment& a, const Alignment& b) noexcept {
    return a.h == b.h && a.v == b.v && a.wrap == b.wrap && a.shrink == b.shrink &&
           a.indent == b.indent && a.rotation == b.rotation;
}

}  // namespace

SharedText general_format_code() {
    static const SharedText general("General");
    return general;
}

bool DxfStated::eq(const DxfStated& other) const noexcept {
    return bold == other.bold && italic == other.italic && strike == other.strike &&
           underline == other.underline && size == other.size && name == other.name &&
           protection == other.protection && scheme == other.scheme;
}

bool Style::eq(const Style& other) const noexcept {
    return model::eq(font, other.font) && model::eq(fill, other.fill) &&
           model::eq(borders, other.borders) && model::eq(align, other.align) &&
           num_fmt.eq(other.num_fmt) && protection.locked == other.protection.locked &&
           protection.hidden == other.protection.hidden && dxf_stated.eq(other.dxf_stated);
}

std::uint64_t Style::hash() const noexcept {
    Hasher h;
    h.add(std::string_view(font.name));
    h.add(std::uint64_t(size_bits(font.size)) << 32 | std::uint64_t(font.bold) |
          std::uint64_t(font.italic) << 1 | std::uint64_t(font.strike) << 2 |
          std::uint64_t(font.minor) << 3 | std::uint64_t(font.underline) << 4 |
          std::uint64_t(font.vert) << 8);
    h.add(pack(font.charset) | pack(font.family) << 16);
    h.add(pack(font.color));
    h.add(pack(fill.fg) * 31 + std::uint64_t(fill.pattern));
    h.add(pack(fill.bg));
    for (const BorderLine* line : {&borders.left, &borders.right, &borders.top, &borders.bottom,
                                   &borders.diag_down, &borders.diag_up}) {
        h.add(pack(*line));
    }
    h.add(std::uint64_t(align.h) | std::uint64_t(align.v) << 8 | std::uint64_t(align.wrap) << 16 |
          std::uint64_t(align.shrink) << 17 | std::uint64_t(align.indent) << 24 |
          std::uint64_t(std::uint16_t(align.rotation)) << 32);
    h.add(num_fmt.view());
    const DxfStated& d = dxf_stated;
    h.add(std::uint64_t(protection.locked) | std::uint64_t(protection.hidden) << 1 |
          std::uint64_t(d.bold) << 2 | std::uint64_t(d.italic) << 3 | std::uint64_t(d.strike) << 4 |
          std::uint64_t(d.underline) << 5 | std::uint64_t(d.size) << 6 |
          std::uint64_t(d.name) << 7 | std::uint64_t(d.protection) << 8 |
          std::uint64_t(d.scheme.has_value()) << 9);
    if (d.scheme) h.add(std::string_view(*d.scheme));
    return h.finish();
}

}  // namespace calvix::model
