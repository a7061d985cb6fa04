// ui/formula_bar/reference_anchoring.h — F4 in the cell editor: the
// reference at the caret cycles relative → absolute → row absolute →
// column absolute → relative, each part of a range on its own.
#pragma once

#include <string>
#include <string_view>

namespace calvix::ui {

struct CellEditor;

// One part of a reference (A1, $A$1, Sheet2!B$3) one step further in the
// cycle; a sheet prefix up to its last "!" stays as it is.
std::string cycle_reference_anchoring(std::string_view part);

// Cycles the first reference of the editor's formula whose span holds the
// caret and puts the caret after it; false when the caret is in none.
bool cycle_anchoring_at_caret(CellEditor& editor);

}  // namespace calvix::ui
