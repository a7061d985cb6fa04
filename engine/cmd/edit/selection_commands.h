// engine/cmd/edit/selection_commands.h — what Go To and the custom views
// share with the selection commands. Private to engine/cmd/edit and
// engine/cmd/views.
#pragma once

#include <cstdint>

#include "core/cell_ref.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

// On a protected sheet, whether the protection lets the cell be selected
// (by its locked flag); every cell of an unprotected sheet is selectable.
bool may_select_cell(const model::Workbook& workbook, std::size_t sheet, CellRef cell);

}  // namespace calvix::engine
