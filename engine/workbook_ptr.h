// engine/workbook_ptr.h — WorkbookPtr: the shared handle through which
// documents, undo entries, groups and snapshots hold a workbook version.
//
// Identity is meaning: two handles to the same version compare `same`, and
// "the workbook changed" always means "the document now holds another
// version", never a comparison of contents.
//
// The workbook is only declared here: holding, moving and comparing handles
// needs no more, so the many files that pass documents along do not depend
// on the model. A file that copies, releases or reads a handle includes
// model/workbook.h.
#pragma once

#include "core/rc.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

using WorkbookPtr = Rc<model::Workbook>;

WorkbookPtr make_workbook_ptr(model::Workbook workbook);

}  // namespace calvix::engine
