// ui/ribbon/ribbon_frame.cpp — the ribbon's panel, card, scrolling strip and
// scroll arrows.
#include "ui/ribbon/ribbon_frame.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "core/function_ref.h"
#include "ostrel-libs/ui/memory.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/keytip_context.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/names.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/ribbon_state.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/keytips/app_keytips.h"
#include "ui/keytips/keytip_mode.h"
#include "ui/keytips/keytip_table.h"
#include "ui/keytips/paint_keytip.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/automate/automate_tab.h"
#include "ui/ribbon/chart_design/chart_design_tab.h"
#include "ui/ribbon/controls/ribbon_controls.h"
#include "ui/ribbon/data/data_tab.h"
#include "ui/ribbon/draw/draw_tab.h"
#include "ui/ribbon/formulas/formulas_tab.h"
#include "ui/ribbon/header_footer/header_footer_tab.h"
#include "ui/ribbon/home/home_tab.h"
#include "ui/ribbon/insert/insert_tab.h"
#include "ui/ribbon/page_layout/page_layout_tab.h"
#include "ui/ribbon/review/review_tab.h"
#include "ui/ribbon/ribbon_tabs.h"
#include "ui/ribbon/search/command_search.h"
#include "ui/ribbon/table_design/table_design_tab.h"
#include "ui/ribbon/view/view_tab.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/icon_painter.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

namespace {

namespace ou = ostrel::ui;

// A scroll position waiting in toolkit memory between the arrow click that writes it and the strip
// that takes it. The frame number stamps its age, so a target nobody took in time is not applied
// later.
struct ScrollTarget {
    std::uint64_t frame = 0;
    float offset = 0;
};

// Hashes the tab's name into the key, so a target stored for one tab is not applied to another.
ou::Id target_id(std::string_view tab) {
    return ou::id_with(ou::id_of("ribbon_scroll_target"), tab);
}

// Only these names can fall back to Home in ribbon_frame. They are compared as plain strings and
// have to match the names that contextual_ribbon_tabs lists and the keys in kBodies.
constexpr std::array<std::string_view, 3> kContextual = {"Table Design", "Chart Design",
                                                         "Header & Footer"};

}  // namespace

// Works from sizes alone, so ribbon_scroll_arrows and ribbon_strip reach the same answer from the
// same area. With content 1000, visible 400 and offset 100, max_offset is 600, step is 240 and
// both arrows show; at offset 600 the right arrow goes, since 600 is not below 599.5.
RibbonArrows ribbon_arrows(float content_width, float visible_width, float offset) noexcept {
    RibbonArrows arrows;
    // Content that fits, give or take half a point of rounding, keeps the defaults: no arrows and
    // a zero step.
    if (content_width <= visible_width + 0.5f) return arrows;
    const float x = std::max(offset, 0.0f);
    arrows.max_offset = std::max(content_width - visible_width, 0.0f);
    // A step of 60% of the visible width keeps part of the old view on screen after a click. The
    // floor of 60 keeps a narrow strip moving usefully: a visible width of 80 would give 48, so 60
    // is used.
    arrows.step = std::max(0.6f * visible_width, 60.0f);
    arrows.left = x > 0.5f;
    arrows.right = x < arrows.max_offset - 0.5f;
    return arrows;
}

float ribbon_card_width(float available, float cursor_x, float window_min_x,
                        float window_max_x) noexcept {
    // The room left of the card is taken off the right side as well. For a window from 0 to 800
    // and a card starting at 10, the mirrored width is 800 - 10 - 10 = 780; a negative result
    // becomes 0.
    const float mirrored = std::max(window_max_x - cursor_x - (cursor_x - window_min_x), 0.0f);
    return std::min(available, mirrored);
}

void store_scroll_target(toolkit::Context& context, std::string_view tab, std::uint64_t frame,
                         float target, float max_offset) {
    // The inner max keeps the upper bound at or above 0, because std::clamp is undefined when its
    // bounds are reversed. A left click at offset 100 with step 240 asks for -140 and is stored as
    // 0.
    context.memory().insert(
        target_id(tab), ScrollTarget{frame, std::clamp(target, 0.0f, std::max(max_offset, 0.0f))});
}

std::optional<float> take_scroll_target(toolkit::Context& context, std::string_view tab,
                                        std::uint64_t frame) {
    ou::Memory& memory = context.memory();
    const ou::Id id = target_id(tab);
    const std::optional<ScrollTarget> target = memory.get<ScrollTarget>(id);
    if (!target) return std::nullopt;
    // Removed before the age is checked, so a stale target is dropped and a fresh one is applied
    // once. If it stayed, the strip would be pulled back to it on the following frame too.
    memory.remove<ScrollTarget>(id);
    // The subtraction is unsigned, so a target stamped later than the given frame counts as age 0
    // instead of wrapping to a huge number. A target stored in frame 50 is accepted in frames 50
    // and 51 and dropped in 52.
    const std::uint64_t age = frame > target->frame ? frame - target->frame : 0;
    if (age > 1) return std::nullopt;
    return target->offset;
}

// The width of a scroll arrow.
constexpr float kArrowWidth = 18;

// The screen span the ribbon shows whole.
struct ShownSpan {
    // Screen coordinates, ready for the clip rectangle, unlike the strip-relative values in
    // Extent.
    float min_x = 0, max_x = 0;
};

// A control's or a group end's extent along the area, from its left.
struct Extent {
    // Being relative to the content's left and not to the screen, an extent recorded at one scroll
    // offset still holds at another.
    float x0 = 0, x1 = 0;
};

// From the extents of the controls and the group ends (from the area's
// left, as last laid out) and the screen x of the area's left: the widest
// span inside [left, right] whose edges cut through no control. A group
// end is such an edge; so is a control's side with no control across it.
ShownSpan whole_controls_span(const std::vector<Extent>& extents, float origin, float left,
                              float right, float content_width) {
    // The content's own two ends are candidate edges too, so the strip can be shown right up to
    // its start or end even where no control touches them.
    std::vector<float> edges{origin, origin + content_width};
    for (const Extent& e : extents) {
        edges.push_back(origin + e.x0);
        edges.push_back(origin + e.x1);
    }
    // An edge is rejected only if it lies more than half a point inside some control. A control's
    // own sides therefore pass, and so do neighbours that overlap slightly through rounding.
    const auto crosses = [&](float b) {
        for (const Extent& e : extents)
            if (origin + e.x0 < b - 0.5f && b + 0.5f < origin + e.x1) return true;
        return false;
    };
    // Starts inverted, with min at the right and max at the left, so that each accepted edge can
    // only widen it. If no edge qualifies it stays inverted, which the check after the loop
    // detects.
    ShownSpan span{right, left};
    for (float b : edges) {
        if (crosses(b)) continue;
        // With origin 0, left 18, right 300 and controls at 0–50, 60–200 and 210–330, the smallest
        // usable edge is 50 and the largest is 210. The span is 50–210, so the first and third
        // controls are left out whole.
        if (b >= left - 0.5f) span.min_x = std::min(span.min_x, std::max(b, left));
        if (b <= right + 0.5f) span.max_x = std::max(span.max_x, std::min(b, right));
    }
    // No usable span exists when one control is wider than the strip, or when no extents are
    // recorded yet and the content overflows. Showing the full range, cut controls included, is
    // better than an empty ribbon.
    if (!(span.max_x > span.min_x)) return {left, right};
    return span;
}

// Draws the arrows and turns clicks into stored targets; it does not scroll by itself. The strip
// has already begun its child window when this runs, so the new offset is picked up by
// take_scroll_target in the next frame.
void ribbon_scroll_arrows(toolkit::Context& context, const theme::Palette& palette,
                          std::string_view tab, const RibbonScrollArea& area) {
    const float w = area.visible_max_x - area.visible_min_x;
    const RibbonArrows arrows = ribbon_arrows(area.content_width, w, area.offset);
    const float x = std::max(area.offset, 0.0f);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const auto arrow = [&](bool left) {
        const ImVec2 min(left ? area.visible_min_x : area.visible_max_x - kArrowWidth,
                         area.visible_min_y);
        const ImVec2 max(left ? area.visible_min_x + kArrowWidth : area.visible_max_x,
                         area.visible_max_y);
        // Each side has its own id, so ImGui tracks hover and clicks on the two arrows separately.
        const std::string id = std::string("ribbon_scroll_arrow") + (left ? "left" : "right");
        const Response r = interact_rect(id, min, max);
        painter.PushClipRect(ImVec2(area.visible_min_x, area.visible_min_y),
                             ImVec2(area.visible_max_x, area.visible_max_y), true);
        painter.AddRectFilled(min, max, (r.hovered ? palette.hover : palette.surface).packed(), 4);
        painter.AddRect(min, max, palette.surface_raised.packed(), 4, 0, 1);
        const ImVec2 c((min.x + max.x) / 2, (min.y + max.y) / 2);
        paint_icon(painter, ImVec2(c.x - 7, c.y - 7), ImVec2(c.x + 7, c.y + 7),
                   left ? Icon::ChevronLeft : Icon::ChevronRight, palette.text, palette);
        painter.PopClipRect();
        if (r.hovered) show_tooltip(context, left ? "Scroll ribbon left" : "Scroll ribbon right");
        if (r.clicked) {
            store_scroll_target(context, tab, context.frame_number(),
                                left ? x - arrows.step : x + arrows.step, arrows.max_offset);
            // The stored target expires after one more frame and needs that frame to take effect,
            // so a repaint is asked for at once instead of waiting for other input.
            context.repaint().request();
        }
    };
    if (arrows.left) arrow(true);
    if (arrows.right) arrow(false);
}

void ribbon_strip(const RibbonContext& ribbon, toolkit::Context& context,
                  const theme::Palette& palette) {
    const std::string tab = ribbon.settings.ribbon_tab;
    // SetNextWindowScroll acts on the next window begun, so it has to come before the BeginChild
    // below. The -1 leaves the vertical scroll as it is.
    if (const std::optional<float> target =
            take_scroll_target(context, tab, context.frame_number()))
        ImGui::SetNextWindowScroll(ImVec2(*target, -1.0f));
    // The scroll area has no padding of its own; the drop-downs its tabs
    // open keep the theme's, so their contents stand clear of their frames.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // ImGui keeps the scroll offset per window, and the tab's name is part of this window's id, so
    // each tab returns to its own position. The scrollbar is hidden because the arrows do its
    // work.
    ImGui::BeginChild(("ribbon_scroll" + tab).c_str(), ImVec2(0, 0), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_HorizontalScrollbar |
                          ImGuiWindowFlags_NoBackground);
    ImGui::PopStyleVar();
    // The arrows take the pointer before the body's controls under them, and
    // are painted over them: the area's sizes are those of its last layout.
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    RibbonScrollArea area;
    area.visible_min_x = window->InnerRect.Min.x;
    area.visible_min_y = window->InnerRect.Min.y;
    area.visible_max_x = window->InnerRect.Max.x;
    area.visible_max_y = window->InnerRect.Max.y;
    area.offset = ImGui::GetScrollX();
    // The maximum scroll is the content width minus the visible width, so adding the visible width
    // back gives the content width. When nothing overflows the two are equal and no arrow shows.
    area.content_width = ImGui::GetScrollMaxX() + (area.visible_max_x - area.visible_min_x);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // Splitting the draw list lets submission order and paint order differ: the arrows are
    // submitted first but go to channel 1, which is merged on top of the body's channel 0.
    ImDrawListSplitter layers;
    layers.Split(&painter, 2);
    layers.SetCurrentChannel(&painter, 1);
    // The arrows are placed at absolute positions and may move the layout cursor. Putting it back
    // makes the body start at the strip's left whether or not arrows are drawn.
    const ImVec2 start = ImGui::GetCursorScreenPos();
    ribbon_scroll_arrows(context, palette, tab, area);
    ImGui::SetCursorScreenPos(start);
    layers.SetCurrentChannel(&painter, 0);
    // A control that only partly shows (at an arrow, or at the edge while
    // the area scrolls) is left out whole, its group too where the group
    // fits: its texts would be cut by the edge, and the arrow brings it
    // into view.
    const toolkit::Id extents_id =
        toolkit::id_with(toolkit::id_of("calvix.ribbon_control_extents"), tab);
    // The screen x of the content's left end; it moves left as the strip scrolls. The extents are
    // measured from it and converted back with it, so both uses need the same value.
    const float origin = window->Pos.x - area.offset;
    // These come from the tab's previous layout, since this frame's controls are not placed yet. A
    // control that changes width is therefore judged by its old extent for one frame.
    const std::vector<Extent> extents =
        context.memory().get<std::vector<Extent>>(extents_id).value_or(std::vector<Extent>{});
    // Computed again from the same area to learn which sides lose kArrowWidth. With both arrows, a
    // visible range of 100–700 leaves 118–682 for whole controls.
    const RibbonArrows arrows =
        ribbon_arrows(area.content_width, area.visible_max_x - area.visible_min_x, area.offset);
    const ShownSpan shown = whole_controls_span(
        extents, origin, area.visible_min_x + (arrows.left ? kArrowWidth : 0.0f),
        area.visible_max_x - (arrows.right ? kArrowWidth : 0.0f), area.content_width);
    // ImGui::PushClipRect limits ImGui's hit testing as well as the painting, which a clip on the
    // draw list alone would not do. The last argument intersects it with the clip already in
    // force.
    ImGui::PushClipRect(ImVec2(shown.min_x, area.visible_min_y),
                        ImVec2(shown.max_x, area.visible_max_y), true);
    // The list of noted widgets is shared by the whole frame. Remembering its size here lets the
    // loop below read only what the body adds.
    const std::size_t before = context.widgets().this_frame().size();
    ribbon.services.tab_body(context);
    ImGui::PopClipRect();
    std::vector<Extent> now;
    const auto& places = context.widgets().this_frame();
    // Only group ends and controls named with "ribbon:" count as extents. With origin 100, a
    // control at screen x 350 and 40 wide is kept as 250–290.
    for (std::size_t i = before; i < places.size(); ++i)
        if (places[i].name == kRibbonGroupEnd || places[i].name.starts_with("ribbon:"))
            now.push_back({places[i].x - origin, places[i].x + places[i].width - origin});
    // Stored after the body has run, for the next frame's span. It is also stored when empty, so
    // extents from an older layout do not linger.
    context.memory().insert(extents_id, std::move(now));
    // Must come before EndChild, while the child's draw list is still current. Until the merge,
    // what was painted in the channels is not back in one list in its final order.
    layers.Merge(&painter);
    ImGui::EndChild();
}

void ribbon_frame(const RibbonContext& ribbon, toolkit::Context& context) {
    // 1. The palette and the collapsed flag as the frame starts.
    const theme::Palette palette = theme::palette(context);
    // A copy, because a click in the tab row can change the setting halfway through the frame. The
    // panel's height and the card below both follow this value, so they agree, and the change
    // shows in the next frame.
    const bool collapsed = ribbon.settings.ribbon_collapsed;
    // 2. A contextual tab that no longer applies gives way to Home. The
    // header and footer editor lives in this window's toolkit memory.
    ribbon.state.header_footer_editing = paper_view::paper_view_state(context).editor.has_value();
    const std::string& tab = ribbon.settings.ribbon_tab;
    // The check runs before the tab row and the body, so both already see Home in this frame. If
    // "Table Design" is selected and the active cell leaves the table, the list no longer holds it
    // and the setting is rewritten.
    if (std::ranges::find(kContextual, tab) != kContextual.end()) {
        const std::vector<std::string> listed = ribbon.services.contextual_tabs();
        if (std::ranges::find(listed, tab) == listed.end()) ribbon.settings.ribbon_tab = "Home";
    }
    // 3. The panel.
    ImGui::PushStyleColor(ImGuiCol_ChildBg, palette.background.packed());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild("ribbon", ImVec2(0, collapsed ? kRibbonCollapsedHeight : kRibbonPanelHeight),
                      false, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    ImGui::Indent(10);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // Taken before the tab row's child begins, when the current window is still the panel;
    // ribbon_card_width needs the panel's edges.
    const ImGuiWindow* panel = ImGui::GetCurrentWindow();
    const float available = ImGui::GetContentRegionAvail().x - 10;
    // 4. The tab row.
    ImGui::BeginChild("ribbon_tab_row", ImVec2(available, kRibbonTabRowHeight), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground);
    RibbonTabRects tabs;
    ribbon.services.tab_row(
        context,
        RibbonTabColours{palette.text, palette.text_secondary, palette.accent, palette.hover},
        collapsed, ribbon.window.keytips.on() ? &tabs : nullptr);
    // With nothing typed yet, each tab shows the letters that select it.
    if (ribbon.window.keytips.on() && ribbon.window.keytips.prefix().empty())
        for (const auto& [name, r] : tabs)
            if (const auto keys = keytips::keytip_for_tab(name))
                keytips::paint_keytip(ribbon.window.keytips, context, *keys,
                                      ImVec2(r.center().x, r.max.y - 1));
    ImGui::EndChild();
    // The card is placed from the saved start point: 32 of tab row plus 88 of card ends at 120,
    // inside the panel's 126. It is painted into the panel's own list, so the child holding the
    // groups appears over it.
    if (!collapsed) {
        const float top = start.y + kRibbonTabRowHeight;
        const float width =
            ribbon_card_width(available, start.x, panel->Rect().Min.x, panel->Rect().Max.x);
        const ImVec2 min(start.x, top);
        const ImVec2 max(start.x + width, top + kRibbonCardHeight);
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        painter.AddRectFilled(min, max, palette.surface.packed(), kRibbonCardRadius);
        painter.AddRect(min, max, palette.surface_raised.packed(), kRibbonCardRadius, 0, 1);
        // 5. The groups area, inset in the card.
        ImGui::SetCursorScreenPos(ImVec2(min.x + kRibbonCardInsetX, min.y + kRibbonCardInsetY));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        // ImGui reads a child width of 0 as "fill the rest" and a negative one as measured from
        // the far edge, so a very narrow card is held at 1. A card 800 wide gives an area of 780
        // by 76.
        ImGui::BeginChild("ribbon_groups",
                          ImVec2(std::max(width - 2 * kRibbonCardInsetX, 1.0f),
                                 kRibbonCardHeight - 2 * kRibbonCardInsetY),
                          false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                              ImGuiWindowFlags_NoBackground);
        ImGui::PopStyleVar();
        ribbon_strip(ribbon, context, palette);
        ImGui::EndChild();
    }
    ImGui::Unindent(10);
    ImGui::EndChild();
}

// Each hook takes the app as a parameter instead of capturing it. The opener and the dialog window
// are chained: the earlier function is moved out before its slot is overwritten, so the new one
// can still call it.
void install_ribbon(AppAccess& app) {
    panels_of(app).ribbon = [](AppAccess& a, toolkit::Context& context) {
        with_app_ribbon(a, [&](const RibbonContext& ribbon) { ribbon_frame(ribbon, context); });
    };
    panels_of(app).keytip_step = [](AppAccess& a, toolkit::Context& context) {
        with_app_keytips(
            a, [&](const KeytipContext& keytips) { keytips::keytip_step(keytips, context); });
    };
    // The command search is this layer's dialog; every other dialog stays
    // with the openers and the window installed before.
    auto open_dialog = std::move(panels_of(app).open_dialog);
    panels_of(app).open_dialog = [open_dialog](AppAccess& a, std::optional<DialogId> id,
                                               Json params) -> std::optional<Dialog> {
        // Comparing an empty optional with a value gives false, so *id is only read when an id is
        // present.
        if (id == DialogId::CommandSearch)
            return Dialog::make(*id, "Search Commands",
                                Json{{"query", ""}, {"focusRequested", false}, {"selected", 0}});
        // An earlier opener has the final say: its result is returned even when it is empty. The
        // message box below appears only if no opener was installed before and an id was given.
        if (open_dialog) return open_dialog(a, id, std::move(params));
        if (id)
            window_of(a).message_box =
                MessageBox{"Tessary", "The dialog " + quote_name(dialog_wire_name(*id)) +
                                          " is not available in this version yet."};
        return std::nullopt;
    };
    auto dialog_window = std::move(panels_of(app).dialog_window);
    panels_of(app).dialog_window = [dialog_window](AppAccess& a, toolkit::Context& context) {
        // The search window is drawn only while the open dialog is the command search; otherwise
        // the earlier window function runs, if there is one.
        if (dialog_is(window_of(a).dialog, DialogId::CommandSearch))
            with_app_ribbon(
                a, [&](const RibbonContext& ribbon) { command_search_window(ribbon, context); });
        else if (dialog_window)
            dialog_window(a, context);
    };
    using Body = void (*)(const RibbonContext&, toolkit::Context&, RibbonControls*);
    // The names are lookup keys: ribbon_tab_body finds a body by the selected tab's name, so each
    // must be spelled exactly as in ribbon_tabs.cpp. The 12 entries are the nine standard tabs and
    // the three contextual ones.
    static constexpr std::array<std::pair<std::string_view, Body>, 12> kBodies = {{
        {"Home", home_tab},
        {"Insert", insert_tab},
        {"Draw", draw_tab},
        {"Page Layout", page_layout_tab},
        {"Formulas", formulas_tab},
        {"Data", data_tab},
        {"Review", review_tab},
        {"View", view_tab},
        {"Automate", automate_tab},
        {"Table Design", table_design_tab},
        {"Chart Design", chart_design_tab},
        {"Header & Footer", header_footer_tab},
    }};
    // insert_or_assign replaces a body already registered under the same name. The lambda copies
    // the function pointer, so it does not depend on the loop variable.
    for (const auto& [name, body] : kBodies)
        panels_of(app).ribbon_bodies.insert_or_assign(
            std::string(name), [body](AppAccess& a, toolkit::Context& context) {
                with_app_ribbon(
                    a, [&](const RibbonContext& ribbon) { body(ribbon, context, nullptr); });
            });
    panels_of(app).dropdown = [](AppAccess& a, toolkit::Context& context, std::string_view popup,
                                 const Response& anchor) {
        // The result leaves the callback through this captured local and stays false unless
        // ribbon_dropdown reports otherwise.
        bool open = false;
        with_app_ribbon(a, [&](const RibbonContext& ribbon) {
            open = ribbon_dropdown(ribbon, context, popup, anchor);
        });
        return open;
    };
}

}  // namespace calvix::ui
