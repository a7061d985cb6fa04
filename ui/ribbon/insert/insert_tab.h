// ui/ribbon/insert/insert_tab.h — the Insert tab's body: tables, pictures,
// shapes and icons, charts by kind with their subtype lists, slicer,
// sparklines, checkbox, link and comment, text box, header and footer,
// symbols.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ui/app_state/window_state.h"
#include "ui/widgets/icon.h"

namespace calvix::ui {

struct RibbonContext;
struct RibbonControls;
namespace toolkit {
class Context;
}

// One entry of a chart button's menu.
struct ChartSubtype {
    std::string_view label;
    std::string_view type;
    std::string_view subtype;  // empty for the type's default form
};

// One button of the charts group.
struct ChartTypeButton {
    std::string_view tooltip;
    std::string_view command;
    Icon icon{};
    std::vector<ChartSubtype> subtypes;
};

// The six chart buttons in drawing order (three per row).
std::vector<ChartTypeButton> chart_type_buttons();

// The parameters of "insert.chart" for a subtype entry ("subtype" always
// present).
Json chart_insert_params(const ChartSubtype& entry);

void insert_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn);

}  // namespace calvix::ui
