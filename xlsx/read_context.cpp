// xlsx/read_context.cpp — the default indexed palette.
#include "xlsx/read_context.h"

namespace calvix::xlsx {

// The palette is built on the first call and shared by every later one, so the returned reference
// stays valid until the program ends. Initialisation of a function-local static is thread-safe.
const IndexedPalette& default_indexed_palette() {
    // A colour's position is its index, so the order matters and repeats must stay: entries 8 to
    // 15 equal entries 0 to 7.
    static constexpr std::uint32_t kColors[64] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
    };
    static const IndexedPalette palette = [] {
        IndexedPalette p{};
        for (std::size_t i = 0; i < p.size(); ++i) {
            // Splits 0xRRGGBB into its bytes: 0x993366 becomes {0x99, 0x33, 0x66}.
            p[i] = {static_cast<std::uint8_t>(kColors[i] >> 16),
                    static_cast<std::uint8_t>((kColors[i] >> 8) & 0xFF),
                    static_cast<std::uint8_t>(kColors[i] & 0xFF)};
        }
        return p;
    }();
    return palette;
}

}  // namespace calvix::xlsx
