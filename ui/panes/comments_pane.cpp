// ui/panes/comments_pane.cpp — the Comments pane's body. Cards read the
// sheet's comments in place every frame; every change goes through the
// review commands. A card out of view takes the height it had when last
// laid out, so a sheet with thousands of comments costs a walk, not a
// layout of each card.
#include "ui/panes/comments_pane.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "core/cow.h"
#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/objects/comment.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/pane_context.h"
#include "ui/app_state/window_state.h"
#include "ui/panes/task_pane_controls.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/italic_label.h"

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

// The mark before each reply line.
constexpr const char* kReplyMark = "\u21b3";

// The hooked arrow drawn in the text colour, as wide as the glyph and its
// blank would be, the reply's text following on the same line: down from
// the top, along the middle, and a head pointing right.
void reply_mark_icon(const theme::Palette& palette) {
    const float h = ImGui::GetFontSize();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImU32 ink = palette.text.packed();
    const float x0 = at.x + 0.2f * h, x1 = at.x + 0.8f * h, mid = at.y + 0.62f * h;
    const float head = 0.18f * h;
    const ImVec2 stem[] = {{x0, at.y + 0.2f * h}, {x0, mid}, {x1, mid}};
    painter.AddPolyline(stem, 3, ink, ImDrawFlags_None, 1.2f);
    painter.AddTriangleFilled(ImVec2(x1 + 0.1f * h, mid), ImVec2(x1 - head, mid - head),
                              ImVec2(x1 - head, mid + head), ink);
    ImGui::Dummy(ImVec2(h, h));
    ImGui::SameLine(0, 0.25f * h);
}

// The card's first row: the cell as a link, the author, and "Resolved".
void comment_card_header(const PaneContext& pane, const std::string& reference,
                         const model::Comment& comment, const theme::Palette& palette) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec(palette.accent_text));
    const bool link = ImGui::Selectable((reference + "##link").c_str(), false, 0,
                                        ImGui::CalcTextSize(reference.c_str()));
    ImGui::PopStyleColor();
    if (link) {
        // A comment's cell may be out of reach (a sheet that allows no
        // selecting of locked cells): the refusal is shown.
        if (pane.commands.execute_shown(engine::command_ids::kSelectionSet,
                                        Json{{"cell", reference}}))
            pane.window.reveal_active_cell = true;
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

void comment_card(const PaneContext& pane, toolkit::Context& context, const std::string& reference,
                  const model::Comment& comment, const theme::Palette& palette,
                  const CardIds& ids) {
    comment_card_header(pane, reference, comment, palette);
    const std::string_view text = comment.text.view();
    ImGui::PushTextWrapPos(ImGui::GetContentRegionMaxAbs().x - ImGui::GetWindowPos().x);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    // The hooked arrow from the interface's fonts where one of them has it
    // (asked for here, it is baked for the frames that follow); a font set
    // without it gets the arrow drawn, never a box for the glyph.
    context.need_glyphs(kReplyMark);
    const bool mark_glyph = ImGui::GetFont()->FindGlyphNoFallback(0x21B3) != nullptr;
    for (const auto& [author, reply] : comment.replies) {
        const std::string line = author + ": " + std::string(reply.view());
        if (mark_glyph) {
            ImGui::TextUnformatted((std::string(kReplyMark) + " " + line).c_str());
            continue;
        }
        reply_mark_icon(palette);
        ImGui::TextUnformatted(line.c_str());
    }
    ImGui::PopTextWrapPos();
    std::string pending = context.memory().get<std::string>(ids.reply).value_or(std::string());
    comment_thread_actions(context, pane.commands, reference, comment.resolved, pending);
    context.memory().insert(ids.reply, std::move(pending));
}

// One card: its contents drawn over a rounded, bordered fill laid behind
// them afterwards, so a card is no window of its own. Gives its height.
float comment_card_frame(const PaneContext& pane, toolkit::Context& context,
                         const std::string& reference, const model::Comment& comment,
                         const theme::Palette& palette, toolkit::Id reply, float width) {
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    ImDrawListSplitter splitter;
    splitter.Split(&painter, 2);
    splitter.SetCurrentChannel(&painter, 1);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(start.x + kCardMargin, start.y + kCardMargin));
    ImGui::BeginGroup();
    // The card's contents end at its inner margin: the reply row and the
    // wrapped texts measure the space left up to the region's right edge.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImRect region = window->ContentRegionRect;
    const ImRect work = window->WorkRect;
    window->ContentRegionRect.Max.x = start.x + width - kCardMargin;
    window->WorkRect.Max.x = start.x + width - kCardMargin;
    comment_card(pane, context, reference, comment, palette, CardIds{reply, 0});
    window->ContentRegionRect = region;
    window->WorkRect = work;
    ImGui::EndGroup();
    const float bottom = ImGui::GetItemRectMax().y + kCardMargin;
    splitter.SetCurrentChannel(&painter, 0);
    const ImVec2 end(start.x + width, bottom);
    painter.AddRectFilled(start, end,
                          (comment.resolved ? palette.background : palette.surface_3).packed(),
                          kCardRounding);
    painter.AddRect(start, end, palette.separator.packed(), kCardRounding, 0, 1.0f);
    splitter.Merge(&painter);
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, bottom - start.y));
    return bottom - start.y;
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

namespace {

// The cards' heights from their last layout, kept while the sheet's comment
// map stays the same one.
struct CardHeights {
    std::uint64_t document = 0;
    std::string sheet;
    Cow<model::CommentMap> comments;
    // The cells in the map's order, so a card is reached by its position.
    std::vector<CellRef> cells;
    // Each card's height from its last layout (0: never laid out, a guess
    // stands in) and where each card's top lies below the list's top.
    std::vector<float> heights;
    std::vector<float> tops;
    bool tops_stale = true;
};

void refresh_tops(CardHeights& cache, float estimate, float gap) {
    cache.tops.resize(cache.heights.size() + 1);
    float y = 0;
    for (std::size_t i = 0; i < cache.heights.size(); ++i) {
        cache.tops[i] = y;
        y += (cache.heights[i] > 0 ? cache.heights[i] : estimate) + gap;
    }
    cache.tops.back() = y;
    cache.tops_stale = false;
}

}  // namespace

void comments_pane_body(const PaneContext& pane, toolkit::Context& context) {
    auto doc = engine::active_document(pane.engine);
    if (!doc) return;
    const model::Workbook& wb = (*doc)->workbook();
    if ((*doc)->active_sheet() >= wb.sheets.size()) return;
    const model::Sheet& sheet = wb.sheet((*doc)->active_sheet());
    const model::CommentMap& comments = *sheet.comments;
    if (comments.empty()) {
        italic_label("No comments on this sheet yet. Select a cell and choose New Comment.");
        return;
    }
    auto cache = context.memory().get_or_insert_shared<CardHeights>(
        toolkit::id_of("calvix.comment_card_heights"),
        [] { return std::make_shared<CardHeights>(); });
    if (cache->document != (*doc)->id || cache->sheet != sheet.name ||
        !cache->comments.same(sheet.comments)) {
        // A changed map may shift every card: each is measured again when
        // it is next drawn.
        cache->document = (*doc)->id;
        cache->sheet = sheet.name;
        cache->comments = sheet.comments;
        cache->cells.clear();
        for (const auto& entry : comments) cache->cells.push_back(entry.first);
        cache->heights.assign(comments.size(), 0.0f);
        cache->tops_stale = true;
    }
    const theme::Palette palette = theme::palette(context);
    const float width = ImGui::GetContentRegionAvail().x;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiStyle& style = ImGui::GetStyle();
    const float estimate = 2 * kCardMargin + 2 * ImGui::GetTextLineHeightWithSpacing() +
                           ImGui::GetFrameHeight() + style.ItemSpacing.y;
    if (cache->tops_stale) refresh_tops(*cache, estimate, kCardGap);
    // Only the cards in view are laid out; the ones above and below take
    // their kept heights as one space each.
    const float list_top = ImGui::GetCursorScreenPos().y;
    const std::vector<float>& tops = cache->tops;
    const std::size_t count = cache->cells.size();
    const float from = window->ClipRect.Min.y - list_top;
    const float to = window->ClipRect.Max.y - list_top;
    std::size_t first = static_cast<std::size_t>(
        std::upper_bound(tops.begin(), tops.end() - 1, from) - tops.begin());
    first = first > 0 ? first - 1 : 0;
    std::size_t last = first;
    while (last < count && tops[last] < to) ++last;
    if (first > 0) ImGui::Dummy(ImVec2(width, tops[first] - style.ItemSpacing.y));
    bool changed = false;
    for (std::size_t i = first; i < last; ++i) {
        const auto it = comments.find(cache->cells[i]);
        if (it == comments.end()) continue;
        const std::string reference = it->first.to_a1();
        const toolkit::Id reply = pending_reply_id((*doc)->id, sheet.name, reference);
        ImGui::PushID(reference.c_str());
        const float measured =
            comment_card_frame(pane, context, reference, it->second, palette, reply, width);
        ImGui::PopID();
        if (measured != cache->heights[i]) {
            cache->heights[i] = measured;
            changed = true;
        }
        card_gap();
    }
    if (last < count) ImGui::Dummy(ImVec2(width, tops[count] - tops[last] - style.ItemSpacing.y));
    if (changed) {
        cache->tops_stale = true;
        context.repaint().request();
    }
}

}  // namespace calvix::ui::panes
