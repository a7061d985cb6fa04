// ui/panes/comments_pane.cpp — the Comments pane's body. Cards read the
// sheet's comments in place every frame; every change goes through the
// review commands. A card out of view takes the height it had when last
// laid out, so a sheet with thousands of comments costs a walk, not a
// layout of each card.
#include "ui/panes/comments_pane.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "model/objects/comment.h"
#include "model/sheet.h"
#include "ui/app/app.h"
#include "ui/panes/task_pane_controls.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::panes {

namespace {

constexpr float kCardMargin = 8;
constexpr float kCardRounding = 6;
constexpr float kCardGap = 6;

ImVec4 to_vec(theme::Color c) {
    return ImVec4(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
}

// The space after a card: the gap in place of the item spacing.
void card_gap() {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + kCardGap - ImGui::GetStyle().ItemSpacing.y);
}

struct CardIds {
    toolkit::Id reply;
    toolkit::Id height;
};

// The card's first row: the cell as a link, the author, and "Resolved".
void comment_card_header(App& app, const std::string& reference, const model::Comment& comment,
                         const theme::Palette& palette) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec(palette.accent_text));
    const bool link = ImGui::Selectable((reference + "##link").c_str(), false, 0,
                                        ImGui::CalcTextSize(reference.c_str()));
    ImGui::PopStyleColor();
    if (link) {
        (void)app.execute_command("selection.set", Json{{"cell", reference}});
        app.reveal_active_cell = true;
    }
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec(palette.text_secondary));
    ImGui::TextUnformatted(comment.author.c_str());
    ImGui::PopStyleColor();
    if (comment.resolved) {
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Text, to_vec(palette.accent));
        ImGui::TextUnformatted("Resolved");
        ImGui::PopStyleColor();
    }
}

void comment_card(App& app, toolkit::Context& context, const std::string& reference,
                  const model::Comment& comment, const theme::Palette& palette,
                  const CardIds& ids) {
    comment_card_header(app, reference, comment, palette);
    const std::string_view text = comment.text.view();
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    for (const auto& [author, reply] : comment.replies) {
        const std::string line = "\u21b3 " + author + ": " + std::string(reply.view());
        ImGui::TextUnformatted(line.c_str());
    }
    ImGui::PopTextWrapPos();
    std::string pending = context.memory().get<std::string>(ids.reply).value_or(std::string());
    comment_thread_actions(context, app, reference, comment.resolved, pending);
    context.memory().insert(ids.reply, std::move(pending));
}

}  // namespace

toolkit::Id pending_reply_id(std::uint64_t document, std::string_view sheet,
                             std::string_view cell) noexcept {
    toolkit::Id id = toolkit::id_with(toolkit::id_of("reply"), std::to_string(document));
    // A separator no sheet name holds keeps "a" + "b1" apart from "ab" + "1".
    id = toolkit::id_with(id, sheet);
    id = toolkit::id_with(id, "\x01");
    return toolkit::id_with(id, cell);
}

void comments_pane_body(App& app, toolkit::Context& context) {
    auto doc = app.engine->active_document();
    if (!doc) return;
    const model::Workbook& wb = (*doc)->workbook();
    if ((*doc)->active_sheet() >= wb.sheets.size()) return;
    const model::Sheet& sheet = wb.sheet((*doc)->active_sheet());
    const model::CommentMap& comments = *sheet.comments;
    if (comments.empty()) {
        ImGui::TextDisabled("No comments on this sheet yet. Select a cell and choose New Comment.");
        return;
    }
    const theme::Palette palette = theme::palette(context);
    const float width = ImGui::GetContentRegionAvail().x;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float view_top = window->ClipRect.Min.y;
    const float view_bottom = window->ClipRect.Max.y;
    for (const auto& [cell, comment] : comments) {
        const std::string reference = cell.to_a1();
        const CardIds ids{
            pending_reply_id((*doc)->id, sheet.name, reference),
            toolkit::id_with(pending_reply_id((*doc)->id, sheet.name, reference), "h")};
        const float top = ImGui::GetCursorScreenPos().y;
        const std::optional<float> cached = context.memory().get<float>(ids.height);
        if (cached && (top > view_bottom || top + *cached < view_top)) {
            ImGui::Dummy(ImVec2(width, *cached));
            card_gap();
            continue;
        }
        ImGui::PushID(reference.c_str());
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kCardMargin, kCardMargin));
        ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, kCardRounding);
        ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 1.0f);
        ImGui::PushStyleColor(ImGuiCol_ChildBg,
                              to_vec(comment.resolved ? palette.background : palette.surface_3));
        ImGui::PushStyleColor(ImGuiCol_Border, to_vec(palette.separator));
        const float last = cached.value_or(0);
        ImGui::BeginChild("card", ImVec2(width, last > 0 ? last : 1), true,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        comment_card(app, context, reference, comment, palette, ids);
        // The card's height follows what it held this frame.
        const float wanted = ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + kCardMargin;
        ImGui::EndChild();
        ImGui::PopStyleColor(2);
        ImGui::PopStyleVar(3);
        ImGui::PopID();
        if (wanted != last) {
            context.memory().insert(ids.height, wanted);
            context.repaint().request();
        }
        card_gap();
    }
}

}  // namespace calvix::ui::panes
