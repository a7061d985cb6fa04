// ui/panes/task_pane_controls.cpp — the close button of a task pane, the
// comment thread's action row and the chart choice row.
#include "ui/panes/task_pane_controls.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/panes_state.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/frame_keys.h"

namespace calvix::ui {

using Json = nlohmann::json;

namespace {

// Draws immediate-mode controls in the caller's window and hands back their rectangles, ids, hover
// and clicks as Response values. The close button and the comment row also act on clicks by
// dispatching commands, while a chart row leaves the reaction to its caller. Nothing is kept
// between frames here: the reply text and the open pane's name belong to the caller.
constexpr float kCloseSize = 22;
constexpr float kChoiceSquare = 22;
constexpr float kChoiceInset = 2;

// Describes the item ImGui submitted last, so it must be called before another item is added. The
// click is left unset; callers take it from the widget's own return value.
Response item_response() {
    Response r;
    r.min = ImGui::GetItemRectMin();
    r.max = ImGui::GetItemRectMax();
    r.id = ImGui::GetItemID();
    r.hovered = ImGui::IsItemHovered();
    return r;
}

// A small text button whose right edge is at `right`; its response.
Response small_text_button_at(const char* label, float right, float y) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // Matches the width SmallButton gives itself, which is what puts the right edge in place: a 40
    // wide label with a padding of 4 is 48 wide, so for a right edge at 500 it starts at 452.
    const float width = ImGui::CalcTextSize(label).x + style.FramePadding.x * 2;
    ImGui::SetCursorScreenPos(ImVec2(right - width, y));
    Response r;
    r.clicked = ImGui::SmallButton(label);
    const Response placed = item_response();
    r.min = placed.min;
    r.max = placed.max;
    r.id = placed.id;
    r.hovered = placed.hovered;
    return r;
}

}  // namespace

Icon chart_type_icon(std::string_view kind) noexcept {
    // Shorter lists leave the rest of the six slots as empty views. The lookup skips those, so an
    // empty kind gets the general chart icon instead of matching the padding of the first group.
    struct Group {
        Icon icon;
        std::array<std::string_view, 6> kinds;
    };
    static constexpr std::array<Group, 4> kGroups{{
        {Icon::ChartType, {"bar", "column", "combo", "funnel", "histogram", "waterfall"}},
        {Icon::LineChart, {"line", "area", "radar"}},
        {Icon::PieChart, {"pie", "doughnut"}},
        {Icon::Scatter, {"scatter", "bubble"}},
    }};
    for (const Group& g : kGroups)
        for (const std::string_view k : g.kinds)
            if (!k.empty() && k == kind) return g.icon;
    return Icon::Chart;
}

Response pane_close_button(toolkit::Context& context, theme::Color color,
                           std::string_view pane_name, CommandEntry& commands, PanesState& panes) {
    const Response r = icon_button(context, Icon::Close, color, "Close", kCloseSize, kCloseSize);
    if (r.clicked) {
        // The Comments pane is shown through the engine's flag, not the stored name, which
        // resolve_task_pane clears. Resetting the name alone would leave that pane open.
        if (pane_name == "comments")
            commands.dispatch(engine::command_ids::kReviewShowComments, Json{{"on", false}});
        panes.task_pane.reset();
    }
    return r;
}

CommentActionRects comment_thread_actions(toolkit::Context& context, CommandEntry& commands,
                                          const std::string& cell, bool resolved,
                                          std::string& reply) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float right = start.x + ImGui::GetContentRegionAvail().x;
    const float row_height = ImGui::GetFrameHeight();
    // Small buttons are shorter than the field: centred on the row.
    const float button_y = start.y + (row_height - (ImGui::GetFontSize())) / 2;

    CommentActionRects rects;
    // Threads share the same button labels, so the cell reference keeps their ids apart.
    ImGui::PushID(cell.c_str());
    rects.remove = small_text_button_at("Delete", right, button_y);
    if (rects.remove.clicked)
        commands.dispatch(engine::command_ids::kReviewDeleteComment, Json{{"cell", cell}});
    // Each button's measured left edge, less one gap, is the right edge of the next. With Delete
    // starting at 450 and a spacing of 8, Resolve ends at 442. The positions thus follow the label
    // widths, which differ between Resolve and Reopen.
    float edge = rects.remove.min.x - style.ItemSpacing.x;
    rects.resolve = small_text_button_at(resolved ? "Reopen" : "Resolve", edge, button_y);
    if (rects.resolve.clicked)
        commands.dispatch(engine::command_ids::kReviewResolveComment,
                          Json{{"cell", cell}, {"resolved", !resolved}});
    edge = rects.resolve.min.x - style.ItemSpacing.x;
    rects.send = small_text_button_at("Send", edge, button_y);
    edge = rects.send.min.x - style.ItemSpacing.x;

    // The field is submitted last, though it stands leftmost, because its width is what the
    // buttons leave over. In a narrow pane it shrinks to 1 at the least.
    ImGui::SetCursorScreenPos(start);
    ImGui::SetNextItemWidth(std::max(1.0f, edge - start.x));
    ImGui::InputTextWithHint("##reply", "Reply\u2026", &reply);
    // Leaving the field counts as sending only when Enter ended the edit; clicking elsewhere
    // leaves the text in `reply`.
    const bool entered = ImGui::IsItemDeactivated() && enter_pressed(context);
    rects.reply = item_response();
    ImGui::PopID();
    // The row's height below the field, for whatever the pane draws next.
    ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + row_height + style.ItemSpacing.y));
    // Moving the cursor alone does not extend the window's content; an empty item makes ImGui
    // count the new position.
    ImGui::Dummy(ImVec2(0, 0));

    if ((rects.send.clicked || entered) && !reply.empty()) {
        // The text is moved out before the dispatch, so the field is already empty when the
        // command runs. The button and Enter share this branch, so both in one frame send a single
        // reply. An empty reply is not sent.
        const std::string text = std::exchange(reply, std::string());
        commands.dispatch(engine::command_ids::kReviewReplyComment,
                          Json{{"cell", cell}, {"text", text}});
    }
    return rects;
}

Response chart_choice_row(toolkit::Context& context, const ChartKindChoice& choice,
                          theme::Color color, std::size_t index, std::size_t current) {
    // The icon square has the same name in each row and labels may repeat, so the index makes the
    // ids distinct.
    ImGui::PushID(static_cast<int>(index));
    const Response square =
        interact("chart_choice_icon", ImVec2(kChoiceSquare, kChoiceSquare), Sense::Hover);
    // An inset of 2 on each side leaves an 18 × 18 icon inside the 22 × 22 square.
    const ImVec2 inset(kChoiceInset, kChoiceInset);
    paint_icon(*ImGui::GetWindowDrawList(), ImVec2(square.min.x + inset.x, square.min.y + inset.y),
               ImVec2(square.max.x - inset.x, square.max.y - inset.y), chart_type_icon(choice.kind),
               color, theme::palette(context));
    ImGui::SameLine();
    Response r;
    // Only the label reports a click; the square beside it senses hovering alone.
    r.clicked = ImGui::Selectable(choice.label.c_str(), index == current);
    const Response placed = item_response();
    ImGui::PopID();
    r.min = placed.min;
    r.max = placed.max;
    r.id = placed.id;
    r.hovered = placed.hovered;
    return r;
}

}  // namespace calvix::ui
