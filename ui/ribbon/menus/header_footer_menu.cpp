// ui/ribbon/menus/header_footer_menu.cpp — the header and footer presets of
// the Header & Footer tab's Header and Footer drop-downs: each closes the
// editor, dropping what was typed, and sets the band of the page kind being
// edited to the preset's code.
#include <imgui.h>

#include <array>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

using paper_view::header_footer_key;
using paper_view::HeaderFooterKind;
using paper_view::paper_view_state;
using paper_view::PaperViewState;

// Draws the preset entries each frame and turns a click into one command for the sheet under edit.
// header_footer_presets_for_editor is the way in from the popup table: it reads the sheet, the
// book name and the page kind from the open editor and passes them to header_footer_presets_menu.
// Both rely on the editor in the paper view state, and the menu looks it up again at the click
// because the sheet index comes from there.
void header_footer_presets_menu(const RibbonContext& ribbon, toolkit::Context& context,
                                std::string_view sheet_name, std::string_view book_name,
                                std::uint8_t kind, bool footer) {
    // The labels preview what each code prints on page 1.
    const std::string sheet(sheet_name), book(book_name);
    // In the codes &C centres, &P is the page number, &N the page count, &A the sheet name and &F
    // the file name. A sheet "Sales" is labelled "Sales, Page 1" but stores "&C&A, Page &P", so
    // the band follows a later rename.
    const std::array<std::pair<std::string, std::string_view>, 7> presets = {{
        {std::string(tr("(none)", ribbon.settings.language)), ""},
        {"Page 1", "&CPage &P"},
        {"Page 1 of ?", "&CPage &P of &N"},
        {sheet, "&C&A"},
        {book, "&C&F"},
        {sheet + ", Page 1", "&C&A, Page &P"},
        {book + ", Page 1", "&C&F, Page &P"},
    }};
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // Labels can coincide, for instance on a sheet named "Page 1", so the index keeps the
        // ImGui ids apart.
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = plain_menu_button(presets[i].first).clicked;
        ImGui::PopID();
        if (!clicked) continue;
        PaperViewState& state = paper_view_state(context);
        if (!state.editor) return;
        // Copied before the cancel below, which closes the editor that holds it.
        const std::size_t index = state.editor->sheet;
        ribbon.services.cancel_header_footer_editor(context);
        // A kind above 2 falls back to 0, the default pages.
        const std::string key(
            header_footer_key(static_cast<HeaderFooterKind>(kind > 2 ? 0 : kind), footer));
        ribbon.commands.dispatch(engine::command_ids::kPageLayoutHeaderFooter,
                                 Json{{"sheet", index}, {key, std::string(presets[i].second)}});
        ImGui::CloseCurrentPopup();
        return;
    }
}

void header_footer_presets_for_editor(const RibbonContext& ribbon, toolkit::Context& context,
                                      bool footer) {
    const PaperViewState& state = paper_view_state(context);
    if (!state.editor) return;
    auto doc = ribbon.engine.active_document();
    if (!doc) return;
    const model::Sheet* sheet = (*doc)->workbook().find_sheet(state.editor->sheet);
    // If the sheet is not found, the labels carry an empty name; the codes stay the same.
    header_footer_presets_menu(ribbon, context, sheet ? std::string_view(sheet->name) : "",
                               (*doc)->display_name(),
                               static_cast<std::uint8_t>(state.editor->kind), footer);
}

}  // namespace calvix::ui
