// ui/macro_editor/editor_prompts.cpp — the stop and save prompts' texts and
// button rows.
#include "ui/macro_editor/editor_prompts.h"

#include <imgui.h>

#include <string>

#include "ui/widgets/bar_layout.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui {

namespace {

constexpr float kButtonRowHeight = 28;

// The three buttons, right-aligned in the prompt's width, below the texts.
template <class Buttons>
void button_row(Buttons buttons) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    RightToLeft row(at.x + kPromptWidth, at.y, kButtonRowHeight);
    buttons(row);
    // The callback may leave the cursor anywhere, so it goes back to the start and one Dummy
    // claims the whole 360 by 28 area. The auto-sized popup then has the same width and height
    // whatever the buttons' label widths are.
    ImGui::SetCursorScreenPos(at);
    ImGui::Dummy({kPromptWidth, kButtonRowHeight});
}

}  // namespace

void draw_stop_prompt(toolkit::Context& context, std::uint8_t& answer) {
    ImGui::Dummy({kPromptWidth, 0});
    strong_label("Stop debugging");
    // The wrap position is measured from the window's left edge, not from the cursor, hence the
    // added cursor offset. The text breaks at the same right edge that button_row aligns to.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kPromptWidth);
    ImGui::TextUnformatted(
        "Keep the changes the macro has made so far? They are one undo step either way.");
    ImGui::PopTextWrapPos();
    ImGui::Dummy({0, 8});
    button_row([&](RightToLeft& row) { stop_debugging_buttons(context, row, answer); });
}

void draw_save_prompt(toolkit::Context& context, std::string_view macro_name,
                      std::uint8_t& answer) {
    ImGui::Dummy({kPromptWidth, 0});
    strong_label("Save changes to macro “" + std::string(macro_name) + "”?");
    ImGui::Dummy({0, 8});
    // `answer` is captured by reference and handed on, so a click reaches the caller within the
    // same frame.
    button_row([&](RightToLeft& row) { save_macro_buttons(context, row, answer); });
}

}  // namespace calvix::ui
