// ui/ribbon/review/review_tab.h — the Review tab's body: spelling,
// statistics and the accessibility check; comments and notes; sheet and
// workbook protection and the editable ranges.
#pragma once

namespace calvix::ui {

struct RibbonContext;
struct RibbonControls;
namespace toolkit {
class Context;
}

void review_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn);

}  // namespace calvix::ui
