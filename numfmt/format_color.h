// numfmt/format_color.h — FormatColor: the colour a format section asks for.
//
// The pair (tag, index) is part of the interface: the renderer reports it
// unchanged and the callers that paint text map it to a colour.
#pragma once

#include <cstdint>

namespace calvix::numfmt {

struct FormatColor {
    // Tags 0 to 7 are the named colours; tag 8 is an indexed colour (index
    // 1 to 56); tag 255 means no colour.
    static constexpr std::uint8_t kBlack = 0;
    static constexpr std::uint8_t kBlue = 1;
    static constexpr std::uint8_t kCyan = 2;
    static constexpr std::uint8_t kGreen = 3;
    static constexpr std::uint8_t kMagenta = 4;
    static constexpr std::uint8_t kRed = 5;
    static constexpr std::uint8_t kWhite = 6;
    static constexpr std::uint8_t kYellow = 7;
    static constexpr std::uint8_t kIndexed = 8;
    static constexpr std::uint8_t kNone = 255;

    static constexpr std::uint8_t kMinIndex = 1;
    static constexpr std::uint8_t kMaxIndex = 56;

    std::uint8_t tag = kNone;
    std::uint8_t index = 0;

    static constexpr FormatColor none() noexcept { return {}; }
    static constexpr FormatColor named(std::uint8_t tag) noexcept { return {tag, 0}; }
    static constexpr FormatColor indexed(std::uint8_t index) noexcept { return {kIndexed, index}; }

    constexpr bool is_none() const noexcept { return tag == kNone; }
    friend constexpr bool operator==(FormatColor, FormatColor) noexcept = default;
};

}  // namespace calvix::numfmt
