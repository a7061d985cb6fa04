// ui/widgets/draft_text_field.cpp — the draft kept in toolkit memory.
#include "ui/widgets/draft_text_field.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <variant>

#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

bool escape_in_frame(toolkit::Context& context) {
    for (const auto& e : context.events())
        if (const auto* key = std::get_if<toolkit::KeyEvent>(&e);
            key && key->pressed && key->key == toolkit::Key::Escape)
            return true;
    return false;
}

}  // namespace

std::optional<std::string> draft_text_field(toolkit::Context& context, toolkit::Id id,
                                            std::string_view value, std::optional<float> width) {
    const toolkit::Id draft_id = toolkit::id_with(id, "draft");
    toolkit::Memory& memory = context.memory();
    // A stored draft wins over `value`, so a change to the live value during editing stays hidden
    // until the draft is removed.
    std::string draft = memory.get<std::string>(draft_id).value_or(std::string(value));
    if (width) ImGui::SetNextItemWidth(*width);
    // ImGui takes an int here, so the high half of the id is folded into the low half, letting ids
    // that differ only in their upper bits still differ.
    ImGui::PushID(static_cast<int>(id ^ (id >> 32)));
    ImGui::InputText("##draft", &draft);
    ImGui::PopID();
    // The draft goes before either return, so the next edit starts from the live value. Text left
    // unchanged is returned too.
    if (ImGui::IsItemDeactivated()) {
        memory.remove<std::string>(draft_id);
        // The toolkit reverts the box on Escape; the draft is abandoned.
        if (escape_in_frame(context) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)))
            return std::nullopt;
        return draft;
    }
    if (ImGui::IsItemActive()) {
        // `draft` is a local rebuilt on each call, so the typing must be stored to reach the next
        // frame.
        memory.insert(draft_id, std::move(draft));
        return std::nullopt;
    }
    memory.remove<std::string>(draft_id);
    return std::nullopt;
}

}  // namespace calvix::ui
