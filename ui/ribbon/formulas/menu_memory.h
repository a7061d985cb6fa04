// ui/ribbon/formulas/menu_memory.h — small records the menus keep in the
// toolkit's memory between frames (the Use in Formula names, the chart size
// being typed) and the right-Alt test of the menus' keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/context.h"

namespace calvix::ui {

// The Use in Formula menu's cache: the key it was built for and the names.
struct UseInFormulaNames {
    std::string key;
    std::shared_ptr<const std::vector<std::string>> names;
};

// The chart size box's width and height being typed.
struct ChartSizeDraft {
    float width = 0;
    float height = 0;
};

// Insert or replace the record under `id`.
void store_use_in_formula_names(toolkit::Context& context, toolkit::Id id, std::string key,
                                std::shared_ptr<const std::vector<std::string>> names);
void store_chart_size_draft(toolkit::Context& context, toolkit::Id id, float width, float height);

// The right Alt key (AltGr) is held, or a key event of this frame names it
// as its logical or its physical key.
bool right_alt_down(toolkit::Context& context);

}  // namespace calvix::ui
