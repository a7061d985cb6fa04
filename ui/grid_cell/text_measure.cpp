// ui/grid_cell/text_measure.cpp — cell text widths in the interface's fonts.
#include "ui/grid_cell/text_measure.h"

#include <imgui.h>

#include <cstring>

#include "core/unicode.h"
#include "engine/text_metrics/estimate_text_width.h"
#include "ui/grid_cell/cell_fonts.h"
#include "ui/theme/font_setup.h"

namespace calvix::ui::grid {

namespace {

// The atlas font whose configuration name is `family`, or none (no fallback:
// a missing family is measured by the estimate instead).
ImFont* installed_font(std::string_view family) {
    // Measures one line by the engine's estimate, by the toolkit's layout or by adding up glyph
    // advances. The font lookup reads the atlas of whichever context is current, so
    // measure_text_with_fonts first makes the given one current, and CurrentContext puts the
    // earlier one back on each way out.
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (!atlas || !atlas->IsBuilt()) return nullptr;
    for (ImFont* f : atlas->Fonts) {
        const ImFontConfig* config = f->ConfigData;
        if (!config || f->ConfigDataCount <= 0) continue;
        // Name is a fixed-size array, so the length is bounded by its size.
        if (std::string_view(config->Name, ::strnlen(config->Name, sizeof(config->Name))) == family)
            return f;
    }
    return nullptr;
}

class CurrentContext {
  public:
    explicit CurrentContext(ImGuiContext* context) : saved_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~CurrentContext() { ImGui::SetCurrentContext(saved_); }
    // A copy would restore the saved context a second time, at the wrong moment.
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

  private:
    ImGuiContext* saved_;
};

}  // namespace

float measure_text_with_fonts(ImGuiContext* context, std::string_view text,
                              const model::Style& style, bool exact) {
    const float points = style.font.size;
    const auto estimate = [&] {
        return engine::estimate_text_width(text, points, style.font.bold);
    };
    // Must come before the switch: the font lookup needs a current context.
    if (!context) return estimate();
    const CurrentContext current(context);
    const std::string_view family =
        theme::cell_font_family(style.font.name, style.font.bold, style.font.italic);
    ImFont* font = installed_font(family);
    if (!font) return estimate();
    const float pixels = points * 96.0f / 72.0f;
    if (exact) {
        const CellFonts fonts{nullptr, [](std::string_view f) { return installed_font(f); }};
        return measure_line(fonts, FontId{family, pixels}, text).x;
    }
    float sum = 0;
    // Advances are stored for the size the font was built at; a font built at 32 and drawn at 16
    // pixels gives 0.5.
    const float scale = pixels / font->FontSize;
    for (std::size_t i = 0; i < text.size();) {
        // Moves i past the character it reads, so the loop header has no step.
        const char32_t c = next_code_point(text, i);
        // Characters above 0xFFFF are measured as the replacement character.
        sum += font->GetCharAdvance(static_cast<ImWchar>(c <= 0xFFFF ? c : 0xFFFD)) * scale;
    }
    return sum + 0.5f;
}

}  // namespace calvix::ui::grid
