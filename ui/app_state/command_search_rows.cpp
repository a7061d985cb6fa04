// ui/app_state/command_search_rows.cpp — the command search box's result rows.
#include "ui/app_state/command_search_rows.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/toolkit/popup_look.h"

namespace calvix::ui {

namespace {

// Draws the results in one pass, changing the caller's `current` and `accept` as rows are clicked.
// `accept` is only ever set to true, so the caller must clear it beforehand. An empty list draws
// nothing, and a `current` past the end highlights no row.
constexpr float kMinRowHeight = 20;

// Down, End and Page Down show the row at the bottom edge; the others at
// the top.
bool to_bottom(SearchNavigation n) noexcept {
    return n == SearchNavigation::Down || n == SearchNavigation::End ||
           n == SearchNavigation::PageDown;
}

}  // namespace

void command_search_rows(const std::vector<CommandSearchResult>& results, std::size_t& current,
                         bool& accept, SearchNavigation navigation) {
    const float width = ImGui::GetContentRegionAvail().x;
    const float height = std::max(kMinRowHeight, ImGui::GetTextLineHeight());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const CommandSearchResult& r = results[i];
        // The index as ID keeps rows apart even when their label and path are identical.
        ImGui::PushID(static_cast<int>(i));
        const std::string text = r.label + "    " + r.path;
        if (ImGui::Selectable(text.c_str(), i == current, 0, ImVec2(width, height))) {
            current = i;
            accept = true;
        }
        if (ImGui::IsItemHovered()) toolkit::tooltip(r.id);
        if (i == current && navigation != SearchNavigation::None) {
            const ImRect visible = ImGui::GetCurrentWindow()->InnerClipRect;
            const float top = ImGui::GetItemRectMin().y, bottom = ImGui::GetItemRectMax().y;
            // A partly hidden row counts as out of view: with 100 to 300 visible, a row from 290
            // to 310 reached by Down scrolls to the bottom edge. A fully visible row leaves the
            // scroll alone.
            if (top < visible.Min.y || bottom > visible.Max.y)
                ImGui::SetScrollHereY(to_bottom(navigation) ? 1.0f : 0.0f);
        }
        ImGui::PopID();
    }
}

}  // namespace calvix::ui
