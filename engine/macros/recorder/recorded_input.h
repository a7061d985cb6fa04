// engine/macros/recorder/recorded_input.h — the input a relative recording
// declares for the range selected when it starts: one cell or a range of that
// many columns, with a header row and column types read from the cells.
#pragma once

#include <cstddef>

#include "core/cell_ref.h"
#include "engine/limits.h"
#include "model/macros/macro.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

model::NamedInput infer_recorded_input(const model::Workbook& workbook, std::size_t sheet,
                                       const RangeRef& range);

}  // namespace calvix::engine
