// calc/deps/dependency_follow.h — keeping a document's dependency index in step
// when another workbook version is put in place without recalculation (undo
// and redo): the formulas of the cells that differ between the two versions
// are filed again, and only a structural difference (another sheet list) or
// a circular reference on either side costs a full rebuild.
#pragma once

#include "calc/deps/calc_state.h"
#include "calc/deps/reference_collection.h"

namespace calvix::model {
class CellPtr;
struct Workbook;
}  // namespace calvix::model

namespace calvix::calc {

// Files the cell's formula under what it reads, replacing its earlier
// filing; false (nothing filed) for a cell without a formula whose text
// parses.
bool file_formula_cell(DependencyIndex& index, RefCollector& collector, const CellKey& key,
                       model::CellPtr cell, SheetList sheets);

// `state`'s index was built for `from`; afterwards it is the index of `to`,
// as rebuild_dependencies would make it, and the state's refused formulas
// are those of `to`.
void follow_version(CalcState& state, const model::Workbook& from, const model::Workbook& to);

}  // namespace calvix::calc
