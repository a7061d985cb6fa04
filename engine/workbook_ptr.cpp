// engine/workbook_ptr.cpp — making, copying and releasing the shared handle of
// a workbook version.
#include "engine/workbook_ptr.h"

#include <utility>

#include "model/workbook.h"

namespace calvix {

// Rc's own counting, compiled here where the workbook is complete.
template <>
void Rc<model::Workbook>::retain() const noexcept {
    if (box_) box_->refs.fetch_add(1, std::memory_order_relaxed);
}

template <>
void Rc<model::Workbook>::release() noexcept {
    if (box_ && box_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete box_;
    box_ = nullptr;
}

}  // namespace calvix

namespace calvix::engine {

WorkbookPtr make_workbook_ptr(model::Workbook workbook) {
    return WorkbookPtr::make(std::move(workbook));
}

}  // namespace calvix::engine
