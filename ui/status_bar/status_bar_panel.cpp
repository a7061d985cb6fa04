// ui/status_bar/status_bar_panel.cpp — the status bar strip and its menu.
#include "ui/status_bar/status_bar_panel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/engine_access.h"
#include "engine/prefs.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/tabs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/status_bar/status_bar_rows.h"
#include "ui/status_bar/status_statistics.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::status_bar {

namespace {

// Draws the status bar as a child window: background, a right-click area with its popup menu, the
// shell's messages, and behind them a strip for a macro being debugged or recorded. The click area
// is submitted before the other contents so that they can lie over it. The macro strip has no
// position from the layout to follow, so its start is measured from the same texts the shell
// draws. The menu's checkboxes change preferences through dispatched commands, and the statistics
// texts are installed as a function in the app's panels.
constexpr float kMenuWidth = 180.0f;
constexpr const char* kMenuPopup = "calvix.status_bar_menu";

// The right-click area under the bar's contents. It senses the secondary
// button only and lets the widgets drawn over it take the pointer, so the
// zoom and view controls keep working on top of it. Its id is global, not
// derived from the panel's.
bool secondary_click_area(const ImRect& bb) {
    const ImGuiID id = ImHashStr("calvix.status_bar");
    // ItemAdd returns false when the area is clipped away, and then there is nothing to click.
    if (!ImGui::ItemAdd(bb, id)) return false;
    bool hovered = false, held = false;
    const bool pressed =
        ImGui::ButtonBehavior(bb, id, &hovered, &held, ImGuiButtonFlags_MouseButtonRight);
    ImGui::SetItemAllowOverlap();
    return pressed;
}

// The debugging dot, in the light and the dark palette.
constexpr theme::Color kDebugDotLight{0xD1, 0x34, 0x38, 255};
constexpr theme::Color kDebugDotDark{0xF1, 0x70, 0x7A, 255};

// Where the bar's left-hand texts (the mode and the notes) end, as the
// shell's rows lay them out from `left`.
float status_texts_end(const TabsContext& strip, float left) {
    const TextFont font = family_font("ui", 12.5f);
    // Font, order and the 12-point gaps have to match the shell's rows, or the macro strip
    // overlaps the notes or stands apart from them. A mode text 40 wide and one note 60 wide end
    // at left + 40 + 12 + 60 = left + 112.
    float x =
        left +
        text_size(font, tr(status_mode_text(strip.window.status_mode), strip.settings.language)).x;
    for (const StatusNote& note : strip.services.status_notes())
        x += 12 + text_size(font, note.text).x;
    return x;
}

// 12 points, then the 10 × 10 area with its dot, then the label, each on
// the bar's middle line.
void strip_label(float& x, float middle, theme::Color dot, theme::Color text_colour,
                 std::string_view id, std::string_view text) {
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // x is both input and result: from 100 the dot's area covers 112 to 122 with its centre at
    // 117, the label starts at 128, and x ends 6 points past the label for whatever follows.
    x += 12;
    painter.AddCircleFilled(ImVec2(x + 5, middle), 4.5f, dot.packed(), 16);
    ImGui::SetCursorScreenPos(ImVec2(x, middle - 5));
    // Drawing to the list does not tell the layout about the dot, so the dummy item reserves its
    // area.
    ImGui::Dummy(ImVec2(10, 10));
    x += 10 + 6;
    const TextFont font = family_font("ui", 12.5f);
    ImGui::SetCursorScreenPos(ImVec2(x, middle - font.size * 0.5f));
    x = text_label(id, font, text_colour, text).max.x + 6;
}

bool strip_button(float& x, float middle, std::string_view label, const char* tooltip) {
    // SmallButton needs a zero-terminated string, which a string_view does not promise.
    const std::string text(label);
    ImGui::SetCursorScreenPos(ImVec2(x, middle - ImGui::GetFrameHeight() * 0.5f));
    const bool clicked = ImGui::SmallButton(text.c_str());
    if (ImGui::IsItemHovered()) toolkit::tooltip(tooltip);
    // The button's right edge becomes the new x, so a label that follows keeps its own 12-point
    // gap from it.
    x = ImGui::GetItemRectMax().x;
    return clicked;
}

}  // namespace

std::string recording_strip_text(std::uint64_t steps, std::uint8_t language) {
    // Just a count of 1 takes the singular: "1 step", but "0 steps" and "2 steps".
    return std::string(tr("Recording", language)) + " \u00B7 " + std::to_string(steps) +
           (steps == 1 ? " step" : " steps");
}

void show_macro_status_strip(const TabsContext& strip, toolkit::Context& context) {
    const std::optional<std::string> debugged = strip.services.debugged_macro();
    const std::optional<std::uint64_t> recording = strip.services.recording_steps();
    if (!debugged && !recording) return;
    const theme::Palette palette = theme::palette(context);
    const std::uint8_t lang = strip.settings.language;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The middle is that of the current window, so this has to be called inside the status bar's
    // child window.
    const float middle = ImGui::GetWindowPos().y + ImGui::GetWindowHeight() * 0.5f;
    float x = at.x;
    // Keeps the ids of the Show and Stop buttons apart from equal labels elsewhere in the bar.
    ImGui::PushID("macro_strip");
    if (debugged) {
        strip_label(x, middle, strip.services.dark() ? kDebugDotDark : kDebugDotLight, palette.text,
                    "debugging", "Debugging \u201C" + *debugged + "\u201D");
        // Show is left out while the macro editor is already the open dialog; the label stays.
        const bool editor_open = dialog_is(strip.window.dialog, DialogId::MacroEditor);
        if (!editor_open &&
            strip_button(x, middle, tr("Show", lang), "Open the macro in the step editor"))
            strip.commands.open_dialog(DialogId::MacroEditor, Json{{"macro", *debugged}});
    }
    // Both parts can appear in one frame; this one then continues at the x where the debugging
    // part ended.
    if (recording) {
        strip_label(x, middle, palette.red, palette.text, "recording",
                    recording_strip_text(*recording, lang));
        if (strip_button(x, middle, tr("Stop", lang), "Stop recording and save the macro"))
            strip.services.stop_macro_recording();
    }
    ImGui::PopID();
}

void show_status_bar_panel(const TabsContext& strip, toolkit::Context& context) {
    const theme::Palette palette = theme::palette(context);
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 0));
    // A child window without a border ignores WindowPadding unless AlwaysUseWindowPadding is set;
    // the flag gives the texts their 12 points at the sides.
    ImGui::BeginChild("status_bar", ImVec2(width, kStatusBarHeight), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_AlwaysUseWindowPadding);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImRect panel = window->Rect();
    window->DrawList->AddRectFilled(panel.Min, panel.Max, palette.background.packed());

    ImRect area = panel;
    // Limits the click area to the part of the panel that is visible.
    area.ClipWith(window->ClipRect);
    if (secondary_click_area(area)) ImGui::OpenPopup(kMenuPopup);
    // At least kMenuWidth wide and free to grow, so longer translated labels still fit.
    ImGui::SetNextWindowSizeConstraints(ImVec2(kMenuWidth, 0), ImVec2(FLT_MAX, FLT_MAX));
    if (ImGui::BeginPopup(kMenuPopup)) {
        status_bar_menu(strip, context);
        ImGui::EndPopup();
    }

    // Kept before the messages are drawn, because they move the cursor and the macro strip's start
    // is measured from this point.
    const ImVec2 texts = ImGui::GetCursorScreenPos();
    strip.services.status_messages(context, palette.text_secondary, palette.error,
                                   {palette.text_secondary, palette.hover, palette.pressed});
    ImGui::SetCursorScreenPos(ImVec2(status_texts_end(strip, texts.x), texts.y));
    show_macro_status_strip(strip, context);
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

void status_bar_menu(const TabsContext& strip, toolkit::Context& context) {
    (void)context;
    const std::uint8_t lang = strip.settings.language;
    for (const StatusStatistic& s : kStatusStatistics) {
        // A copy of the preference: the checkbox flips the copy, and the dispatched command
        // carries the new value. The next frame reads the preference again.
        bool on = engine::prefs(strip.engine).status_bar.*s.flag;
        // The translated label is also the checkbox's id, so two statistics must not share a label
        // in any language.
        if (ImGui::Checkbox(std::string(tr(s.label, lang)).c_str(), &on))
            strip.commands.dispatch(engine::command_ids::kViewStatusBar,
                                    Json{{std::string(s.key), on}});
    }
}

void install_status_bar_statistics(AppAccess& app) {
    // The lambda captures nothing and takes the engine from the app it is called with, so it holds
    // no reference to the app given here.
    panels_of(app).status_bar_stats = [](toolkit::Context& context, const AppAccess& a) {
        return kept_status_bar_stats_texts(context, engine_of(a));
    };
}

}  // namespace calvix::ui::status_bar
