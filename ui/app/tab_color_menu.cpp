// ui/app/tab_color_menu.cpp — the Tab Color submenu's swatch buttons.
#include "ui/app/tab_color_menu.h"

#include <imgui.h>

#include <charconv>
#include <optional>

#include "engine/cmd/command_ids.h"
#include "ui/app/app.h"
#include "ui/app/tr.h"

namespace calvix::ui {

namespace {

// Draws the choices for a sheet tab's colour: a button for none, a row of the workbook's theme
// colours and a row of standard ones. Clicks only note the choice as text, and once everything is
// drawn a single command carries it with the sheet's index and the popup closes.
constexpr float kSwatch = 16.0f;

// The theme colours the picker's columns show: the first ten slots (the
// two hyperlink colours are not offered).
constexpr std::size_t kThemeColumns = 10;

// Expects a leading "#", which is skipped unchecked, so the text must not be empty. "#0A0B0C"
// gives 0x0A0B0C; digits that cannot be parsed leave 0, which is black.
std::uint32_t parse_rgb(std::string_view hex) {
    std::uint32_t rgb = 0;
    (void)std::from_chars(hex.data() + 1, hex.data() + hex.size(), rgb, 16);
    return rgb;
}

// A square button filled with `rgb`; true when clicked.
bool swatch(const char* id, std::uint32_t rgb) {
    const ImVec4 colour((rgb >> 16 & 0xFF) / 255.0f, (rgb >> 8 & 0xFF) / 255.0f,
                        (rgb & 0xFF) / 255.0f, 1.0f);
    return ImGui::ColorButton(id, colour,
                              ImGuiColorEditFlags_NoTooltip | ImGuiColorEditFlags_NoAlpha,
                              ImVec2(kSwatch, kSwatch));
}

}  // namespace

std::string hex_color_text(std::uint32_t rgb) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    // Takes four bits at a time from bit 20 down, so there are six digits with leading zeros kept:
    // 0x00FF08 becomes "#00FF08". Bits above the lowest 24 are ignored.
    for (int shift = 20; shift >= 0; shift -= 4) text += kDigits[(rgb >> shift) & 0xF];
    return text;
}

void tab_color_menu(App& app, std::uint64_t sheet) {
    const std::uint8_t lang = app.ui_state.language;
    std::optional<std::string> picked;
    if (ImGui::Button(std::string(tr("No Color", lang)).c_str())) picked = "none";

    // Starts as zeros, so without an active document the theme row still appears, all black.
    std::array<std::uint32_t, kThemeColumns> theme{};
    if (auto doc = app.engine->active_document())
        for (std::size_t i = 0; i < kThemeColumns; ++i)
            theme[i] = (*doc)->workbook().theme->colors[i];
    ImGui::TextUnformatted(std::string(tr("Theme Colors", lang)).c_str());
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
    for (std::size_t i = 0; i < kThemeColumns; ++i) {
        if (i > 0) ImGui::SameLine();
        // The swatches of a row share one label, so the index on the id stack is what tells their
        // clicks apart.
        ImGui::PushID(static_cast<int>(i));
        if (swatch("theme", theme[i])) picked = hex_color_text(theme[i]);
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    ImGui::TextUnformatted(std::string(tr("Standard Colors", lang)).c_str());
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
    for (std::size_t i = 0; i < kStandardColors.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        ImGui::PushID(static_cast<int>(i));
        if (swatch("standard", parse_rgb(kStandardColors[i])))
            picked = std::string(kStandardColors[i]);
        ImGui::PopID();
    }
    ImGui::PopStyleVar();

    // Dispatched after the last pop, so the command runs with ImGui's style and id stacks
    // balanced.
    if (picked) {
        app.dispatch(engine::command_ids::kSheetTabColor,
                     Json{{"sheet", sheet}, {"color", *picked}});
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace calvix::ui
