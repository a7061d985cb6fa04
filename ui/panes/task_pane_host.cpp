// ui/panes/task_pane_host.cpp — the task pane at the right of the grid: the
// per-frame choice of its body, the panel with its draggable width, the
// header with the close button, and the bodies by kind. The width a user
// drags is kept in the toolkit's memory under the panel's id, so it lasts
// while the pane is closed and opened again.
#include "ui/panes/task_pane_host.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "engine/cmd/command_ids.h"
#include "ui/app/app.h"
#include "ui/panes/comments_pane.h"
#include "ui/panes/format_chart_pane.h"
#include "ui/panes/selection_pane.h"
#include "ui/panes/task_pane_controls.h"
#include "ui/panes/watch_window.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::panes {

namespace {

constexpr float kTitleSize = 15;
constexpr float kCloseSize = 22;
// The strip at the panel's left edge that drags its width.
constexpr float kGrip = 4;

ImVec4 to_vec(theme::Color c) {
    return ImVec4(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
}

void task_pane_header(const std::string& kind, const theme::Palette& palette, App& app,
                      toolkit::Context& context) {
    const float top = ImGui::GetCursorScreenPos().y;
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    const TextFont font = family_font("ui-bold", kTitleSize);
    const std::string_view title = task_pane_title(kind);
    ImGui::SetCursorScreenPos(
        ImVec2(ImGui::GetCursorScreenPos().x, top + (kCloseSize - text_size(font, title).y) / 2));
    text_label("task_pane_title", font, palette.text, title);
    ImGui::SetCursorScreenPos(ImVec2(right - kCloseSize, top));
    pane_close_button(context, palette.text_secondary, kind, app);
}

void task_pane_body(const std::string& kind, App& app, toolkit::Context& context) {
    if (kind == "watch") watch_window_body(app, context);
    if (kind == "selection") selection_pane_body(app, context);
    if (kind == "comments") comments_pane_body(app, context);
    if (kind == "formatChart") format_chart_body(app, context);
}

void task_pane_contents(const std::string& kind, const theme::Palette& palette, App& app,
                        toolkit::Context& context) {
    task_pane_header(kind, palette, app, context);
    ImGui::Separator();
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_vec(palette.surface));
    ImGui::BeginChild("task_pane_body", ImVec2(0, 0), false);
    task_pane_body(kind, app, context);
    ImGui::EndChild();
    ImGui::PopStyleColor();
}

// The panel's width as kept in the toolkit's memory, within its bounds.
float kept_width(toolkit::Context& context, toolkit::Id id, float min, float max) {
    const float kept = context.memory().get<float>(id).value_or(kTaskPaneDefaultWidth);
    return std::clamp(kept, min, std::max(min, max));
}

}  // namespace

std::string_view task_pane_title(std::string_view kind) noexcept {
    if (kind == "watch") return "Watch Window";
    if (kind == "comments") return "Comments";
    if (kind == "selection") return "Selection";
    if (kind == "formatChart") return "Format Chart Area";
    return {};
}

float task_pane_max_width(float available) noexcept {
    return std::max(kTaskPaneDefaultWidth, available / 2);
}

std::optional<std::string> resolve_task_pane(App& app) {
    if (app.task_pane == std::optional<std::string>("comments")) {
        app.task_pane.reset();
        app.dispatch(engine::command_ids::kReviewShowComments, Json{{"on", true}});
    } else if (app.task_pane && app.engine->comments_pane_shown) {
        app.dispatch(engine::command_ids::kReviewShowComments, Json{{"on", false}});
    }
    if (app.task_pane) return app.task_pane;
    if (app.engine->comments_pane_shown) return std::string("comments");
    return std::nullopt;
}

float show_task_pane(App& app, toolkit::Context& context, float width, float height) {
    const std::optional<std::string> kind = resolve_task_pane(app);
    if (!kind) return 0;
    const theme::Palette palette = theme::palette(context);
    const toolkit::Id width_id = toolkit::id_of("task_pane");
    const float max = std::min(task_pane_max_width(width), width);
    float pane = kept_width(context, width_id, kTaskPaneMinWidth, max);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(origin.x + width - pane, origin.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kPaneMargin, kPaneMargin));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_vec(palette.surface));
    ImGui::BeginChild("task_pane", ImVec2(pane, height), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_AlwaysUseWindowPadding);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    // The grip first, so the contents' own widgets win where they overlap.
    const ImVec2 panel = ImGui::GetWindowPos();
    const ImVec2 resume = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(panel);
    // The grip lies in the margin, which the panel's clipping leaves out.
    ImGui::PushClipRect(panel, ImVec2(panel.x + kGrip, panel.y + height), false);
    ImGui::InvisibleButton("##task_pane_grip", ImVec2(kGrip, height));
    ImGui::PopClipRect();
    if (ImGui::IsItemHovered() || ImGui::IsItemActive())
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    if (ImGui::IsItemActive() && ImGui::GetIO().MouseDelta.x != 0) {
        pane = std::clamp(pane - ImGui::GetIO().MouseDelta.x, kTaskPaneMinWidth,
                          std::max(kTaskPaneMinWidth, max));
        context.memory().insert(width_id, pane);
        context.repaint().request();
    }
    ImGui::SetCursorScreenPos(resume);
    task_pane_contents(*kind, palette, app, context);
    ImGui::EndChild();
    return pane;
}

void install_task_panes(App& app) {
    app.panels.side_panes = [](App& a, toolkit::Context& context, float width, float height) {
        return show_task_pane(a, context, width, height);
    };
}

}  // namespace calvix::ui::panes
