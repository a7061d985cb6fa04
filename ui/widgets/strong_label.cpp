// ui/widgets/strong_label.cpp — the strong label.
#include "ui/widgets/strong_label.h"

#include <imgui.h>

#include "ui/toolkit/atlas_font.h"

namespace calvix::ui {

// Every face of the atlas is scaled to the one interface size, so the bold
// face pushed here draws at the size of the text around it.
void strong_label(std::string_view text) {
    ImFont* bold = toolkit::atlas_font("ui-bold");
    if (bold) ImGui::PushFont(bold);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (bold) ImGui::PopFont();
}

}  // namespace calvix::ui
