// ui/dialogs/start_page.cpp — the start page's window and body.
#include "ui/dialogs/start_page.h"

#include <imgui.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/window_focus.h"

namespace calvix::ui::dialogs {

namespace {

// `label` is the button's text and `sample` the name sent with the new-file command.
struct Template {
    std::string_view label;
    std::string_view sample;
};
// Dear ImGui makes a button's id from its label, so the labels must differ from one another and
// from the other buttons in the window.
constexpr Template kTemplates[] = {
    {"Household Budget", "budget"},
    {"Quarterly Sales Dashboard", "sales"},
    {"Gradebook", "grades"},
};

// A button that goes on the current line when it fits, else on the next.
bool wrapping_button(const char* label, bool first) {
    // Reckons the width ImGui::Button will take for this label: the text plus the frame padding on
    // both sides.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float width = ImGui::CalcTextSize(label).x + style.FramePadding.x * 2;
    // The first button skips the test because the item before it is the heading, not a button of
    // this row.
    if (!first) {
        // If the last button ends at x = 300, the spacing is 8 and this button is 120 wide, it
        // would end at 428. In a window at x = 100 whose content reaches 400, the limit is 500, so
        // it stays on the line. The content limit is relative to the window, hence the added
        // window position.
        const float right = ImGui::GetItemRectMax().x + style.ItemSpacing.x + width;
        if (right <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x)
            ImGui::SameLine();
    }
    return ImGui::Button(label);
}

// Clears `keep_open` on a choice and otherwise leaves it alone, so the caller must set it to true
// beforehand.
void start_page_templates(const DialogsContext& host, bool& keep_open) {
    if (wrapping_button("Blank workbook", true)) {
        host.commands.dispatch(engine::command_ids::kFileNew, Json::object());
        keep_open = false;
    }
    for (const Template& t : kTemplates) {
        // A string_view promises no terminating zero, so the label is copied into a string for
        // ImGui; the temporary lives until the call returns.
        if (wrapping_button(std::string(t.label).c_str(), false)) {
            host.commands.dispatch(engine::command_ids::kFileNew,
                                   Json{{"sample", std::string(t.sample)}});
            keep_open = false;
        }
    }
}

}  // namespace

void start_page_body(const DialogsContext& host, bool& keep_open) {
    // Copied so that the loop below walks an unchanged list even if opening a file alters the
    // recent files.
    const std::vector<std::string> recent = host.settings.recent;
    ImGui::TextUnformatted("Start a new workbook");
    start_page_templates(host, keep_open);
    ImGui::Separator();
    // The emphasised label, in the accent colour.
    ImGui::TextColored(ImGui::GetStyle().Colors[ImGuiCol_CheckMark], "%s", "Recent");
    for (std::size_t i = 0; i < recent.size(); ++i) {
        // The position is the id, so two entries with the same text remain separate rows.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(recent[i].c_str())) {
            host.services.open_file(recent[i]);
            keep_open = false;
        }
        ImGui::PopID();
    }
    if (ImGui::Button("Open\u2026")) {
        // This can put another dialog in the window's slot while the start page is still being
        // drawn, which start_page_window checks for before it clears the slot.
        host.commands.open_dialog(DialogId::Open, Json::object());
        keep_open = false;
    }
}

bool start_page_window(const DialogsContext& host, toolkit::Context& context) {
    WindowUiState& window = host.window;
    if (!dialog_is(window.dialog, DialogId::Start)) return false;
    const std::uint8_t lang = host.settings.language;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(dialog_centre(viewport->GetCenter()), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    // A height of 0 lets the window fit its content; the width is set again each frame.
    ImGui::SetNextWindowSize(ImVec2(dialog_width(DialogId::Start), 0), ImGuiCond_Always);
    // An open message box keeps the keyboard focus.
    if (!window.message_box) toolkit::focus_next_window_unless_popup();
    bool open = true;
    bool keep_open = true;
    // Built before the body runs, since a choice there may replace the dialog whose title is read
    // here.
    const std::string label = dialog_window_label(tr(window.dialog->title, lang));
    if (ImGui::Begin(label.c_str(), &open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings))
        start_page_body(host, keep_open);
    // ImGui requires End after Begin even when Begin returns false.
    ImGui::End();
    // The order of the tests matters: while a message box is open, Escape is not consumed here and
    // is left for the box.
    if (!open || (!window.message_box && context.consume_key(toolkit::Key::Escape)))
        keep_open = false;
    // A dialog the choice opened (a password prompt) has taken the slot.
    if (!keep_open && dialog_is(window.dialog, DialogId::Start)) window.dialog.reset();
    // True in the closing frame as well, since the page was drawn in it.
    return true;
}

}  // namespace calvix::ui::dialogs
