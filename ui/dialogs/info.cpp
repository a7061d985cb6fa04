// ui/dialogs/info.cpp — the action journal dialog: its lines built only for
// the rows in view, newest first, in a scroll area of at most 360 points.
#include "ui/dialogs/info.h"

#include <imgui.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/journal.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/window_focus.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::dialogs {

// Shows the engine's journal in a window whose rows are formatted on demand. info_dialog_window
// passes mono_rows a row count and a callback; the list clipper asks for the visible indices, and
// journal_line turns each into an entry counted from the end, cut to a bounded length. Nothing is
// cached between frames, so new entries appear on the next one.
std::string cut_line(std::string line) {
    // Counted in characters, cut before a continuation byte never.
    std::size_t chars = 0, at = 0;
    for (; at < line.size(); ++at) {
        if ((static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) continue;
        if (chars == kLongestLine) break;
        ++chars;
    }
    // Reaching the end means at most kLongestLine characters, so exactly 1,000 come back
    // unchanged. With 1,001, `at` stands on the first byte of the last one, and the resize leaves
    // whole characters before the ellipsis.
    if (at >= line.size()) return line;
    line.resize(at);
    line += "\xE2\x80\xA6";
    return line;
}

std::size_t journal_line_count(const engine::Journal& journal) noexcept {
    return std::min(journal.entries.size(), kJournalShown);
}

std::string journal_line(const engine::Journal& journal, std::size_t index) {
    // With three entries, index 0 reads entries[2] and index 2 reads entries[0]. The index must be
    // below the entry count, or the unsigned subtraction wraps.
    const engine::JournalEntry& e = journal.entries[journal.entries.size() - 1 - index];
    return cut_line(e.id + " " + e.params.get().dump());
}

void mono_rows(const char* id, std::size_t count,
               const std::function<std::string(std::size_t)>& line) {
    const TextFont mono = family_font("mono", 13);
    if (mono.font) ImGui::PushFont(mono.font);
    // The lines' own pitch, in the font they are drawn in.
    const float pitch = ImGui::GetTextLineHeightWithSpacing();
    if (mono.font) ImGui::PopFont();
    // An empty journal still gets the height of one line. At a pitch of 17, three lines want 59
    // points plus the scroll bar, while a long list stops at kInfoAreaHeight.
    const float lines = pitch * static_cast<float>(std::max<std::size_t>(count, 1)) + 8;
    const float height = std::min(kInfoAreaHeight, lines + ImGui::GetStyle().ScrollbarSize);
    if (ImGui::BeginChild(id, ImVec2(0, height), false, ImGuiWindowFlags_HorizontalScrollbar)) {
        if (mono.font) ImGui::PushFont(mono.font);
        // Only the rows in view are built and laid out.
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(count));
        while (clipper.Step())
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
                ImGui::TextUnformatted(line(static_cast<std::size_t>(i)).c_str());
        if (mono.font) ImGui::PopFont();
    }
    // The toolkit requires EndChild even when BeginChild returned false, so it stays outside the
    // condition.
    ImGui::EndChild();
}

bool info_dialog_window(const DialogsContext& host, toolkit::Context& context) {
    if (!dialog_is(host.window.dialog, DialogId::Journal)) return false;
    const std::uint8_t lang = host.settings.language;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Placed only on appearing, so the user can drag the window afterwards; the zero height below
    // lets it fit its content.
    ImGui::SetNextWindowPos(dialog_centre(viewport->GetCenter()), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(kInfoWidth, 0), ImGuiCond_Always);
    if (!host.window.message_box) toolkit::focus_next_window_unless_popup();
    bool open = true;
    const std::string label = dialog_window_label(tr(host.window.dialog->title, lang));
    if (ImGui::Begin(label.c_str(), &open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings)) {
        const engine::Journal& journal = host.engine.journal;
        mono_rows("journal", journal_line_count(journal),
                  [&journal](std::size_t i) { return journal_line(journal, i); });
    }
    ImGui::End();
    // The message box is tested first, so while one is open Escape is not consumed here and stays
    // available to it. The reset waits until the window has ended, since the title and the journal
    // rows are read before that.
    if (!open || (!host.window.message_box && context.consume_key(toolkit::Key::Escape)))
        host.window.dialog.reset();
    return true;
}

}  // namespace calvix::ui::dialogs
