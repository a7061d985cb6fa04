// ui/widgets/fitted_text.cpp — shortening at word boundaries.
#include "ui/widgets/fitted_text.h"

#include <imgui.h>

#include <cfloat>

#include "ui/toolkit/popup_look.h"

namespace calvix::ui {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

bool is_lead_byte(char c) noexcept {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

float width_of(std::string_view text) {
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

}  // namespace

std::string fitted_text(std::string_view text, float width) {
    if (width_of(text) <= width) return std::string(text);
    const bool has_blank = text.find(' ') != std::string_view::npos;
    // Where the text may end: before each blank, or before each character
    // of a text without blanks. The longest start that fits with "…" wins.
    std::string best(kEllipsis);
    for (std::size_t end = 1; end < text.size(); ++end) {
        const bool boundary = has_blank ? text[end] == ' ' : is_lead_byte(text[end]);
        if (!boundary) continue;
        std::string_view start = text.substr(0, end);
        while (!start.empty() && start.back() == ' ') start.remove_suffix(1);
        if (start.empty()) continue;
        std::string candidate = std::string(start) + std::string(kEllipsis);
        if (width_of(candidate) > width) break;
        best = std::move(candidate);
    }
    return best;
}

void whole_text_on_hover(std::string_view shown, std::string_view whole) {
    if (shown != whole && ImGui::IsItemHovered()) toolkit::tooltip(whole);
}

void fitted_label(std::string_view text) {
    const std::string shown = fitted_text(text, ImGui::GetContentRegionAvail().x);
    ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
    whole_text_on_hover(shown, text);
}

namespace {

// The room a radio button or check box leaves its label on this line.
float label_room() {
    const ImGuiStyle& style = ImGui::GetStyle();
    return ImGui::GetContentRegionAvail().x - ImGui::GetFrameHeight() - style.ItemInnerSpacing.x;
}

std::string labelled(const std::string& shown, std::string_view id) {
    // "###": the id alone names the control, whatever part of the label shows.
    return shown + "###" + std::string(id);
}

}  // namespace

bool fitted_radio(std::string_view label, std::string_view id, bool active) {
    const std::string shown = fitted_text(label, label_room());
    const bool clicked = ImGui::RadioButton(labelled(shown, id).c_str(), active);
    whole_text_on_hover(shown, label);
    return clicked;
}

bool fitted_checkbox(std::string_view label, std::string_view id, bool* on) {
    const std::string shown = fitted_text(label, label_room());
    const bool changed = ImGui::Checkbox(labelled(shown, id).c_str(), on);
    whole_text_on_hover(shown, label);
    return changed;
}

std::string fitted_combo_preview(std::string_view text) {
    const ImGuiStyle& style = ImGui::GetStyle();
    return fitted_text(text,
                       ImGui::CalcItemWidth() - ImGui::GetFrameHeight() - 2 * style.FramePadding.x);
}

}  // namespace calvix::ui
