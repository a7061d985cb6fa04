// ui/dialogs/named_labels.cpp — named labels and buttons.
#include "ui/dialogs/named_labels.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "ui/i18n/tr.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {

// Each helper draws its ImGui widget first and then hands `toolkit::note_item` a name with a
// "text:" or "button:" prefix; the wrapped label and the translated button go through the plain
// ones, so each widget is noted once.
void shown_label(std::string_view text) {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    toolkit::note_item("text:" + std::string(text));
}

void shown_wrapped_label(std::string_view text) {
    ImGui::PushTextWrapPos(0);
    shown_label(text);
    ImGui::PopTextWrapPos();
}

bool named_button(const char* label, std::string_view name) {
    const bool clicked = ImGui::Button(label);
    if (name.empty()) {
        name = label;
        // " Close " is noted as "Close"; a label of blanks alone ends up empty, because the `min`
        // turns npos into the full length.
        name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
        name = name.substr(0, name.find_last_not_of(' ') + 1);
    }
    toolkit::note_item("button:" + std::string(name));
    return clicked;
}

bool translated_button(std::string_view english, std::uint8_t language, int pad) {
    const std::string blanks(static_cast<std::size_t>(std::max(pad, 0)), ' ');
    // ImGui takes the id only from "###" onwards, so neither the translation nor the padding
    // changes it.
    const std::string label =
        blanks + std::string(tr(english, language)) + blanks + "###" + std::string(english);
    return named_button(label.c_str(), english);
}

}  // namespace calvix::ui::dialogs
