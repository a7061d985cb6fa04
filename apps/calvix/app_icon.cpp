// apps/calvix/app_icon.cpp — drawing the window icon.
#include "apps/calvix/app_icon.h"

namespace calvix::app {

// Computes each pixel from its coordinates alone: a clear margin, then a sheet of square cells
// whose first row and column are solid green. The buffer starts zeroed, so the pixels skipped in
// the margin keep alpha 0.
std::vector<std::uint8_t> app_icon_pixels() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kIconSize) * kIconSize * 4);
    constexpr int kMargin = 16, kCell = 32, kLine = 4;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kIconSize + x) * 4];
            const bool inside =
                x >= kMargin && y >= kMargin && x < kIconSize - kMargin && y < kIconSize - kMargin;
            if (!inside) continue;  // transparent border
            // The sheet spans 256 - 2 * 16 = 224 pixels, seven cells of 32. At x = 82, gx is 66 %
            // 32 = 2, below kLine, so below the header row that column is a grid line.
            const int gx = (x - kMargin) % kCell, gy = (y - kMargin) % kCell;
            const bool header = x < kMargin + kCell || y < kMargin + kCell;
            const bool line = gx < kLine || gy < kLine;
            // Green frame and headers, white cells, grey grid lines.
            if (header) {
                p[0] = 0x21, p[1] = 0x73, p[2] = 0x46;
            } else if (line) {
                p[0] = 0xC8, p[1] = 0xC8, p[2] = 0xC8;
            } else {
                p[0] = p[1] = p[2] = 0xFF;
            }
            p[3] = 0xFF;
        }
    }
    return px;
}

}  // namespace calvix::app
