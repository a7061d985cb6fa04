// ui/sheet_tabs/sheet_tab_strip.cpp — the sheet tab strip.
#include "ui/sheet_tabs/sheet_tab_strip.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/documents_state.h"
#include "ui/i18n/tr.h"
#include "ui/sheet_tabs/sheet_tab_services.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/frame_keys.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

namespace {

// Points scrolled per wheel notch.
constexpr float kWheelStep = 50;

// round(x) as a signed count: not a number gives 0, beyond the range
// saturates.
std::int64_t saturating_round(double x) {
    // NaN fails both range tests below and would reach the cast, where converting it is undefined.
    if (std::isnan(x)) return 0;
    // Halves round away from zero, so 0.5 becomes 1 and -0.5 becomes -1.
    const double r = std::round(x);
    // The limit lies slightly below 2^63, about 9.223e18, so whatever passes both tests fits the
    // cast.
    if (r >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// The in-place rename field over the tab's rectangle.
void rename_field(toolkit::Context& context, AppAccess& app, const SheetTab& tab, ImVec2 a_min,
                  ImVec2 a_max) {
    ImGui::SetCursorScreenPos(ImVec2(a_min.x + 6, a_min.y + 6));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, 2));
    // The 12 points are the 6 point inset on both sides.
    ImGui::SetNextItemWidth(a_max.x - a_min.x - 12);
    ImGui::PushFont(family_font("ui", 13).font);
    // Accessibility label: "Sheet Name".
    ImGui::InputText("##sheet_name", &documents_of(app).sheet_rename_text);
    ImGui::PopFont();
    ImGui::PopStyleVar();
    // True on the one frame in which the field stops being active, whether through Enter, Escape
    // or a click elsewhere. It asks about the last item, so no other item may be drawn between the
    // field and this line.
    const bool lost = ImGui::IsItemDeactivated();
    // The offset -1 means the item just drawn, so the field takes the keyboard when it first
    // appears. On the frame it is lost this is skipped, or the field would take the focus straight
    // back.
    if (!ImGui::IsItemActive() && !lost) ImGui::SetKeyboardFocusHere(-1);
    if (!lost) return;
    // Escape ends the field as Enter does, so it has to be recognised here to drop the text
    // instead of sending it.
    const bool escape =
        escape_pressed(context) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    // The field edits the shared text directly while tab.name keeps the old name, so comparing
    // them avoids a command for an unchanged name.
    if (!escape && documents_of(app).sheet_rename_text != tab.name)
        app.dispatch(engine::command_ids::kSheetRename,
                     Json{{"sheet", tab.index}, {"name", documents_of(app).sheet_rename_text}});
    // Runs for each way of ending, including Escape and an unchanged name, so the field closes.
    documents_of(app).sheet_rename.reset();
}

// Draws one tab from (x, top); gives its right edge.
float draw_tab(toolkit::Context& context, const SheetTab& tab, AppAccess& app,
               const SheetTabColours& colours, bool reveal, float x, float top) {
    // The active tab is measured in the bold face it is painted in, so a tab's width can change
    // when it becomes active.
    const TextFont font = family_font(tab.active ? "ui-bold" : "ui", 13);
    const float w = text_size(font, tab.name).x;
    const float width = sheet_tab_width(w);
    ImGui::SetCursorScreenPos(ImVec2(x, top));
    // Separates the tabs' identical "tab" and "sheet_tab_menu" ids by the sheet's index, so each
    // has its own drag state and popup.
    ImGui::PushID(static_cast<int>(tab.index));
    const Response r = interact("tab", ImVec2(width, 30), Sense::ClickAndDrag);
    const ImVec2 a_min = r.min, a_max = r.max;
    const float r_top = a_min.y + 1, r_bottom = a_max.y - 1;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // Scrolling on every frame would undo the user's own scrolling, so it happens only when the
    // caller saw a change.
    if (tab.active && reveal)
        ImGui::ScrollToRect(ImGui::GetCurrentWindow(), ImRect(a_min, a_max),
                            ImGuiScrollFlags_KeepVisibleEdgeX);
    // Tabs scrolled out of the strip paint nothing (a workbook may have
    // thousands); they still answer a drag that began on them.
    const bool visible = ImGui::IsRectVisible(a_min, a_max);

    if (visible && tab.active) {
        painter.AddRectFilled(ImVec2(a_min.x, a_min.y - 1), ImVec2(a_max.x, r_bottom),
                              colours.surface_2.packed(), 4);
        painter.AddRect(ImVec2(a_min.x, a_min.y - 1), ImVec2(a_max.x, r_bottom),
                        colours.surface_raised.packed(), 4);
        // A tab without a colour marks itself active with an accent bar as wide as its name, up to
        // 48 points: a name 30 wide gets 30, one 120 wide gets 48. A coloured tab shows its stripe
        // in that place.
        if (!tab.has_color) {
            const float half = std::min(w, 48.0f) / 2, cx = r.center().x;
            painter.AddRectFilled(ImVec2(cx - half, r_bottom - 4.25f),
                                  ImVec2(cx + half, r_bottom - 1.75f), colours.accent.packed(), 1);
        }
    } else if (visible && r.hovered) {
        painter.AddRectFilled(ImVec2(a_min.x, r_top), ImVec2(a_max.x, r_bottom),
                              colours.hover.packed(), 4);
    }
    // Painted after the background so that it stays on top, for active and inactive tabs alike.
    if (visible && tab.has_color) {
        const theme::Color stripe{tab.color[0], tab.color[1], tab.color[2], 255};
        painter.AddRectFilled(ImVec2(a_min.x + 6, r_bottom - 4), ImVec2(a_max.x - 6, r_bottom - 1),
                              stripe.packed(), 1);
    }

    // Not tied to visible: ImGui drops the focus of a field that is not submitted, so a tab
    // scrolled out of view has to keep drawing it for the edit to go on and end properly.
    if (documents_of(app).sheet_rename && *documents_of(app).sheet_rename == tab.index) {
        rename_field(context, app, tab, a_min, a_max);
    } else if (visible) {
        paint_text_centred(painter, font, ImVec2(a_min.x, r_top), ImVec2(a_max.x, r_bottom),
                           tab.active ? colours.accent : colours.text, tab.name);
    }

    // A right click on an inactive tab activates its sheet first, because the protection entry of
    // the menu works on the active sheet.
    if (r.clicked || (r.secondary_clicked && !tab.active)) select_sheet(app, tab.index);
    // The field was handled further up, so it appears on the next frame.
    if (r.double_clicked) {
        documents_of(app).sheet_rename = tab.index;
        documents_of(app).sheet_rename_text = tab.name;
    }
    const ImGuiIO& io = ImGui::GetIO();
    // Read anew on each frame, so what counts is whether the key is held when the tab is dropped,
    // not when the drag began.
    const bool copy = io.KeyCtrl || io.KeySuper;
    if (r.dragging && copy) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (r.drag_stopped && ImGui::IsMousePosValid()) {
        // The distance is counted in widths of the dragged tab itself, whatever its neighbours
        // measure. With a width of 80 and the middle at 200, a drop at 330 gives 1.625, rounded to
        // 2.
        const std::int64_t offset = saturating_round((io.MousePos.x - r.center().x) / width);
        // A drop less than half a width away rounds to 0, gives no parameters and sends nothing.
        if (auto params = sheet_move_params(tab.index, offset, copy))
            app.dispatch(engine::command_ids::kSheetMove, std::move(*params));
    }

    // Opened under the same pushed id as the BeginPopup below; ImGui would not match the two names
    // across different ids.
    if (r.secondary_clicked) ImGui::OpenPopup("sheet_tab_menu");
    // Applies to the next window begun, so it has to stand right before the popup.
    ImGui::SetNextWindowSizeConstraints(ImVec2(kTabMenuWidth, 0), ImVec2(FLT_MAX, FLT_MAX));
    // The strip lays its tabs out without padding or spacing; its menu takes
    // the theme's, or its entries touch one another and the menu's edge.
    const ImGuiStyle& themed = context.current_visuals().style;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, themed.WindowPadding);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, themed.ItemSpacing);
    if (ImGui::BeginPopup("sheet_tab_menu")) {
        sheet_tab_context_menu(app, context, tab.index, tab);
        ImGui::EndPopup();
    }
    // Both styles were pushed whether or not the popup is open, so they are popped outside the
    // branch.
    ImGui::PopStyleVar(2);
    ImGui::PopID();
    return a_max.x;
}

}  // namespace

void draw_sheet_tabs(toolkit::Context& context, const std::vector<SheetTab>& tabs, AppAccess& app,
                     const SheetTabColours& colours, bool reveal) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    float x = start.x;
    // Each tab starts at the right edge of the one before. Tabs out of view go through draw_tab
    // too, since their widths count towards the positions and the extent.
    for (const SheetTab& tab : tabs) x = draw_tab(context, tab, app, colours, reveal, x, start.y);
    // The row's extent, for the scroll area.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(x - start.x, 30));
}

void sheet_tab_strip(toolkit::Context& context, const std::vector<SheetTab>& tabs, AppAccess& app,
                     const SheetTabColours& colours, bool reveal, ImVec2 size) {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    ImVec2 max(min.x + size.x, min.y + size.y);
    // Taken before BeginChild, after which the current window would be the child.
    const ImRect clip = ImGui::GetCurrentWindow()->ClipRect;
    float amount = 0;
    const ImGuiIO& io = ImGui::GetIO();
    // The strip's child window lies over this area and takes the hover, so child windows have to
    // count as part of the row.
    if (ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) &&
        ImGui::IsMouseHoveringRect(ImMax(min, clip.Min), ImMin(max, clip.Max))) {
        const float x = io.MouseWheelH, y = io.MouseWheel;
        // The stronger axis wins, so a plain vertical wheel moves the tabs sideways. On a tie the
        // vertical value is used.
        amount = std::fabs(y) < std::fabs(x) ? x : y;
    }
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::BeginChild("worksheet_tabs_horizontal", size, false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground);
    // Has to follow BeginChild, because it scrolls the current window. One notch up moves the view
    // 50 points left, from 120 to 70 for example. The child ignores the wheel itself, so the
    // movement is not applied twice.
    if (amount != 0) ImGui::SetScrollX(ImGui::GetScrollX() - amount * kWheelStep);
    draw_sheet_tabs(context, tabs, app, colours, reveal);
    // ImGui needs EndChild whatever BeginChild returned, so its result is not tested.
    ImGui::EndChild();
    ImGui::PopStyleVar(2);
}

}  // namespace calvix::ui
