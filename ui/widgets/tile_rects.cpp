// ui/widgets/tile_rects.cpp — tiles of document windows.
#include "ui/widgets/tile_rects.h"

#include <algorithm>
#include <cmath>

namespace calvix::ui {

std::vector<TileRect> tile_rects(const TileRect& area, std::size_t n) {
    std::vector<TileRect> out;
    if (n == 0) return out;
    std::size_t cols = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(n)))));
    // ⌈√n⌉ in exact integers: the square root of a large n can round down.
    while (cols * cols < n) ++cols;
    const std::size_t rows = (n + cols - 1) / cols;
    const double h = area.height / static_cast<double>(rows);
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t row = i / cols, col = i % cols;
        const std::size_t in_row = row + 1 == rows ? n - cols * row : cols;
        const double w = area.width / static_cast<double>(in_row);
        out.push_back(TileRect{area.x + static_cast<double>(col) * w,
                               area.y + static_cast<double>(row) * h, w, h});
    }
    return out;
}

}  // namespace calvix::ui
