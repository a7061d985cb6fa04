// ui/formula_bar/formula_bar.cpp — the formula bar panel.
#include "ui/formula_bar/formula_bar.h"

#include <imgui.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ui/app_state/app_access.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/control_state.h"
#include "ui/app_state/formula_bar_context.h"
#include "ui/app_state/main_panels.h"
#include "ui/formula_bar/app_formula_bar_services.h"
#include "ui/formula_bar/cell_edit_field.h"
#include "ui/formula_bar/formula_bar_row.h"
#include "ui/formula_bar/name_box.h"
#include "ui/host/ui_state.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

// Key of the row's layout as last drawn. The panel reads it before drawing to choose the height
// and writes it afterwards, so a change in the number of text rows reaches the height one frame
// later.
constexpr toolkit::Id kLayout = toolkit::id_of("formula_bar.layout");
constexpr toolkit::Id kHeight = toolkit::id_of("formula_bar.height");
constexpr double kAnimationSeconds = 0.12;

// A value moving linearly towards its target over kAnimationSeconds.
struct AnimatedValue {
    float from = 0, to = 0;
    double start = 0;
};

// With nothing stored yet the value starts at its target, so the first frame does not animate.
float animated_height(toolkit::Context& context, float target, bool instant) {
    const double now = ImGui::GetTime();
    AnimatedValue v =
        context.memory().get<AnimatedValue>(kHeight).value_or(AnimatedValue{target, target, now});
    // Captures v by reference: called before the assignment below it follows the old movement,
    // afterwards the new one. Going from 30 to 82, 0.06 s after the start gives k = 0.5 and a
    // height of 56.
    const auto value_at = [&](double t) {
        const double k = std::clamp((t - v.start) / kAnimationSeconds, 0.0, 1.0);
        return static_cast<float>(v.from + (v.to - v.from) * k);
    };
    if (instant) {
        v = AnimatedValue{target, target, now};
    } else if (v.to != target) {
        // A target that changes in mid-movement starts from the height shown now, not from the old
        // end, so the bar does not jump.
        v = AnimatedValue{value_at(now), target, now};
    }
    context.memory().insert<AnimatedValue>(kHeight, v);
    const float shown = value_at(now);
    // While the height is off its target, another frame is needed to carry the movement on.
    if (shown != v.to) context.repaint().request();
    return shown;
}

Response name_box(AppAccess& app, toolkit::Context& context, const theme::Palette& palette) {
    return show_name_box(formula_bar_context(app, AppFormulaBarServices(app)), context, palette);
}

FormulaEditorReport formula_editor(AppAccess& app, toolkit::Context& context, toolkit::Id id,
                                   const TextFont& font, bool multi_line, float width,
                                   float height) {
    const EditFieldResult r = cell_edit_field(formula_bar_context(app, AppFormulaBarServices(app)),
                                              context, id, font, multi_line, width, height);
    return FormulaEditorReport{std::max<std::size_t>(r.rows, 1), {}};
}

}  // namespace

float formula_bar_target_height(std::size_t rows, bool expanded, float row_height) {
    // Rows beyond the first, at most 4. Zero rows are a case apart because 0 - 1 would wrap around
    // in an unsigned count. With rows 13 high the base is max(27, 30) = 30, so 3 rows give 2 * 13
    // + 30 = 56 and 9 rows give 82.
    const std::size_t extra = expanded ? 4 : (rows == 0 ? 0 : std::min<std::size_t>(rows, 5) - 1);
    return static_cast<float>(extra) * row_height + std::max(14 + row_height, 30.0f);
}

namespace {

void show_formula_bar(AppAccess& app, toolkit::Context& context) {
    const theme::Palette palette = theme::palette(context);
    const TextFont font = family_font("ui", 13);
    const float row_h = font.size;
    const std::size_t rows = context.memory()
                                 .get<FormulaBarLayout>(kLayout)
                                 .transform([](const FormulaBarLayout& l) { return l.line_count; })
                                 .value_or(0);
    const float target =
        formula_bar_target_height(rows, ui_state_of(app).formula_bar_expanded, row_h);
    // The hook may be unset, so it is tested before the call; while it returns true the height
    // goes straight to its target.
    const bool instant =
        !ui_state_of(app).animations ||
        (control_of(app).hooks.screenshot_open && control_of(app).hooks.screenshot_open(app));
    const float height = animated_height(context, target, instant);

    const float width = ImGui::GetContentRegionAvail().x;
    // Pushed before BeginChild, because the child takes its padding and background as it begins.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 3));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, palette.background.packed());
    ImGui::BeginChild("formula_bar", ImVec2(width, height), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_AlwaysUseWindowPadding);
    FormulaBarLayout layout;
    const FormulaBarParts parts{name_box, formula_editor};
    formula_bar_row(context, app, palette, font, row_h, layout, parts);
    // EndChild is due whatever BeginChild returned, and the pops must match the two pushes.
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    layout.line_count = std::max<std::size_t>(layout.line_count, 1);
    context.memory().insert<FormulaBarLayout>(kLayout, layout);
}

}  // namespace

void install_formula_bar(AppAccess& app) {
    panels_of(app).formula_bar_panel = show_formula_bar;
}

}  // namespace calvix::ui
