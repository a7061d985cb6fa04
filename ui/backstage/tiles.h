// ui/backstage/tiles.h — the File view's tiles: the 96 × 88 action tile the
// pages share and the 150 × 140 new-workbook tile with its thumbnail.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/backstage/backstage_view.h"

namespace calvix::ui::backstage {

// An action tile: icon and label (translated by the caller; may hold a line
// break). A disabled tile takes no clicks and is drawn faded.
Response backstage_tile(PageFrame& frame, std::uint8_t icon, std::string_view label,
                        bool enabled = true);

// A new-workbook tile; `sample` is the sample's position (0, 1, 2), none for
// the blank workbook, and sets the bars of the thumbnail.
Response new_workbook_tile(PageFrame& frame, std::string_view label, std::optional<int> sample);

// The length of a sample thumbnail's bar in row `row` (1 to 6), as a share
// of the space beside the first column.
double sample_bar_fraction(int sample, int row) noexcept;

}  // namespace calvix::ui::backstage
