// engine/command_families/file/refused_arrays_note.h — the note an open adds
// when its first calculation refused legacy array formulas for the bound on
// the array elements a workbook stores: how many, the bound, and the blocks
// that show #NUM!.
#pragma once

#include <cstddef>
#include <string>

#include "calc/base/refused_arrays.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The note names at most this many blocks, then how many more there are.
inline constexpr std::size_t kNamedRefusedArrays = 10;

// The note for the formulas `refused` of `workbook` (not empty), their blocks
// named as references with their sheets, in the sheets' and cells' order.
std::string refused_arrays_note(const model::Workbook& workbook,
                                const calc::RefusedArrays& refused);

}  // namespace calvix::engine
