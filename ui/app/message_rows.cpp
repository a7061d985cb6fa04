// ui/app/message_rows.cpp — notice actions, message box text and the macro
// editor's prompt buttons.
#include "ui/app/message_rows.h"

#include <imgui.h>

#include <string>

#include "ui/app/bar_layout.h"
#include "ui/app/bar_text.h"
#include "ui/app/frame_keys.h"
#include "ui/widgets/buttons.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

// A plain toolkit button placed by the layout; true on a click.
bool text_button(RightToLeft& layout, std::string_view label, const TextFont* font = nullptr) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // A terminated copy, since the ImGui calls below take C strings.
    const std::string text(label);
    // The font must be in force before the label is measured and until the button is drawn, or the
    // size would not fit the text.
    if (font) ImGui::PushFont(font->font);
    const ImVec2 size(ImGui::CalcTextSize(text.c_str()).x + style.FramePadding.x * 2,
                      ImGui::GetFrameHeight());
    layout.place(size.x, size.y);
    const bool clicked = ImGui::Button(text.c_str(), size);
    if (font) ImGui::PopFont();
    return clicked;
}

// The buttons are laid out from the right, so the first one placed, Cancel, ends up rightmost.
// `answer` keeps the caller's value in a frame without a click or key.
void prompt_buttons(toolkit::Context& context, RightToLeft& layout, std::uint8_t& answer,
                    std::string_view keep, std::string_view drop) {
    // Checked in this order; when several apply in one frame the last wins.
    if (text_button(layout, "Cancel")) answer = 2;
    if (escape_pressed(context)) answer = 2;
    if (text_button(layout, drop)) answer = 0;
    if (text_button(layout, keep)) answer = 1;
    // Enter comes last, so it beats Escape when both are pressed in one frame: `answer` goes to 2,
    // then to 1.
    if (enter_pressed(context)) answer = 1;
}

}  // namespace

// `dismissed` and `clicked` are only ever set here, never cleared, so the caller must start them
// off empty.
void notice_actions(toolkit::Context& context, RightToLeft& layout, theme::Color icon_color,
                    bool& dismissed, const std::optional<NoticeAction>& action,
                    std::optional<NoticeAction>& clicked) {
    layout.place(20, 20);
    if (icon_button(context, Icon::Close, icon_color, "Dismiss", 20, 20).clicked) dismissed = true;
    if (!action) return;
    const TextFont font = family_font("ui", 12.5f);
    // Keeps the link's ID distinct from another button in the window that has the same label.
    ImGui::PushID("notice_action");
    if (text_button(layout, action->label, &font)) clicked = *action;
    ImGui::PopID();
}

void message_box_text(std::string_view title, std::string_view message) {
    // The group makes title and message one item for the layout around them.
    ImGui::BeginGroup();
    ImGui::PushFont(family_font("ui-bold", 13).font);
    // The end pointer is passed because a string view need not be terminated.
    ImGui::TextUnformatted(title.data(), title.data() + title.size());
    ImGui::PopFont();
    // Pushed after the title, so this wrapping applies to the message alone.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(message.data(), message.data() + message.size());
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
}

void stop_debugging_buttons(toolkit::Context& context, RightToLeft& layout, std::uint8_t& answer) {
    prompt_buttons(context, layout, answer, "Keep Changes", "Undo Changes");
}

void save_macro_buttons(toolkit::Context& context, RightToLeft& layout, std::uint8_t& answer) {
    prompt_buttons(context, layout, answer, "Save", "Don't Save");
}

}  // namespace calvix::ui
