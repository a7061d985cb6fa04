// engine/workbook_ptr.cpp — making the shared handle of a workbook version.
#include "engine/workbook_ptr.h"

#include <utility>

#include "model/workbook.h"

namespace calvix::engine {

WorkbookPtr make_workbook_ptr(model::Workbook workbook) {
    return WorkbookPtr::make(std::move(workbook));
}

}  // namespace calvix::engine
