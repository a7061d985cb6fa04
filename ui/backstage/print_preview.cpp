// ui/backstage/print_preview.cpp — the preview column and its page picture.
#include "ui/backstage/print_preview.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/command_families/page_layout/print_job_page.h"
#include "engine/engine.h"
#include "ui/app_state/backstage_context.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/reply_warnings.h"
#include "ui/backstage/backstage_view.h"
#include "ui/backstage/page_picture.h"
#include "ui/i18n/fill_slot.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/popup_look.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::backstage {

namespace {

// A page that isn't an object, a missing key and a value of another type all read as no value, so
// an odd reply never throws here.
std::optional<double> number_member(const Json& page, const char* key) {
    if (!page.is_object()) return std::nullopt;
    const auto it = page.find(key);
    if (it == page.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

std::string text_member(const Json& page, const char* key) {
    if (!page.is_object()) return {};
    const auto it = page.find(key);
    return it != page.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts only a finite side above 1, because preview_picture_size divides by it. Each side falls
// back by itself: a page with height 1000 and no width is taken as 612 by 1000.
double paper_side(const Json& page, const char* key, double fallback) {
    const std::optional<double> v = number_member(page, key);
    return v && std::isfinite(*v) && *v > 1 ? *v : fallback;
}

}  // namespace

ImVec2 preview_paper_size(const Json& page) {
    return ImVec2(static_cast<float>(paper_side(page, "width", 612)),
                  static_cast<float>(paper_side(page, "height", 792)));
}

// The smaller ratio wins, so the whole sheet fits the box in its own proportions. In a box of 400
// by 500, paper of 800 by 500 scales by 0.5 to 400 by 250.
ImVec2 preview_picture_size(ImVec2 paper) {
    const float s = std::min(kPreviewBoxWidth / paper.x, kPreviewBoxHeight / paper.y);
    return ImVec2(paper.x * s, paper.y * s);
}

// Keeps one drawn page and rebuilds it only when the preview has run again or another page is
// chosen. `params` is not compared: changed choices arrive as a new run. The reference is good
// until the next rebuild replaces the picture.
const PreviewPicture& preview_picture(PageFrame& f, PrintPageState& state, const Json& params) {
    std::shared_ptr<PreviewPicture>& kept = state.preview_picture;
    if (!kept || kept->run != state.preview_runs || kept->page_index != state.page_index) {
        auto fresh = std::make_shared<PreviewPicture>();
        fresh->run = state.preview_runs;
        fresh->page_index = state.page_index;
        // If drawing fails, the picture is still kept, without a page, so the attempt isn't
        // repeated every frame.
        if (auto page = engine::draw_print_job_page(f.view.engine, params, state.page_index)) {
            // The textures are made first, because the next line moves the page's contents away.
            fresh->textures = page_image_textures(f.context, *page);
            fresh->page = std::move(*page);
        }
        kept = std::move(fresh);
    }
    return *kept;
}

void print_preview_column(PageFrame& f, const std::vector<Json>& pages, PrintPageState& state,
                          const Json& params, float column_width) {
    // A reference into the state, so the arrows below write the choice directly. The picture and
    // page label above them are already made by then and follow on the next frame.
    std::uint64_t& page_index = state.page_index;
    if (pages.empty()) {
        ui_text_label(f, "Nothing to print.");
        return;
    }
    // The list may have shrunk since the page was chosen: index 7 of three pages becomes 2. The
    // empty case has returned already, so the subtraction can't wrap.
    page_index = std::min<std::uint64_t>(page_index, pages.size() - 1);
    const Json& page = pages[page_index];
    const ImVec2 paper = preview_paper_size(page);
    const ImVec2 size = preview_picture_size(paper);
    // Never narrower than the picture, which keeps the centring offset of the picture from going
    // negative.
    const float column = std::max(column_width, size.x);
    const float left = ImGui::GetCursorPosX();
    auto centre = [&](float width) { ImGui::SetCursorPosX(left + (column - width) / 2); };

    centre(size.x);
    // On whole pixels, so the paper's edges and lines stay crisp.
    const ImVec2 r0(std::floor(ImGui::GetCursorScreenPos().x),
                    std::floor(ImGui::GetCursorScreenPos().y));
    const ImVec2 r1(r0.x + size.x, r0.y + size.y);
    // Default padding would shift and clip the picture inside the child, whose size leaves room
    // only for the sheet and its shadow.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild("print_preview_picture", ImVec2(size.x + 3, size.y + 4), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // Shadow, sheet and border go down in that order, and before the page's own drawing. If no
    // picture could be made, the blank sheet remains.
    painter.AddRectFilled(ImVec2(r0.x + 2, r0.y + 3), ImVec2(r1.x + 2, r1.y + 3),
                          f.palette.black_translucent.packed(), 2);
    painter.AddRectFilled(r0, r1, f.palette.white.packed(), 2);
    painter.AddRect(r0, r1, f.palette.surface_raised.packed(), 2, 0, 1);
    if (const PreviewPicture& picture = preview_picture(f, state, params); picture.page) {
        // A renderer without vertex offsets indexes a list's vertices in 16
        // bits: a dense page stops at a budget there (the picture has a list
        // of its own).
        const bool offsets =
            (ImGui::GetIO().BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset) != 0;
        // Keeps whatever the page draws beyond its edges off the shadow and the child's margin.
        painter.PushClipRect(r0, r1, true);
        paint_page_picture(painter, *picture.page, r0, r1, picture.textures,
                           offsets ? 0 : kPreviewVertexBudget);
        painter.PopClipRect();
    }
    // Painting into the draw list doesn't move the layout cursor, so an empty item of the
    // picture's size is placed over it to stand for it in the layout and in `note_item`.
    ImGui::SetCursorScreenPos(r0);
    ImGui::Dummy(size);
    toolkit::note_item("picture:printPreview");
    ImGui::EndChild();
    ImGui::PopStyleVar();

    ImGui::Dummy(ImVec2(0, 4));
    const std::string caption =
        text_member(page, "sheet") + " \u00B7 " + text_member(page, "range");
    const TextFont small = family_font("ui", 12.5f);
    centre(text_size(small, caption).x);
    ui_plain_label(f, caption);

    ImGui::Dummy(ImVec2(0, 8));
    // The stored index starts at 0 and the label at 1, so index 0 of three pages reads "Page 1 of
    // 3".
    const std::string of =
        fill_slot(fill_slot(std::string(tr("Page {page} of {pages}", f.language)), "{page}",
                            std::to_string(page_index + 1)),
                  "{pages}", std::to_string(pages.size()));
    // Two square arrow buttons as wide as a frame is high, the label, and the two 8 pixel gaps,
    // which make the 16.
    const float row_width = ImGui::GetFrameHeight() * 2 + text_size(small, of).x + 16;
    centre(row_width);
    ImGui::BeginDisabled(page_index == 0);
    if (ImGui::ArrowButton("preview_previous", ImGuiDir_Left) && page_index > 0) --page_index;
    // A disabled item normally doesn't count as hovered; the flag lets the tooltip explain the
    // arrow on the first page too.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        toolkit::tooltip(tr("Previous page", f.language));
    ImGui::EndDisabled();
    ImGui::SameLine(0, 8);
    ImGui::AlignTextToFramePadding();
    ui_plain_label(f, of);
    ImGui::SameLine(0, 8);
    const std::uint64_t last = pages.size() - 1;
    // Reads the index after the previous arrow may have lowered it, so stepping back from the last
    // page enables this button in the same frame.
    ImGui::BeginDisabled(page_index >= last);
    if (ImGui::ArrowButton("preview_next", ImGuiDir_Right) && page_index < last) ++page_index;
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        toolkit::tooltip(tr("Next page", f.language));
    ImGui::EndDisabled();

    // What the job leaves out (the page limit) shows under the pages it
    // has, before anything is printed or exported.
    const std::vector<std::string> warnings =
        state.preview_result ? reply_warnings(*state.preview_result) : std::vector<std::string>{};
    for (const std::string& warning : warnings) {
        const std::string text = tr_message(language_from_index(f.language), warning);
        ImGui::Dummy(ImVec2(0, 4));
        centre(text_size(small, text).x);
        ui_plain_label(f, text);
        toolkit::note_item("text:" + text);
    }
}

}  // namespace calvix::ui::backstage
