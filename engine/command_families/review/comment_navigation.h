// engine/command_families/review/comment_navigation.h — where the threaded comments a user
// steps through lie. Private to engine/.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/cell_ref.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

// (sheet index, cell) of every threaded comment on a visible sheet: sheets
// in workbook order, cells in row, then column order. Notes are never in it.
std::vector<std::pair<std::size_t, CellRef>> comment_positions(const model::Workbook& workbook);

// Whether comment_positions would list anything, without building the list.
bool has_comment_positions(const model::Workbook& workbook);

}  // namespace calvix::engine
