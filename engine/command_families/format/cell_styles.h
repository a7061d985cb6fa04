// engine/command_families/format/cell_styles.h — applying a named cell style to a cell's
// style, and the count of charts, pictures and shapes one version of a sheet
// gained over another (the conflict report of macro steps).
#pragma once

#include <cstdint>
#include <set>
#include <span>

#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/styles/style.h"

namespace calvix::engine {

// A cell style as "home.cellStyle" lays it over cells: the whole style, or
// only its number format (the number styles Comma, Currency, Percent …).
struct CellStyleChoice {
    model::Style style;
    bool number_only = false;
};

// `cell` after the cell style: the number format alone, or the whole style
// keeping the cell's number format where the cell style's is "General".
void apply_cell_style(const CellStyleChoice& choice, model::Style& cell);

// How many objects of `objects` have an id not in `a` and in `b`.
std::size_t count_changed_objects(std::span<const model::Chart> objects,
                                  const std::set<std::uint32_t>& a,
                                  const std::set<std::uint32_t>& b);
std::size_t count_changed_objects(std::span<const model::Image> objects,
                                  const std::set<std::uint32_t>& a,
                                  const std::set<std::uint32_t>& b);
std::size_t count_changed_objects(std::span<const model::Shape> objects,
                                  const std::set<std::uint32_t>& a,
                                  const std::set<std::uint32_t>& b);

}  // namespace calvix::engine
