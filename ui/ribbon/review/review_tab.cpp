// ui/ribbon/review/review_tab.cpp — the Review tab's buttons, the comments
// pane's outline and the protection label.
#include "ui/ribbon/review/review_tab.h"

#include <imgui.h>

#include <array>

#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/workbook_protection.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"

namespace calvix::ui {

void review_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn) {
    const TabFrame tab(ribbon, context, drawn);
    // The buttons come from their interface rows; the tab keeps the clicks
    // that send more than {} and the controls that follow the sheet's state.
    tab_row_group(tab, "Review", "proofing");
    tab_row_group(tab, "Review", "accessibility");
    tab_separator();
    // The comment opens threaded.
    if (tab_row_button(tab, engine::command_ids::kReviewNewComment).clicked)
        tab.open(DialogId::Comment, Json{{"threaded", true}});
    tab_row_group(tab, "Review", "delete");
    tab_row_group(tab, "Review", "comment_stack");
    // The pane's state as the engine holds it before this frame's click.
    const bool shown = engine::comments_pane_shown(ribbon.engine);
    const Response comments = tab_row_button(tab, engine::command_ids::kReviewShowComments);
    if (shown) paint_outline(comments, tab.palette.accent, 2);
    if (comments.clicked) {
        tab.send(engine::command_ids::kReviewShowComments, Json{{"on", !shown}});
        if (engine::comments_pane_shown(ribbon.engine))
            ribbon.services.show_task_pane(std::nullopt);
    }
    const Response notes = tab_large(tab, "Notes", Icon::Note, "Notes", "Notes", true);
    static constexpr std::array<std::string_view, 1> kNotes = {
        engine::command_ids::kReviewNextComment};
    tab.group_badge(kNotes, notes);
    tab_menu(tab, "notes_menu", notes);
    tab_separator();
    const model::Sheet* sheet = active_sheet(ribbon.engine);
    const bool locked = sheet && sheet->protection->has_value();
    // The opener turns "protectSheet" into the unprotect dialog on a
    // protected sheet; the hover text says which of the two the button does,
    // under the one control name.
    const Response protect =
        tab_large(tab, "Protect Sheet", Icon::Lock, locked ? "Unprotect\nSheet" : "Protect\nSheet",
                  locked ? "Unprotect Sheet" : "Protect Sheet", false);
    tab.badge("dialog:protectSheet", protect);
    if (protect.clicked) tab.open(DialogId::ProtectSheet);
    if (tab_row_button(tab, engine::command_ids::kReviewProtectWorkbook).clicked)
        toggle_workbook_protection(ribbon.engine, ribbon.commands);
    tab_row_group(tab, "Review", "allow_edit");
}

}  // namespace calvix::ui
