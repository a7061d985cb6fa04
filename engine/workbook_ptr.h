// engine/workbook_ptr.h — WorkbookPtr: the shared handle through which
// documents, undo entries, groups and snapshots hold a workbook version.
//
// Identity is meaning: two handles to the same version compare `same`, and
// "the workbook changed" always means "the document now holds another
// version", never a comparison of contents.
//
// The workbook is only declared here: holding, moving, comparing, copying
// and releasing handles needs no more (the count is kept out of line, in
// workbook_ptr.cpp), so the many files that pass documents along do not
// depend on the model. A file that makes, reads or writes through a handle
// includes model/workbook.h.
#pragma once

#include "core/rc.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

using WorkbookPtr = Rc<model::Workbook>;

}  // namespace calvix::engine

namespace calvix {

// The count of a workbook's box lies after the workbook, so reaching it needs
// the complete type: copying and releasing a handle call these instead.
template <>
void Rc<model::Workbook>::retain() const noexcept;
template <>
void Rc<model::Workbook>::release() noexcept;

}  // namespace calvix

namespace calvix::engine {

WorkbookPtr make_workbook_ptr(model::Workbook workbook);

}  // namespace calvix::engine
