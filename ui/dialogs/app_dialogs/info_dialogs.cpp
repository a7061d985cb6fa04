// ui/dialogs/app_dialogs/info_dialogs.cpp — About, the agent help and the
// report viewers.
#include "ui/dialogs/app_dialogs/info_dialogs.h"

#include <imgui.h>

#include <algorithm>

#include "engine/command_kit/command_registry.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "model/objects/comment.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/maker_links.h"
#include "ui/dialogs/command_result_view.h"
#include "ui/dialogs/info.h"
#include "ui/theme/palette.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::dialogs {

namespace {

// The lines of the payload the viewer shows, made when the payload
// changes (a picture's Base64 would otherwise be written and laid out
// every frame).
struct ReportState final : DialogBodyState {
    bool made = false;
    // For the comments report, which follows the sheet: the workbook
    // version and sheet its lines were made from.
    bool had_document = false;
    engine::WorkbookPtr version;
    std::uint64_t document = 0;
    std::uint64_t sheet = 0;
    std::vector<std::string> lines;
};

}  // namespace

std::vector<std::string> report_lines(const nlohmann::json& value) {
    const std::string text = pretty_result_text(value);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(cut_line(text.substr(start, end - start)));
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

nlohmann::json sheet_comments_json(const engine::Document* document) {
    if (!document) return nullptr;
    const model::Workbook& wb = document->workbook();
    if (document->active_sheet() >= wb.sheets.size()) return nullptr;
    const model::Sheet& sheet = wb.sheet(document->active_sheet());
    nlohmann::json out = nlohmann::json::array();
    for (const auto& [cell, comment] : *sheet.comments)
        out.push_back({{"cell", cell.to_a1()},
                       {"author", comment.author},
                       {"text", std::string(comment.text.view())}});
    return out;
}

std::string agents_command_line(std::size_t command_count) {
    return std::to_string(command_count) +
           " engine commands are available. See docs/mcp.md and docs/control-protocol.md.";
}

bool is_report_dialog(std::string_view name) noexcept {
    return name == "statistics" || name == "accessibility" || name == "comments";
}

void about_body(BodyFrame& frame) {
    ImGui::TextUnformatted("Morvane Website");
    ImGui::Dummy(ImVec2(0, 8));
    const std::string_view address = maker_website();
    if (address.empty()) return;
    // A link: the address in the accent colour, underlined under the pointer.
    const theme::Color accent = theme::palette(frame.context).accent;
    const std::string shown(address);
    ImGui::TextColored(ImVec4(accent.r / 255.f, accent.g / 255.f, accent.b / 255.f, 1.f), "%s",
                       shown.c_str());
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        ImGui::GetWindowDrawList()->AddLine(ImVec2(a.x, b.y), b,
                                            IM_COL32(accent.r, accent.g, accent.b, 255));
    }
    if (ImGui::IsItemClicked()) frame.host.services.open_maker_link(address);
}

void agents_body(BodyFrame&) {
    // Counted once: the registry never changes while the program runs.
    static const std::size_t count = engine::command_registry().size();
    ImGui::TextWrapped(
        "Tessary is fully drivable by agents. Every menu item, button and gesture is a command:");
    ImGui::Dummy(ImVec2(0, 4));
    const TextFont mono = family_font("mono", 13);
    if (mono.font) ImGui::PushFont(mono.font);
    ImGui::TextUnformatted(
        "calvix --control 7979        # JSON-lines control channel\n"
        "calvix-cli mcp --connect 7979   # MCP bridged to this window\n"
        "calvix-cli mcp                   # headless MCP server");
    if (mono.font) ImGui::PopFont();
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::TextWrapped("%s", agents_command_line(count).c_str());
}

void report_body(BodyFrame& frame) {
    ReportState& state = body_state<ReportState>(frame.dialog);
    if (dialog_is(frame.dialog, DialogId::Comments)) {
        // The sheet's comments, read again only after the workbook changed.
        auto doc = frame.host.engine.active_document();
        const bool same =
            state.made && state.had_document == doc.has_value() &&
            (!doc || (state.version.same((*doc)->workbook_ptr()) && state.document == (*doc)->id &&
                      state.sheet == (*doc)->active_sheet()));
        if (!same) {
            state.lines = report_lines(sheet_comments_json(doc ? *doc : nullptr));
            state.had_document = doc.has_value();
            if (doc) {
                state.version = (*doc)->workbook_ptr();
                state.document = (*doc)->id;
                state.sheet = (*doc)->active_sheet();
            }
            state.made = true;
        }
    } else if (!state.made) {
        // The payload is the result the dialog opened with: its text is
        // written once, not every frame.
        state.lines = report_lines(frame.dialog.payload ? *frame.dialog.payload : nlohmann::json());
        state.made = true;
    }
    mono_rows("report", state.lines.size(), [&state](std::size_t i) { return state.lines[i]; });
}

}  // namespace calvix::ui::dialogs
