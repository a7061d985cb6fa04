// model/objects/sparkline.h — Sparkline: a small chart drawn inside one cell from a
// row or column of values.
#pragma once

#include <cstdint>
#include <string>

#include "core/cell_ref.h"
#include "model/enum_text.h"
#include "model/styles/color.h"

namespace calvix::model {

enum class SparklineKind : std::uint8_t { Line, Column, WinLoss };
constexpr EnumNames<3> enum_names(SparklineKind) noexcept {
    return {"Line", "Column", "WinLoss"};
}
static_assert(names_cover(SparklineKind::WinLoss));

// Several sparklines may read the same source; each belongs to its own cell.
struct Sparkline {
    CellRef cell;        // the cell it is drawn in
    std::string source;  // reference text of the data range, "B2:M2"
    SparklineKind kind = SparklineKind::Line;
    Color color;
    bool markers = false;  // line sparklines mark their data points

    friend bool operator==(const Sparkline&, const Sparkline&) = default;
};

}  // namespace calvix::model
