// ui/grid/outline_gutter.h — the outline gutters left of the row headings and
// above the column headings of a sheet with grouped rows or columns: one
// numbered level button per outline level plus one, a plus or minus button
// at the summary line of every group, and bracket lines along the grouped
// lines. Layout, painting, the button under a point and the command a
// button stands for.
//
// Everything here is recomputed from the frame's geometry when asked and
// keeps no state. Positions are unmirrored screen points; in right-to-left
// sheets the caller mirrors x before asking and the frame mirrors what was
// painted.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/helpers/outline_groups.h"
#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
}
namespace calvix::ui::theme {
struct Palette;
}

namespace calvix::ui::grid {

struct OutlineButton {
    enum class Kind : std::uint8_t { Level, Detail };
    Kind kind = Kind::Level;
    bool rows = true;            // the row axis; false for columns
    std::uint8_t level = 0;      // a level button's number (1 to 8)
    engine::OutlineGroup group;  // a detail button's group
    ScreenRect rect;

    friend bool operator==(const OutlineButton&, const OutlineButton&) = default;
};

struct OutlineSegment {
    ImVec2 a, b;
    friend bool operator==(const OutlineSegment& x, const OutlineSegment& y) {
        return x.a.x == y.a.x && x.a.y == y.a.y && x.b.x == y.b.x && x.b.y == y.b.y;
    }
};

// One group's bracket: the line along its lines and the short tick across
// at its open end.
struct OutlineLine {
    bool rows = true;
    OutlineSegment main;
    std::optional<OutlineSegment> tick;
};

struct OutlineLayout {
    // The row level buttons, the row detail buttons (group order), then the
    // same for the columns.
    std::vector<OutlineButton> buttons;
    std::vector<OutlineLine> lines;  // the rows' first
};

OutlineLayout layout_outline(const GridGeometry& geometry, const model::Sheet& sheet);

// Paints the gutters; `painter` comes clipped to the grid rectangle.
void paint_outline_gutter(ImDrawList& painter, const GridGeometry& geometry,
                          const model::Sheet& sheet, const theme::Palette& palette);

// The button under the point (its rectangle grown by 1.5 points), or none.
std::optional<OutlineButton> outline_button_at(const GridGeometry& geometry,
                                               const model::Sheet& sheet, float x, float y);

// "1" … "8" for a level button; + for a collapsed group, U+2212 for an
// expanded one.
std::string outline_button_label(const OutlineButton& button);

// The command id and parameters a click on the button runs.
std::pair<std::string, nlohmann::json> outline_button_command(const OutlineButton& button);

}  // namespace calvix::ui::grid
