// ui/title_bar/title_bar.cpp — the title bar and its buttons.
#include "ui/title_bar/title_bar.h"

#include <imgui.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/enabled_checks.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/window_state.h"
#include "ui/command_rows/dialog_id.h"
#include "ui/command_rows/interface_rows.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/title_bar/title_bar_menus.h"
#include "ui/title_bar/title_drag_area.h"
#include "ui/toolkit/context.h"
#include "ui/ui_command_ids.h"
#include "ui/widgets/bar_layout.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

// Where a popup of a title bar button opens: under the button, right-aligned
// with it.
void place_below(const Response& button) {
    // The pivot (1, 0) puts the popup's top-right corner on the button's bottom-right corner. The
    // position goes to the next window begun, so the call belongs directly before BeginPopup;
    // ImGui drops it when that popup is closed.
    ImGui::SetNextWindowPos(ImVec2(button.max.x, button.max.y), ImGuiCond_Always, ImVec2(1, 0));
}

}  // namespace

// The calls run in screen order from the right edge: Search outermost, then Share, Comments and
// Dark Mode. The returned edge is read after the last button, and title_bar uses it as the
// right-hand limit for the document title.
float title_bar_buttons(toolkit::Context& context, RightToLeft& layout, theme::Color icon_color,
                        float button_height, AppAccess& app) {
    layout.space(8);

    layout.place(28, button_height);
    if (icon_button(context, Icon::Search, icon_color, "Search commands", 28, button_height)
            .clicked)
        open_dialog(app, DialogId::CommandSearch, Json::object());

    // The layout needs the width before the button is drawn, so it is measured with the same label
    // and flag that small_button gets below.
    const float share_width = small_button_width(context, "Share", true);
    layout.place(share_width, 23);
    const Response share =
        small_button(context, Icon::Share, "Share", "Share: export or save a copy", true);
    context.widgets().note("title:Share", share.min.x, share.min.y, share.max.x - share.min.x,
                           share.max.y - share.min.y);
    // Handled before BeginPopup, so that a popup opened by this click is already drawn in this
    // frame.
    toggle_popup(share, "share_menu");
    place_below(share);
    if (ImGui::BeginPopup("share_menu")) {
        share_menu(app, context);
        ImGui::EndPopup();
    }

    layout.place(28, button_height);
    if (icon_button(context, Icon::Comment, icon_color, "Comments", 28, button_height).clicked)
        open_dialog(app, DialogId::Comments, Json::object());

    layout.place(28, 26);
    const Response dark = icon_button(context, Icon::DarkMode, icon_color, "Dark Mode", 28, 26);
    if (dark.clicked) dispatch(app, ui_command_ids::kViewDarkMode, Json::object());
    // Only a secondary click opens the theme menu; the primary click has its own command.
    // OpenPopup and BeginPopup hash the name with the current ID stack, so both must stay at the
    // same level.
    if (dark.secondary_clicked) ImGui::OpenPopup("theme_menu");
    place_below(dark);
    if (ImGui::BeginPopup("theme_menu")) {
        theme_menu(app, context);
        ImGui::EndPopup();
    }
    return layout.left();
}

namespace {

// A plain function, because fit_title takes a function pointer that carries no state. Its font
// must be the one draw_document_title paints with, or titles would be cut for the wrong width.
float measure_title(std::string_view text) {
    return text_size(family_font("ui-bold", 13), text).x;
}

// The AutoSave switch: 30 × 16, the knob at the end that says on or off.
Response autosave_switch(toolkit::Context& context, AppAccess& app, const theme::Palette& palette) {
    const std::string_view label = tr("AutoSave", ui_state_of(app).language);
    const TextFont font = family_font("ui", 12.5f);
    const ImVec2 size = text_size(font, label);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Reserves the label's width plus a gap of 6 and moves the cursor on; the text is then painted
    // at `at`, taken before the move. A label 14 high starts 6 below the top of the 26-high row.
    ImGui::Dummy(ImVec2(size.x + 6, 26));
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    paint_text(painter, font, ImVec2(at.x, at.y + (26 - size.y) / 2), palette.text_secondary,
               label);
    ImGui::SameLine();
    const Response r = interact("calvix.autosave_switch", ImVec2(30, 26));
    // Read before the click is applied: this frame still draws the old state, and the knob moves
    // in the next one.
    const bool on = ui_state_of(app).autosave;
    // The whole 26-high area takes the click, but the track is only 16 high around its middle: an
    // area from y 6 to 32 has its centre at 19 and its track from 11 to 27.
    const ImVec2 min(r.min.x, r.center().y - 8);
    const ImVec2 max(r.max.x, r.center().y + 8);
    if (on) {
        painter.AddRectFilled(min, max, palette.accent.packed(), 8);
        painter.AddRect(min, max, palette.accent.packed(), 8, 0, 1);
        // The corner radius of 8 makes the track's ends half circles. A knob centred 8 from the
        // end shares their centre, and its radius of 5 leaves a rim of 3.
        painter.AddCircleFilled(ImVec2(max.x - 8, r.center().y), 5,
                                palette.accent_deep_fill.packed());
    } else {
        painter.AddRect(min, max, palette.text_secondary.packed(), 8, 0, 1);
        painter.AddCircleFilled(ImVec2(min.x + 8, r.center().y), 5,
                                palette.text_secondary.packed());
    }
    if (r.hovered)
        show_tooltip(context, "AutoSave: save after every change (workbooks saved to a file)");
    if (r.clicked) ui_state_of(app).autosave = !on;
    return r;
}

}  // namespace

// can_undo gives an empty result when undo is possible and a value when it is not, so its negation
// is the enabled state. The toolbar's describe call asks for this description through a callable.
theme::AccessDescription undo_access_info(const AppAccess& app) {
    return theme::button_description("Undo", !engine::can_undo(engine_of(app)));
}

theme::AccessDescription redo_access_info(const AppAccess& app) {
    return theme::button_description("Redo", !engine::can_redo(engine_of(app)));
}

// Draws the controls in call order, with SameLine between them to keep them in one row. The row's
// right end is taken from the More button, so a control added after it must take over that role.
QuickAccessRow quick_access_toolbar(toolkit::Context& context, AppAccess& app,
                                    const theme::Palette& palette) {
    QuickAccessRow row;
    // With no item spacing the controls stand edge to edge, and the only gaps are the Dummy items.
    // The matching pop is at the end; `menu` must leave the style stack as deep as it found it.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::Dummy(ImVec2(8, 26));
    ImGui::SameLine();
    row.autosave = autosave_switch(context, app, palette);
    ImGui::SameLine();
    ImGui::Dummy(ImVec2(6, 26));
    ImGui::SameLine();
    const theme::Color muted = palette.text_secondary;
    row.home = icon_button(context, Icon::Home, muted, "Home", 26, 26);
    if (row.home.clicked) open_dialog(app, DialogId::Start, Json::object());
    ImGui::SameLine();
    // Save finishes the cell edit first; an edit that cannot be entered
    // saves nothing.
    row.save = icon_button(context, Icon::Save, muted,
                           {"Save", command_shortcut(engine::command_ids::kFileSave)}, 26, 26);
    // Without an open edit the right side of the || is not evaluated and the command goes out at
    // once.
    if (row.save.clicked &&
        (!window_of(app).cell_edit || finish_cell_edit(app, 0, 0, false, false)))
        dispatch(app, engine::command_ids::kFileSave, Json::object());
    ImGui::SameLine();
    // An empty optional means the command can run. Both are read once, before either button is
    // drawn, so a button's colour and its click check agree even if Undo is dispatched in between.
    const bool undo = !engine::can_undo(engine_of(app)).has_value();
    const bool redo = !engine::can_redo(engine_of(app)).has_value();
    row.undo = icon_button(context, Icon::Undo, undo ? muted : palette.text_faint,
                           {"Undo", command_shortcut(engine::command_ids::kEditUndo)}, 26, 26);
    theme::describe([&] { return undo_access_info(app); });
    // The button is only painted fainter when there is nothing to undo and still reports clicks,
    // so the check on `undo` is what holds the command back.
    if (row.undo.clicked && undo) dispatch(app, engine::command_ids::kEditUndo, Json::object());
    ImGui::SameLine();
    // The undo list's and the More menu's entries are the ribbon's menus;
    // without the ribbon their popups open empty.
    const auto menu = [&](const Response& button, const char* popup) {
        if (panels_of(app).dropdown) {
            // The list keeps the ordinary spacing, not the row's.
            ImGui::PopStyleVar();
            panels_of(app).dropdown(app, context, popup, button);
            ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
            return;
        }
        toggle_popup(button, popup);
        place_below(button);
        if (ImGui::BeginPopup(popup)) {
            // Gives the popup, which has no entries here, a width of 220.
            ImGui::Dummy(ImVec2(220, 1));
            ImGui::EndPopup();
        }
    };
    row.undo_list = icon_button(context, Icon::ChevronDown, muted, "Undo list", 14, 26);
    menu(row.undo_list, "undo_list_menu");
    ImGui::SameLine();
    row.redo = icon_button(context, Icon::Redo, redo ? muted : palette.text_faint,
                           {"Redo", command_shortcut(engine::command_ids::kEditRedo)}, 26, 26);
    theme::describe([&] { return redo_access_info(app); });
    if (row.redo.clicked && redo) dispatch(app, engine::command_ids::kEditRedo, Json::object());
    ImGui::SameLine();
    row.more = icon_button(context, Icon::More, muted, "More commands", 26, 26);
    menu(row.more, "more_commands_menu");
    ImGui::PopStyleVar();
    row.right = row.more.max.x;
    return row;
}

// Tries ever shorter cuts from the end and measures each together with the ellipsis, so the
// longest fitting one wins. With every character 1 wide and a width of 5, "Budget" fails as
// "Budge…" (6) and is returned as "Budg…".
std::string fit_title(std::string_view title, float width, float (*measure)(std::string_view)) {
    if (measure(title) <= width) return std::string(title);
    constexpr std::string_view kEllipsis = "\u2026";
    // Drop whole characters from the end until the rest and "…" fit.
    std::size_t end = title.size();
    while (end > 0) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so the step goes on until it stands on
        // a character's first byte. For a final "é" (C3 A9) it passes A9, stops at C3, and the cut
        // leaves out both bytes.
        do --end;
        while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80);
        std::string cut(title.substr(0, end));
        cut += kEllipsis;
        if (measure(cut) <= width) return cut;
    }
    // A title with at least one character has already been tried as the bare ellipsis at end 0, so
    // coming here from the loop gives an empty string.
    return measure(kEllipsis) <= width ? std::string(kEllipsis) : std::string();
}

void draw_document_title(ImDrawList& painter, ImVec2 centre, std::string_view title, bool unsaved,
                         float max_width, theme::Color color) {
    const TextFont font = family_font("ui-bold", 13);
    const float mark = unsaved ? text_size(font, kUnsavedMark).x : 0.0f;
    // The mark's width is set aside before the title is cut, so shortening takes characters from
    // the title and leaves the mark whole: of 200 with a mark of 10, the title gets 190. The lower
    // bound covers a mark wider than the room.
    const std::string shown = fit_title(title, std::max(max_width - mark, 0.0f), measure_title);
    const ImVec2 size = text_size(font, shown);
    // Title and mark are centred as one piece: around x 500, a title 90 wide and a mark of 10
    // start at 450, with the mark at 540.
    const float left = centre.x - (size.x + mark) / 2;
    const float top = centre.y - size.y / 2;
    paint_text(painter, font, ImVec2(left, top), color, shown);
    if (unsaved) paint_text(painter, font, ImVec2(left + size.x, top), color, kUnsavedMark);
}

void title_bar(AppAccess& app, toolkit::Context& context, const theme::Palette& palette) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, palette.background.packed());
    ImGui::BeginChild("title_bar", ImVec2(0, 38), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    // The contents are passed as a callable because the drag area must be sensed after the
    // buttons. Inside, both button groups come before the title, whose room depends on where they
    // end.
    title_drag_area(context, [&] {
        RightToLeft layout = RightToLeft::in_window();
        const float buttons_left = title_bar_buttons(context, layout, palette.text, 26, app);
        // Back to the left edge after the right-hand buttons; 6 from the top centres the 26-high
        // row in the 38-high bar.
        ImGui::SetCursorPos(ImVec2(0, 6));
        const float row_right = quick_access_toolbar(context, app, palette).right;

        // The document title, centred on the bar and kept clear of the row
        // and the right-hand buttons.
        std::string title;
        bool unsaved = false;
        if (const auto doc = engine::active_document(engine_of(app))) {
            title = (*doc)->display_name();
            unsaved = (*doc)->edited();
        }
        const ImVec2 origin = ImGui::GetWindowPos();
        const ImVec2 centre(origin.x + ImGui::GetWindowWidth() * 0.5f, origin.y + 19);
        // A centred title grows equally to both sides, so the narrower side counts twice, less 12
        // at each end. With the centre at 500, the row ending at 300 and the buttons starting at
        // 850, the room is 2 × 200 − 24 = 376, from 312 to 688. It is 0 when either side reaches
        // the centre.
        const float room =
            std::max(2 * std::min(buttons_left - centre.x, centre.x - row_right) - 24, 0.0f);
        if (!title.empty())
            draw_document_title(*ImGui::GetWindowDrawList(), centre, title, unsaved, room,
                                palette.text);
    });
    // ImGui wants EndChild whatever BeginChild returned, so its result is not looked at.
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

void install_title_bar(AppAccess& app) {
    // The palette is looked up at each call instead of being captured at installation.
    panels_of(app).title_bar = [](AppAccess& app, toolkit::Context& context) {
        title_bar(app, context, theme::palette(context));
    };
}

}  // namespace calvix::ui
