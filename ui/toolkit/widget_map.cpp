// ui/toolkit/widget_map.cpp — the named widgets' places, frame by frame.
#include "ui/toolkit/widget_map.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/toolkit/context.h"

namespace calvix::ui::toolkit {

void WidgetMap::next_frame() {
    last_.swap(now_);
    now_.clear();
}

void WidgetMap::note(std::string_view name, float x, float y, float width, float height) {
    auto same = std::find_if(now_.begin(), now_.end(),
                             [&](const WidgetPlace& p) { return p.name == name; });
    if (same != now_.end()) now_.erase(same);
    now_.push_back(WidgetPlace{std::string(name), x, y, width, height});
}

void note_item(std::string_view name) {
    Context* context = Context::current();
    if (!context) return;
    // A window laid out unseen (a dialog measured before it shows) puts its
    // items where nobody can aim at them.
    if (const ImGuiWindow* window = ImGui::GetCurrentWindowRead(); window && window->Hidden) return;
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    context->widgets().note(name, min.x, min.y, max.x - min.x, max.y - min.y);
}

}  // namespace calvix::ui::toolkit
