// engine/workbook_ptr.h — WorkbookPtr: the shared handle through which
// documents, undo entries, groups and snapshots hold a workbook version.
//
// Identity is meaning: two handles to the same version compare `same`, and
// "the workbook changed" always means "the document now holds another
// version", never a comparison of contents.
#pragma once

#include "core/rc.h"
#include "model/workbook.h"

namespace calvix::engine {

using WorkbookPtr = Rc<model::Workbook>;

inline WorkbookPtr make_workbook_ptr(model::Workbook workbook) {
    return WorkbookPtr::make(std::move(workbook));
}

}  // namespace calvix::engine
