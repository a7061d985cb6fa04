// ui/app_state/message_rows.cpp — the macro editor's prompt buttons.
#include "ui/app_state/message_rows.h"

#include <imgui.h>

#include <string>

#include "ui/toolkit/context.h"
#include "ui/widgets/bar_layout.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/frame_keys.h"
#include "ui/widgets/prompts.h"

namespace calvix::ui {

namespace {

void prompt_buttons(toolkit::Context& context, RightToLeft& layout, std::uint8_t& answer,
                    std::string_view keep, std::string_view drop) {
    // Checked in this order; when several apply in one frame the last wins.
    if (prompt_button(layout, "Cancel")) answer = 2;
    if (escape_pressed(context)) answer = 2;
    if (prompt_button(layout, drop)) answer = 0;
    if (prompt_button(layout, keep)) answer = 1;
    if (enter_pressed(context)) answer = 1;
}

}  // namespace

void stop_debugging_buttons(toolkit::Context& context, RightToLeft& layout, std::uint8_t& answer) {
    prompt_buttons(context, layout, answer, "Keep Changes", "Undo Changes");
}

void save_macro_buttons(toolkit::Context& context, RightToLeft& layout, std::uint8_t& answer) {
    prompt_buttons(context, layout, answer, "Save", "Don't Save");
}

}  // namespace calvix::ui
