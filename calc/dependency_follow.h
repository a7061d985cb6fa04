// calc/dependency_follow.h — keeping a document's dependency index in step
// when another workbook version is put in place without recalculation (undo
// and redo): the formulas of the cells that differ between the two versions
// are filed again, and only a structural difference (another sheet list) or
// a circular reference on either side costs a full rebuild.
#pragma once

#include "calc/calc_state.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {

// `state`'s index was built for `from`; afterwards it is the index of `to`,
// as rebuild_dependencies would make it.
void follow_version(CalcState& state, const model::Workbook& from, const model::Workbook& to);

}  // namespace calvix::calc
