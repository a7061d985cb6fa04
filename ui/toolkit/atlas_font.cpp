// ui/toolkit/atlas_font.cpp — the look-up by configuration name.
#include "ui/toolkit/atlas_font.h"

#include <imgui.h>

#include <cstring>

namespace calvix::ui::toolkit {

// Walks the current atlas in order and returns the first font whose first configuration bears the
// wanted name; unnamed fonts are skipped but can still be the fallback.
ImFont* atlas_font(std::string_view family) {
    if (!ImGui::GetCurrentContext()) return nullptr;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (!atlas || atlas->Fonts.Size == 0) return nullptr;
    for (ImFont* f : atlas->Fonts) {
        const ImFontConfig* config = f->ConfigData;
        if (!config || f->ConfigDataCount <= 0) continue;
        // The name is a fixed-size array, so the length search stops at its end.
        const std::string_view name(config->Name, ::strnlen(config->Name, sizeof(config->Name)));
        if (name == family) return f;
    }
    return atlas->Fonts[0];
}

}  // namespace calvix::ui::toolkit
