// ui/ribbon/menus/run_macro_menu.cpp — the Automate tab's Run Macro
// drop-down: the macros run lately that the workbook still has, the
// workbook's own macros (at most 30) and the Macros dialog.
#include <imgui.h>

#include <string>

#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/macro_run/macro_run.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"

namespace calvix::ui {

namespace {

// Fills the drop-down from top to bottom: the recent names if there are any, the workbook's
// macros, then the row that opens the Macros dialog. Macro rows run by name through
// ribbon.services, while the dialog row goes through ribbon.commands. Both lists come from the
// caller and are drawn in the order given.
constexpr std::size_t kMaxListedMacros = 30;

void menu_note(const theme::Palette& palette, std::string_view text) {
    // ImGui takes colour channels from 0 to 1, so the palette's bytes are divided by 255: 51
    // becomes 0.2. Alpha is fixed at 1, whatever the palette holds.
    ImGui::PushStyleColor(
        ImGuiCol_Text, ImVec4(palette.text_secondary.r / 255.0f, palette.text_secondary.g / 255.0f,
                              palette.text_secondary.b / 255.0f, 1));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
}

}  // namespace

void run_macro_menu(std::span<const std::string> recent, const RibbonContext& ribbon,
                    std::span<const WorkbookMacroEntry> macros, toolkit::Context& context) {
    const theme::Palette palette = theme::palette(context);
    const std::uint8_t language = ribbon.settings.language;
    if (!recent.empty()) {
        menu_note(palette, tr("Recent", language));
        for (std::size_t i = 0; i < recent.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            const bool clicked = menu_entry_button(context, recent[i], 200).clicked;
            // The id scope closes before the macro runs, so the id stack is already balanced when
            // control leaves this function.
            ImGui::PopID();
            if (clicked) ribbon.services.run_macro(recent[i]);
        }
        ImGui::Separator();
    }
    if (macros.empty()) menu_note(palette, "No macros in this workbook");
    // With 40 macros only the first 30 get a row; with none the loop is skipped and the note above
    // stands in.
    for (std::size_t i = 0; i < macros.size() && i < kMaxListedMacros; ++i) {
        const WorkbookMacroEntry& macro = macros[i];
        // Ids run from 1000 to 1029 here and from 0 in the recent list, so a macro shown in both
        // keeps two distinct buttons, provided the recent list has at most 1000 names.
        ImGui::PushID(static_cast<int>(1000 + i));
        const Response r = menu_entry_button(context, macro.name, 200);
        ImGui::PopID();
        if (r.hovered && !macro.description.empty()) toolkit::tooltip(macro.description);
        if (r.clicked) ribbon.services.run_macro(macro.name);
    }
    ImGui::Separator();
    if (menu_entry_button(context, tr("Macros…", language), 200).clicked)
        ribbon.commands.open_dialog(DialogId::Macros, Json::object());
}

}  // namespace calvix::ui
