// ui/ribbon/review/review_tab.h — the Review tab's body: spelling,
// statistics and the accessibility check; comments and notes; sheet and
// workbook protection and the editable ranges.
#pragma once

namespace calvix::ui {

class App;
struct RibbonControls;
namespace toolkit {
class Context;
}

void review_tab(App& app, toolkit::Context& context, RibbonControls* drawn);

}  // namespace calvix::ui
