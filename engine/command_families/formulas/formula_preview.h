// engine/command_families/formulas/formula_preview.h — a formula's value evaluated for a
// listing (the Name Manager's names, the steps of Evaluate Formula) and kept
// as its preview.
#pragma once

#include <cstdint>

#include "core/cell_ref.h"
#include "engine/helpers/value_preview.h"

namespace calvix::calc {
class EvalOnlySession;
}
namespace calvix::formula {
class Expr;
}

namespace calvix::engine {

// The preview of what `tree` gives evaluated at `at` of sheet `sheet`. A
// formula that stands for a range of several cells has the preview read from
// the sheet, so the range's array (a block of columns is 256 MB) is never
// made.
ValuePreview formula_preview(calc::EvalOnlySession& session, const formula::Expr& tree,
                             std::uint64_t sheet, CellRef at, PreviewBounds bounds);

}  // namespace calvix::engine
