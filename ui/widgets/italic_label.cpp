// ui/widgets/italic_label.cpp — the italic hint label.
#include "ui/widgets/italic_label.h"

#include <imgui.h>

#include <cfloat>

#include "ui/toolkit/atlas_font.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

// The slant of a face drawn slanted: x moves by this share of the height
// above the baseline (about 11 degrees, as oblique faces lean).
constexpr float kSlant = 0.2f;

// Whether the italic family leads with a face of its own; without one its
// font is the upright cell face it falls back to.
bool has_italic_face() {
    const toolkit::Context* context = toolkit::Context::current();
    if (!context) return false;
    const auto* list = context->fonts().family(toolkit::FontFamily::named("cell-italic"));
    return list && !list->empty() && list->front() == "sys-cell-italic";
}

}  // namespace

void italic_label(std::string_view text) {
    const bool own_face = has_italic_face();
    ImFont* font = own_face ? toolkit::atlas_font("cell-italic") : ImGui::GetFont();
    if (!font) font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const int first_vertex = painter.VtxBuffer.Size;
    painter.AddText(font, size, at, ImGui::GetColorU32(ImGuiCol_TextDisabled), begin, end);
    if (!own_face) {
        const float baseline = at.y + font->Ascent * size / font->FontSize;
        for (int i = first_vertex; i < painter.VtxBuffer.Size; ++i)
            painter.VtxBuffer[i].pos.x += (baseline - painter.VtxBuffer[i].pos.y) * kSlant;
    }
    ImGui::Dummy(extent);
}

}  // namespace calvix::ui
