// ui/toolkit/widget_map.cpp — the named widgets' places, frame by frame.
#include "ui/toolkit/widget_map.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/toolkit/context.h"

namespace calvix::ui::toolkit {

void WidgetMap::next_frame() {
    // Last first, so the next frame takes them back in drawing order; no
    // more than the frame just drawn named are kept.
    for (auto p = last_.rbegin(); p != last_.rend() && spare_.size() < now_.size(); ++p)
        spare_.push_back(std::move(p->name));
    last_.clear();
    last_.swap(now_);
}

void WidgetMap::note(std::string_view name, float x, float y, float width, float height,
                     unsigned item, unsigned window) {
    note(std::string_view(), name, x, y, width, height, item, window);
}

void WidgetMap::note(std::string_view prefix, std::string_view name, float x, float y, float width,
                     float height, unsigned item, unsigned window) {
    auto same = std::find_if(now_.begin(), now_.end(), [&](const WidgetPlace& p) {
        return p.name.size() == prefix.size() + name.size() && p.name.starts_with(prefix) &&
               p.name.ends_with(name);
    });
    if (same != now_.end()) {
        spare_.push_back(std::move(same->name));
        now_.erase(same);
    }
    std::string joined;
    if (!spare_.empty()) {
        joined = std::move(spare_.back());
        spare_.pop_back();
    }
    joined.assign(prefix).append(name);
    now_.push_back(WidgetPlace{std::move(joined), x, y, width, height, item, window});
}

void note_item(std::string_view name) {
    Context* context = Context::current();
    if (!context) return;
    // A window laid out unseen (a dialog measured before it shows) puts its
    // items where nobody can aim at them.
    const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
    if (window && window->Hidden) return;
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    context->widgets().note(name, min.x, min.y, max.x - min.x, max.y - min.y, ImGui::GetItemID(),
                            window ? window->ID : 0);
}

}  // namespace calvix::ui::toolkit
