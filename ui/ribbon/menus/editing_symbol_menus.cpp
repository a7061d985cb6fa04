// ui/ribbon/menus/editing_symbol_menus.cpp — the Clear and Fill drop-downs
// of the Editing group and the symbol palette of the Insert tab's Symbol
// drop-down.
#include <array>
#include <string>

#include "ui/app/app_access.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

constexpr std::array<std::string_view, 30> kSymbols = {
    "€", "£", "¥", "©", "®", "™", "±", "≠", "≤", "≥", "÷", "×", "∞", "µ", "α",
    "β", "π", "Σ", "Ω", "°", "•", "…", "→", "←", "↑", "↓", "✓", "★", "½", "¼"};

}  // namespace

std::span<const std::string_view> palette_symbols() noexcept {
    return kSymbols;
}

void clear_menu(App& app, toolkit::Context& context) {
    const std::array<MenuItem, 5> items = {{
        {"Clear All", "edit.clearAll"},
        {"Clear Formats", "edit.clearFormats"},
        {"Clear Contents", "edit.clearContents"},
        {"Clear Comments and Notes", "edit.clearComments"},
        {"Clear Hyperlinks", "edit.clearHyperlinks"},
    }};
    menu_command_item(app, context, items);
}

void fill_commands_menu(App& app, toolkit::Context& context) {
    const std::array<MenuItem, 6> items = {{
        {"Down", "edit.fillDown"},
        {"Right", "edit.fillRight"},
        {"Up", "edit.fillUp"},
        {"Left", "edit.fillLeft"},
        {"Series…", "dialog:series"},
        {"Flash Fill", "edit.flashFill"},
    }};
    menu_command_item(app, context, items);
}

void symbol_palette(App& app, toolkit::Context& context) {
    for (const std::string_view symbol : kSymbols) {
        context.need_glyphs(symbol);
        const std::string tooltip = "Insert " + std::string(symbol);
        ImGui::PushID(symbol.data(), symbol.data() + symbol.size());
        const Response r = glyph_button(context, symbol, tooltip);
        ImGui::PopID();
        note_menu_entry(symbol, r);
        if (r.clicked) dispatch(app, "insert.symbol", Json{{"char", symbol}});
        // Rows wrap inside the drop-down's fixed width.
        const float right = r.max.x + ImGui::GetStyle().ItemSpacing.x + r.width();
        if (right <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x)
            ImGui::SameLine();
    }
}

}  // namespace calvix::ui
