// ui/dialogs/find/find_dialog.cpp — the Find and Replace dialog's body: the
// tabs, the search and replacement boxes, the options, the buttons that run
// "edit.find" and "edit.replace", and the Find All results.
#include "ui/dialogs/find/find_dialog.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/json_reads.h"
#include "ui/dialogs/list_rows.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/frame_keys.h"

namespace calvix::ui::dialogs {

namespace {

namespace ids = engine::command_ids;

void show_failure(const DialogsContext& host, const engine::CommandError& error) {
    // The window holds one message box, so a new failure takes the place of whatever message was
    // set before it.
    host.window.message_box = MessageBox{"Find and Replace", strip_command_prefix(error.text())};
}

// Runs a command of the dialog; a refusal is shown in its message box.
bool run_shown(const DialogsContext& host, const std::string& id, Json params) {
    // The parameters arrive by value and are moved on, so the caller's own copy stays usable. Of
    // the outcome only success or failure is returned.
    CommandOutcome outcome = host.commands.execute_command(id, std::move(params));
    if (!outcome) show_failure(host, outcome.error());
    return outcome.has_value();
}

void result_rows(const DialogsContext& host, const Json& results) {
    ImGui::Separator();
    ImGui::Text("%zu cell(s) found", results.size());
    clipped_rows("find_results", results.size(), 180, [&](std::size_t i) {
        const Json& result = results[i];
        if (!literal_selectable(find_result_row_text(result), false)) return;
        // A result found earlier may be out of reach now (its sheet deleted
        // or renamed, a sheet that allows no selecting of locked cells).
        bool reached = false;
        if (result.is_object()) {
            const auto sheet = result.find("sheet");
            // A result that names no sheet is looked up on the current one. Otherwise the sheet
            // has to be activated first, and if that is refused the selection is skipped, so the
            // same cell address is not selected on the wrong sheet.
            reached = sheet == result.end() || !sheet->is_string() ||
                      run_shown(host, ids::kSheetActivate, Json{{"sheet", *sheet}});
            reached = reached && run_shown(host, ids::kSelectionSet,
                                           Json{{"cell", result.value("cell", Json())}});
        } else {
            // A result that is no object has no cell to offer, so null is sent and the command
            // decides.
            reached = run_shown(host, ids::kSelectionSet, Json{{"cell", Json()}});
        }
        if (reached) host.window.reveal_active_cell = true;
    });
}

}  // namespace

void find_act(const DialogsContext& host, Dialog& d, FindAction action, const FindSetup& setup) {
    // `base` stays as the plain search. Only the copy gets `with` and `all`, so the find that
    // follows a replacement does not carry them.
    const Json base = setup.base_params();
    const std::string& with = setup.with;
    Json params = base;
    switch (action) {
        case FindAction::ReplaceAll:
            params["with"] = with;
            params["all"] = true;
            // The count is put into the text as JSON: 3 reads "3", and a result without `replaced`
            // reads "0".
            if (CommandOutcome r = host.commands.execute_command(ids::kEditReplace, params))
                host.window.toast = Toast{
                    "All done. We made " + r->value("replaced", Json(0)).dump() + " replacements.",
                    host.services.now_ms()};
            else
                show_failure(host, r.error());
            return;
        case FindAction::Replace:
            params["with"] = with;
            params["all"] = false;
            // A refused replacement ends here with its message shown, and the selection does not
            // move on to the next match.
            if (!run_shown(host, ids::kEditReplace, params)) return;
            // Moving on finds nothing after the last match: that is no
            // refusal to tell.
            (void)host.commands.try_command(ids::kEditFind, base);
            return;
        case FindAction::FindAll:
            params["all"] = true;
            // The whole result becomes the dialog's payload, from which find_dialog draws its
            // rows. A failed search clears it without a message, so the rows of an earlier search
            // do not stay on show.
            if (CommandOutcome r = host.commands.try_command(ids::kEditFind, params))
                d.payload = std::move(*r);
            else
                d.payload.reset();
            return;
        case FindAction::FindNext:
            // Here a search that fails is told to the user, unlike the step after Replace, because
            // finding the next match is all that was asked for.
            if (CommandOutcome r = host.commands.try_command(ids::kEditFind, base); !r)
                show_failure(host, r.error());
            host.window.reveal_active_cell = true;
            return;
    }
}

Dialog find_dialog_record(const Json& params) {
    Dialog d =
        Dialog::make(DialogId::Find, "Find and Replace",
                     Json{{"what", ""}, {"with", ""}, {"within", "sheet"}, {"lookIn", "formulas"}});
    // The object check has to come first, as `value` throws on other kinds. Only a true boolean
    // opens the Replace tab; the text "true" or the number 1 opens Find.
    const bool replace = params.is_object() && params.value("replace", Json()) == Json(true);
    d.tab = replace ? "Replace" : "Find";
    d.typed_state = std::make_shared<FindSetup>();
    return d;
}

FindSetup& find_setup(Dialog& d) {
    return typed_state_of<FindSetup>(d);
}

std::string find_result_row_text(const Json& result) {
    // Two spaces part the fields, as in "Sheet1  B2  42".
    return json_text(result, "sheet") + "  " + json_text(result, "cell") + "  " +
           json_text(result, "value");
}

void find_dialog(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    FindSetup& setup = find_setup(d);
    // Has to precede the widgets, which edit the setup's fields directly, so that they start from
    // what this read leaves there.
    setup.read_set(*d.values);
    // The tabs' ids are their own: the Replace button below shares the
    // Replace tab's label, and one id would hand the button's click to the tab.
    ImGui::PushID("pages");
    for (const char* tab : {"Find", "Replace"}) {
        if (ImGui::Selectable(tab, d.tab == tab, 0, ImGui::CalcTextSize(tab))) d.tab = tab;
        toolkit::note_item(std::string("page:") + tab);
        ImGui::SameLine();
    }
    ImGui::PopID();
    ImGui::NewLine();

    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Find what:");
    ImGui::SameLine();
    // ImGui gives the focus to the next widget submitted, so this must stay ahead of the search
    // box.
    if (setup.take_focus_request()) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(260);
    ImGui::InputText("##what", &setup.what);
    toolkit::note_item("field:what");
    // Read after the tabs are drawn, so a click on one changes the boxes and buttons within the
    // same frame.
    const bool replacing = d.tab == "Replace";
    if (replacing) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted("Replace with:");
        ImGui::SameLine();
        ImGui::SetNextItemWidth(244);
        ImGui::InputText("##with", &setup.with);
        toolkit::note_item("field:with");
    }
    ImGui::Checkbox("Match case", &setup.match_case);
    toolkit::note_item("check:matchCase");
    ImGui::SameLine();
    ImGui::Checkbox("Match entire cell contents", &setup.whole_cell);
    toolkit::note_item("check:wholeCell");
    // The row wraps rather than run past the window's edge.
    const float last = ImGui::CalcTextSize("Within workbook").x + ImGui::GetFrameHeight() +
                       ImGui::GetStyle().ItemInnerSpacing.x + ImGui::GetStyle().ItemSpacing.x;
    ImGui::SameLine();
    // The cursor already stands beside the previous checkbox, so the room measured is what is left
    // of that row. With 90 pixels left and 150 needed, the new line takes back the SameLine.
    if (ImGui::GetContentRegionAvail().x < last) ImGui::NewLine();
    bool workbook = setup.within == FindWithin::Workbook;
    if (ImGui::Checkbox("Within workbook", &workbook))
        setup.within = workbook ? FindWithin::Workbook : FindWithin::Sheet;
    toolkit::note_item("check:within");

    // The buttons only note what was asked, and a single action runs once they are all drawn. A
    // later assignment wins, so Enter's Find Next replaces a button's choice in the same frame.
    std::optional<FindAction> action;
    if (replacing) {
        if (ImGui::Button("Replace All")) action = FindAction::ReplaceAll;
        toolkit::note_item("button:Replace All");
        ImGui::SameLine();
        if (ImGui::Button("Replace")) action = FindAction::Replace;
        toolkit::note_item("button:Replace");
        ImGui::SameLine();
    }
    if (ImGui::Button("Find All")) action = FindAction::FindAll;
    toolkit::note_item("button:Find All");
    ImGui::SameLine();
    // Enter steps to the next match wherever the focus is; it never replaces.
    const bool next = ImGui::Button("Find Next");
    toolkit::note_item("button:Find Next");
    // `take_keys` is tested before the key is consumed, so a frame that may not take keys leaves
    // Enter to others.
    if (next || (frame.take_keys && consume_enter(frame.context))) action = FindAction::FindNext;
    if (action) find_act(host, d, *action, setup);
    // Comes after the action so that new results, or their absence, show at once. The payload may
    // be missing or of another shape, hence the checks before the rows are drawn.
    if (d.payload && d.payload->is_object())
        if (auto it = d.payload->find("results"); it != d.payload->end() && it->is_array())
            result_rows(host, *it);
}

}  // namespace calvix::ui::dialogs
