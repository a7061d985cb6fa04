// ui/ribbon/menus/editing_symbol_menus.cpp — the Clear and Fill drop-downs
// of the Editing group and the symbol palette of the Insert tab's Symbol
// drop-down.
#include <array>
#include <string>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

// Offers two fixed command lists and a palette of symbols for insertion. The Clear and Fill menus
// hand their entries to menu_command_item, while symbol_palette draws a button for each string in
// this table and sends the clicked one itself. palette_symbols gives other code the same table, so
// a symbol added here appears in both.
constexpr std::array<std::string_view, 30> kSymbols = {
    "€", "£", "¥", "©", "®", "™", "±", "≠", "≤", "≥", "÷", "×", "∞", "µ", "α",
    "β", "π", "Σ", "Ω", "°", "•", "…", "→", "←", "↑", "↓", "✓", "★", "½", "¼"};

}  // namespace

// Views the constexpr table in palette order and stays valid for the life of the program.
std::span<const std::string_view> palette_symbols() noexcept {
    return kSymbols;
}

void clear_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 5> items = {{
        {"Clear All", engine::command_ids::kEditClearAll},
        {"Clear Formats", engine::command_ids::kEditClearFormats},
        {"Clear Contents", engine::command_ids::kEditClearContents},
        {"Clear Comments and Notes", engine::command_ids::kEditClearComments},
        {"Clear Hyperlinks", engine::command_ids::kEditClearHyperlinks},
    }};
    menu_command_item(ribbon, context, items);
}

// Only "Series…" asks for more through a dialog; the other entries name their commands and carry
// no parameters.
void fill_commands_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 6> items = {{
        {"Down", engine::command_ids::kEditFillDown},
        {"Right", engine::command_ids::kEditFillRight},
        {"Up", engine::command_ids::kEditFillUp},
        {"Left", engine::command_ids::kEditFillLeft},
        dialog_item("Series…", DialogId::Series),
        {"Flash Fill", engine::command_ids::kEditFlashFill},
    }};
    menu_command_item(ribbon, context, items);
}

void symbol_palette(const RibbonContext& ribbon, toolkit::Context& context) {
    for (const std::string_view symbol : kSymbols) {
        // Asked for before the button that shows the symbol is drawn.
        context.need_glyphs(symbol);
        const std::string tooltip = "Insert " + std::string(symbol);
        // Both ends are passed because a string_view need not end in a null. The symbol's own
        // bytes tell the buttons apart.
        ImGui::PushID(symbol.data(), symbol.data() + symbol.size());
        const Response r = glyph_button(context, symbol, tooltip);
        ImGui::PopID();
        note_menu_entry(symbol, r);
        // The symbol travels as a string, since one such as "€" takes several bytes.
        if (r.clicked)
            ribbon.commands.dispatch(engine::command_ids::kInsertSymbol, Json{{"char", symbol}});
        // Rows wrap inside the drop-down's fixed width.
        const float right = r.max.x + ImGui::GetStyle().ItemSpacing.x + r.width();
        // Tests whether another button of the same width would fit. If this one ends at 100, with
        // a spacing of 4 and a width of 28, the next would end at 132; a content edge at 130
        // starts a new row. The content region is relative to the window, so the window's position
        // is added to compare screen coordinates.
        if (right <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x)
            ImGui::SameLine();
    }
}

}  // namespace calvix::ui
