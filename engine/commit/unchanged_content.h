// engine/commit/unchanged_content.h — whether a command's new workbook
// version holds just what the version before it held, so that a command
// that changed nothing leaves no step in the undo list.
#pragma once

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// True only when `after` provably holds what `before` holds: the same sheets
// in the same order, each the very same shared sheet or one whose cells
// (values, formulas and styles) are equal and whose every other part is the
// very same shared part or an equal plain value; the workbook's own parts
// likewise. Anything written, even back to what it was, counts as a change,
// and so do cells too many to compare cheaply: in doubt the answer is false,
// and the command keeps its undo step. Every field of Sheet and Workbook is
// compared: a field added to either is added to the comparison too.
bool same_workbook_content(const model::Workbook& before, const model::Workbook& after);

}  // namespace calvix::engine
