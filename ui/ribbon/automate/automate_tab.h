// ui/ribbon/automate/automate_tab.h — the Automate tab's body: macros, the
// recorder, Run Macro, the command palette, the agent tools and the
// maker's two web pages.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/macros/macro.h"

namespace calvix::ui {

struct RibbonContext;
struct RibbonControls;
namespace toolkit {
class Context;
}

void automate_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn);

// The recent names that name a macro of the workbook (ASCII case folded),
// each as the recent list writes it, in the recent list's order.
std::vector<std::string> existing_recent_macros(std::span<const std::string> recent,
                                                std::span<const model::Macro> macros);

}  // namespace calvix::ui
