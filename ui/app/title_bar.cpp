// ui/app/title_bar.cpp — the title bar and its buttons.
#include "ui/app/title_bar.h"

#include <imgui.h>

#include <string>

#include "ui/app/app.h"
#include "ui/app/bar_layout.h"
#include "ui/app/bar_text.h"
#include "ui/app/title_bar_menus.h"
#include "ui/app/title_drag_area.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

// Where a popup of a title bar button opens: under the button, right-aligned
// with it.
void place_below(const Response& button) {
    // The pivot (1, 0) puts the popup's top right corner at the button's bottom right corner. The
    // position applies to the next window begun, so this must come right before BeginPopup, which
    // discards it when the popup is closed.
    ImGui::SetNextWindowPos(ImVec2(button.max.x, button.max.y), ImGuiCond_Always, ImVec2(1, 0));
}

}  // namespace

// Places the buttons from the right edge inwards and returns the left edge they reached, which
// title_bar uses as the limit for the title.
float title_bar_buttons(toolkit::Context& context, RightToLeft& layout, theme::Color icon_color,
                        float button_height, App& app) {
    layout.space(8);

    layout.place(28, button_height);
    if (icon_button(context, Icon::Search, icon_color, "Search commands", 28, button_height)
            .clicked)
        app.open_dialog_by_name("commandSearch", Json::object());

    // Going right to left, the width is needed before the button is drawn. The label and arrow
    // given here must match those drawn below, or the button will not fit its place.
    const float share_width = small_button_width(context, "Share", true);
    layout.place(share_width, 23);
    const Response share =
        small_button(context, Icon::Share, "Share", "Share: export or save a copy", true);
    toggle_popup(share, "share_menu");
    place_below(share);
    // EndPopup may be called only when BeginPopup returned true.
    if (ImGui::BeginPopup("share_menu")) {
        share_menu(app, context);
        ImGui::EndPopup();
    }

    layout.place(28, button_height);
    if (icon_button(context, Icon::Comment, icon_color, "Comments", 28, button_height).clicked)
        app.open_dialog_by_name("comments", Json::object());

    layout.place(28, 26);
    const Response dark = icon_button(context, Icon::DarkMode, icon_color, "Dark Mode", 28, 26);
    if (dark.clicked) app.dispatch("view.darkMode", Json::object());
    if (dark.secondary_clicked) ImGui::OpenPopup("theme_menu");
    place_below(dark);
    if (ImGui::BeginPopup("theme_menu")) {
        theme_menu(app, context);
        ImGui::EndPopup();
    }
    return layout.left();
}

void title_bar(App& app, toolkit::Context& context, const theme::Palette& palette) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, palette.background.packed());
    // Width 0 takes all the remaining width. EndChild below is due whatever BeginChild returns.
    ImGui::BeginChild("title_bar", ImVec2(0, 38), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    title_drag_area(context, [&] {
        RightToLeft layout = RightToLeft::in_window();
        const float buttons_left = title_bar_buttons(context, layout, palette.text, 26, app);

        // The document title, centred on the bar but never closer than 12 px to
        // the buttons.
        const std::string title = app.window_title.value_or("Tessary");
        const TextFont font = family_font("ui", 13);
        const ImVec2 size = text_size(font, title);
        const ImVec2 origin = ImGui::GetWindowPos();
        const float bar_width = ImGui::GetWindowWidth();
        // On a 1000 px bar at origin 0 with the buttons starting at 580, a 200 px title centres at
        // 400, would end at 600, past 568, and so moves to 368.
        float x = origin.x + (bar_width - size.x) * 0.5f;
        if (x + size.x > buttons_left - 12) x = buttons_left - 12 - size.x;
        // Applied last, so the left margin wins: a 700 px title there would start at -132, is set
        // to 8, and the clip rectangle cuts it off at 568.
        if (x < origin.x + 8) x = origin.x + 8;
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        painter.PushClipRect(origin, ImVec2(buttons_left - 12, origin.y + 38), true);
        paint_text(painter, font, ImVec2(x, origin.y + (38 - size.y) * 0.5f), palette.text, title);
        painter.PopClipRect();
    });
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

}  // namespace calvix::ui
