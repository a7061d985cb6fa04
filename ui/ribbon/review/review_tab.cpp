// ui/ribbon/review/review_tab.cpp — the Review tab's buttons, the comments
// pane's outline and the protection label.
#include "ui/ribbon/review/review_tab.h"

#include <imgui.h>

#include <array>

#include "engine/cmd/command_ids.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/app_access.h"
#include "ui/ribbon/tab_frame.h"

namespace calvix::ui {

namespace {

void dialog_button(const TabFrame& tab, std::uint8_t icon, std::string_view label,
                   std::string_view tooltip, std::string_view dialog, bool badge,
                   Json params = Json::object()) {
    const Response r = tab_large(tab, tooltip, icon, label, tooltip, false);
    if (badge) tab.badge("dialog:" + std::string(dialog), r);
    if (r.clicked) tab.open(dialog, std::move(params));
}

}  // namespace

void toggle_workbook_protection(App& app) {
    auto doc = engine::active_document(engine_of(app));
    const model::Workbook* wb = doc ? &(*doc)->workbook() : nullptr;
    if (!wb || !wb->protected_structure)
        open_dialog_by_name(app, "protectWorkbook", Json::object());
    else if (wb->structure_password)
        open_dialog_by_name(app, "unprotectWorkbook", Json::object());
    else
        dispatch(app, engine::command_ids::kReviewProtectWorkbook, Json{{"on", false}});
}

void review_tab(App& app, toolkit::Context& context, RibbonControls* drawn) {
    const TabFrame tab(app, context, drawn);
    dialog_button(tab, 89, "Spelling", "Spelling (F7)", "spelling", true);
    const Response stats = tab_large(tab, "Workbook Statistics", 78, "Workbook\nStatistics",
                                     "Workbook Statistics", false);
    tab.badge("statistics", stats);
    if (stats.clicked) tab.open("statistics");
    dialog_button(tab, 84, "Check\nAccessibility", "Check Accessibility", "accessibility", true);
    tab_separator();
    dialog_button(tab, 69, "New\nComment", "New Comment", "comment", true,
                  Json{{"threaded", true}});
    const Response del = tab_large(tab, "Delete Comment", 35, "Delete", "Delete Comment", false);
    tab.badge(engine::command_ids::kReviewDeleteComment, del);
    if (del.clicked) tab.send(engine::command_ids::kReviewDeleteComment);
    tab_column([&] {
        if (tab_small(tab, "Previous Comment", 53, "Previous", "Previous Comment", false).clicked)
            tab.send(engine::command_ids::kReviewPreviousComment);
        if (tab_small(tab, "Next Comment", 54, "Next", "Next Comment", false).clicked)
            tab.send(engine::command_ids::kReviewNextComment);
    });
    // The pane's state as the engine holds it before this frame's click.
    const bool shown = engine::comments_pane_shown(engine_of(app));
    const Response comments =
        tab_large(tab, "Comments pane", 69, "Show\nComments", "Comments pane", false);
    if (shown) paint_outline(comments, tab.palette.accent, 2);
    if (comments.clicked) {
        tab.send(engine::command_ids::kReviewShowComments, Json{{"on", !shown}});
        if (engine::comments_pane_shown(engine_of(app))) task_pane_of(app).reset();
    }
    const Response notes = tab_large(tab, "Notes", 70, "Notes", "Notes", true);
    static constexpr std::array<std::string_view, 1> kNotes = {
        engine::command_ids::kReviewNextComment};
    tab.group_badge(kNotes, notes);
    tab_menu(tab, "notes_menu", notes);
    tab_separator();
    const model::Sheet* sheet = active_sheet(app);
    const bool locked = sheet && sheet->protection->has_value();
    // The opener turns "protectSheet" into the unprotect dialog on a
    // protected sheet; the hover text says which of the two the button does,
    // under the one control name.
    const Response protect =
        tab_large(tab, "Protect Sheet", 88, locked ? "Unprotect\nSheet" : "Protect\nSheet",
                  locked ? "Unprotect Sheet" : "Protect Sheet", false);
    tab.badge("dialog:protectSheet", protect);
    if (protect.clicked) tab.open("protectSheet");
    const Response book = tab_large(tab, "Protect Workbook structure", 107, "Protect\nWorkbook",
                                    "Protect Workbook structure", false);
    tab.badge(engine::command_ids::kReviewProtectWorkbook, book);
    if (book.clicked) toggle_workbook_protection(app);
    dialog_button(tab, 84, "Allow Edit\nRanges", "Allow Edit Ranges", "allowEditRanges", false);
}

}  // namespace calvix::ui
