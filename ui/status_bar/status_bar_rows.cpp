// ui/status_bar/status_bar_rows.cpp — the status bar's rows and the preview's page
// navigation.
#include "ui/status_bar/status_bar_rows.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/input_mode.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/active_sheet.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/window_state.h"
#include "ui/command_rows/dialog_id.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/bar_layout.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

namespace {

// `view` is compared with the name from view_name to find the pressed button, and `command` is
// both the widget's id and the command a click sends, so it has to differ between buttons.
struct ViewButton {
    std::string_view label, view, command;
    Icon icon;
};

// In the order they are added, right to left.
constexpr std::array<ViewButton, 3> kViewButtons = {{
    {"Page Break Preview", "pageBreakPreview", engine::command_ids::kViewPageBreakPreview,
     Icon::PageBreak},
    {"Page Layout", "pageLayout", engine::command_ids::kViewPageLayout, Icon::ViewPageLayout},
    {"Normal", "normal", engine::command_ids::kViewNormal, Icon::ViewNormal},
}};

// The names must stay spelled as in kViewButtons, or the active view's button is no longer drawn
// pressed. A value without a case of its own falls through to "normal".
std::string_view view_name(model::SheetView view) noexcept {
    switch (view) {
        case model::SheetView::PageLayout:
            return "pageLayout";
        case model::SheetView::PageBreakPreview:
            return "pageBreakPreview";
        case model::SheetView::Normal:
            break;
    }
    return "normal";
}

TextFont status_font() {
    return family_font("ui", 12.5f);
}

// The search resumes behind the inserted value, so a value that contains the marker is not
// replaced again and the loop ends. The marker must not be empty, since an empty one matches at
// every position.
void replace_all(std::string& text, std::string_view marker, std::string_view value) {
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

}  // namespace

// The floor comes before the step, so an uneven zoom lands on the next ten: 95 gives 90 + 10 =
// 100, while 100 gives 110. At 400 the sum is 410 and the limit brings it back to 400.
double zoom_in_step(std::uint16_t zoom) noexcept {
    return std::min(std::floor(zoom / 10.0) * 10 + 10, 400.0);
}

// The mirror image with ceil: 95 rounds up to 100 and steps to 90, and 100 also steps to 90. At 10
// the result would be 0, which the lower limit turns into 10.
double zoom_out_step(std::uint16_t zoom) noexcept {
    return std::max(std::ceil(zoom / 10.0) * 10 - 10, 10.0);
}

std::string_view status_mode_text(engine::InputMode mode) noexcept {
    switch (mode) {
        case engine::InputMode::Enter:
            return "Enter";
        case engine::InputMode::Edit:
            return "Edit";
        case engine::InputMode::Point:
            return "Point";
        case engine::InputMode::Ready:
            break;
    }
    return "Ready";
}

std::vector<std::string> status_statistics(toolkit::Context& context, const AppAccess& app) {
    // The hook is tested before it is called, because it stays empty until
    // install_status_bar_statistics or another installer fills it.
    if (!panels_of(app).status_bar_stats) return {};
    return panels_of(app).status_bar_stats(context, app);
}

void status_bar_right(toolkit::Context& context, AppAccess& app, const StatusRightColours& colours,
                      RightToLeft& layout) {
    const theme::Palette palette = theme::palette(context);
    // Without an active window or sheet the pointer is null; the bar is then still drawn, with 100
    // % and the Normal view standing in.
    const model::Sheet* sheet =
        engine::active_window(engine_of(app)) ? active_sheet(engine_of(app)) : nullptr;
    const std::uint16_t zoom = sheet ? sheet->zoom : 100;
    const std::string_view current = sheet ? view_name(sheet->view) : "normal";
    const TextFont font = status_font();

    // 1. The zoom percentage opens the Zoom dialog.
    const std::string percent = std::to_string(zoom) + "%";
    // The layout runs leftwards, so what is placed first ends up furthest right. The width is
    // measured with the font the label is drawn in, so that the text fits its place exactly.
    layout.place(text_size(font, percent).x, font.size);
    if (text_label("zoom_label", font, colours.text_secondary, percent, Sense::Click).clicked)
        open_dialog(app, DialogId::Zoom, Json::object());
    layout.space(4);

    layout.place(18, 18);
    if (icon_button(context, Icon::Plus, colours.text_secondary, "Zoom In", 18, 18).clicked)
        dispatch(app, engine::command_ids::kViewZoom, Json{{"percent", zoom_in_step(zoom)}});

    constexpr float kSliderWidth = 100;
    layout.place(kSliderWidth, ImGui::GetFrameHeight());
    // The slider writes into this copy; the sheet's own zoom changes through the command alone.
    float value = zoom;
    ImGui::SetNextItemWidth(kSliderWidth);
    if (ImGui::SliderFloat("##zoom_slider", &value, 10, 400, "", ImGuiSliderFlags_AlwaysClamp)) {
        // The slider yields fractions while it is dragged, so 104.6 is sent as 105. It reports
        // each change, so one drag can run the command many times.
        const double p = std::round(value);
        if (std::isfinite(p))
            (void)engine::run_command_text(engine_of(app), engine::command_ids::kViewZoom,
                                           Json{{"percent", p}});
    }

    layout.place(18, 18);
    if (icon_button(context, Icon::Minus, colours.text_secondary, "Zoom Out", 18, 18).clicked)
        dispatch(app, engine::command_ids::kViewZoom, Json{{"percent", zoom_out_step(zoom)}});
    layout.space(10);

    ImDrawList& painter = *ImGui::GetWindowDrawList();
    for (const ViewButton& button : kViewButtons) {
        layout.place(26, 20);
        const Response r = interact(button.command, ImVec2(26, 20));
        // The active view is tested first, so its button keeps the pressed fill even under the
        // pointer.
        if (button.view == current)
            painter.AddRectFilled(r.min, r.max, colours.pressed.packed(), 3);
        else if (r.hovered)
            painter.AddRectFilled(r.min, r.max, colours.hover.packed(), 3);
        const ImVec2 c = r.center();
        // Seven points to each side of the centre make a 14-point icon, leaving 6 points at the
        // sides and 3 above and below in the 26 by 20 button.
        paint_icon(painter, ImVec2(c.x - 7, c.y - 7), ImVec2(c.x + 7, c.y + 7), button.icon,
                   colours.text_secondary, palette);
        if (r.hovered) toolkit::tooltip(button.label);
        if (r.clicked) dispatch(app, std::string(button.command), Json::object());
    }
    layout.space(16);

    const std::vector<std::string> statistics = status_statistics(context, app);
    // Walking backwards cancels out the leftward layout: the last statistic is placed first, and
    // the bar reads in the order of the list from left to right.
    for (auto it = statistics.rbegin(); it != statistics.rend(); ++it) {
        layout.place(text_size(font, *it).x, font.size);
        // All the texts share the id "statistic", so the index is pushed to keep their widget ids
        // apart. It counts from the right, the last statistic being 0.
        ImGui::PushID(static_cast<int>(it - statistics.rbegin()));
        text_label("statistic", font, colours.text_secondary, *it);
        ImGui::PopID();
        layout.space(10);
    }
}

std::vector<StatusNote> status_notes(const AppAccess& app) {
    std::vector<StatusNote> notes;
    // The window is checked before the document, so with no active window even a held copy gives
    // no paste hint.
    if (!engine::active_window(engine_of(app))) return notes;
    auto doc = engine::active_document(engine_of(app));
    if (!doc) return notes;
    const std::uint8_t lang = ui_state_of(app).language;
    const model::Workbook& wb = (*doc)->workbook();
    // The macro note stays English in every language.
    if (wb.vba_project) notes.push_back({"Macros preserved (not executed)", true});
    if (wb.calc.mode == model::CalcMode::Manual)
        notes.push_back({std::string(tr("Calculate", lang))});
    if (engine::clipboard_held(engine_of(app)) && !window_of(app).cell_edit)
        notes.push_back(
            {std::string(tr("Select destination and press Enter or choose Paste", lang))});
    return notes;
}

void status_messages(toolkit::Context& context, AppAccess& app, theme::Color a, theme::Color b,
                     const StatusRightColours& right) {
    const std::uint8_t lang = ui_state_of(app).language;
    const TextFont font = status_font();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float row_height = ImGui::GetContentRegionAvail().y;
    // Centres the text in the row: with a height of 26 and a font of 12.5 it starts 6.75 below the
    // top.
    const float text_y = origin.y + (row_height - font.size) * 0.5f;
    float x = origin.x;
    const auto label = [&](std::string_view id, theme::Color color, std::string_view text) {
        ImGui::SetCursorScreenPos(ImVec2(x, text_y));
        // `x` moves to the right edge of the text just drawn, so the next note follows it however
        // long the translation is.
        x = text_label(id, font, color, text).max.x;
    };
    label("mode", a, tr(status_mode_text(window_of(app).status_mode), lang));
    // The macro recording and debugging indicator comes with the macro
    // recorder's interface, in a later version.
    for (const StatusNote& note : status_notes(app)) {
        x += 12;
        // The text doubles as the widget id, so two notes with equal text would share one id.
        label(note.text, note.alert ? b : a, note.text);
    }
    RightToLeft layout = RightToLeft::in_window();
    status_bar_right(context, app, right, layout);
}

std::string page_of_pages(std::string_view template_text, std::size_t page, std::size_t pages) {
    std::string text(template_text);
    // The closing brace is part of the marker, so "{page}" does not match inside "{pages}" and the
    // two replacements could run in either order.
    replace_all(text, "{page}", std::to_string(page));
    replace_all(text, "{pages}", std::to_string(pages));
    return text;
}

void preview_page_nav(toolkit::Context& context, std::size_t& page, std::uint8_t language,
                      std::size_t page_count, std::size_t last_page) {
    (void)context;
    // The tooltip is asked for with AllowWhenDisabled because ImGui otherwise reports a disabled
    // item as not hovered, and a greyed arrow would explain nothing.
    const auto arrow = [&](const char* glyph, bool enabled, std::string_view tooltip) {
        ImGui::BeginDisabled(!enabled);
        const bool clicked = ImGui::Button(glyph);
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            toolkit::tooltip(tr(tooltip, language));
        ImGui::EndDisabled();
        return clicked && enabled;
    };
    // `page` counts from 0 and is unsigned, so stepping back from 0 would wrap to a huge number.
    // The step happens before the label is drawn, which therefore shows the new page at once:
    // index 2 of 5 pages becomes "Page 2 of 5".
    if (arrow("\u25C0", page > 0, "Previous page") && page > 0) --page;
    ImGui::SameLine();
    // Only the markers are replaced, after translation, so a language may
    // put the numbers anywhere.
    ImGui::TextUnformatted(
        page_of_pages(tr("Page {page} of {pages}", language), page + 1, page_count).c_str());
    ImGui::SameLine();
    // This arrow comes after the label, so the number it changes appears in the next frame.
    if (arrow("\u25B6", page < last_page, "Next page") && page < last_page) ++page;
}

}  // namespace calvix::ui
