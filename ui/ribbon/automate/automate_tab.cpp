// ui/ribbon/automate/automate_tab.cpp — the Automate tab's controls and the
// recorder column.
#include "ui/ribbon/automate/automate_tab.h"

#include <imgui.h>

#include <algorithm>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app_state/maker_links.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

// Stacks the recorder's three small controls. The first one both starts and stops a recording, and
// the recording state read at the top decides its label, its action and whether the relative
// toggle can be used.
void record_column(const TabFrame& tab) {
    const RibbonContext& ribbon = tab.ribbon;
    // Read once for the whole column. A click on Stop Recording may change the engine's state
    // halfway through, and BeginDisabled and EndDisabled must still see the same answer to stay
    // paired.
    const bool recording = ribbon.engine.recording_start != nullptr;
    tab_column([&] {
        const Response record = recording
                                    ? tab_small(tab, "Record Macro", Icon::Record, "Stop Recording",
                                                "Stop recording and save the macro", false)
                                    : tab_small(tab, "Record Macro", Icon::Record, "Record Macro",
                                                "Record your actions as a macro", false);
        tab.badge(engine::command_ids::kMacroRecord, record);
        // Stopping acts at once through the services, while starting only opens the dialog.
        if (record.clicked) {
            if (recording)
                ribbon.services.stop_macro_recording();
            else
                tab.open(DialogId::RecordMacro);
        }
        const bool relative = ribbon.services.record_relative();
        if (recording) ImGui::BeginDisabled();
        const Response toggle = small_toggle_button(
            tab.context, Icon::MoveBox, "Use Relative References",
            "Record steps relative to the cells selected when recording starts, so the macro "
            "works on other data",
            relative);
        if (recording) ImGui::EndDisabled();
        tab.note("Use Relative References", toggle);
        // The mode stays fixed while a recording runs: besides the greyed look, this test drops
        // any click reported then.
        if (toggle.clicked && !recording) ribbon.services.set_record_relative(!relative);
        if (tab_small(tab, "New Macro", Icon::Macro, "New Macro", "Write a macro step by step",
                      false)
                .clicked)
            tab.open(DialogId::MacroEditor);
    });
}

}  // namespace

// Checks each recent name against the whole macro list. With recent names "Tidy", "Gone" and a
// workbook macro "tidy", the result is just "Tidy". A name repeated in the recent list stays
// repeated, and an empty list on either side gives an empty result.
std::vector<std::string> existing_recent_macros(std::span<const std::string> recent,
                                                std::span<const model::Macro> macros) {
    std::vector<std::string> kept;
    for (const std::string& name : recent)
        if (std::ranges::any_of(
                macros, [&](const model::Macro& m) { return eq_ignore_ascii_case(m.name, name); }))
            kept.push_back(name);
    return kept;
}

// Draws the tab from left to right and acts on each click in the frame that reports it. Run Macro
// picks its macro at the click, so it follows the active workbook of that moment.
void automate_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn) {
    const TabFrame tab(ribbon, context, drawn);
    tab_row_group(tab, "Automate", "macros");
    record_column(tab);
    const auto [run, run_arrow] =
        large_split_button(context, Icon::Macro, "Run\nMacro", "Run a macro on the selection");
    tab.note("Run Macro", run);
    tab.note("Run Macro arrow", run_arrow);
    // The run command's key badge sits on the arrow half, which opens the menu, not on the half
    // that runs a macro directly.
    tab.badge(engine::command_ids::kMacroRun, run_arrow);
    // The first recent macro the workbook still has; else its only macro;
    // else the user chooses in the Macros dialog.
    if (run.clicked) {
        // Stays empty without an active document. No recent name then survives the filter, the
        // size is 0, and the click falls through to the Macros dialog.
        std::span<const model::Macro> workbook_macros;
        if (auto doc = ribbon.engine.active_document())
            workbook_macros = *(*doc)->workbook().macros;
        // The names are copies, so the one passed to run_macro does not point into the services'
        // own recent list.
        const std::vector<std::string> recent =
            existing_recent_macros(ribbon.services.recent_macros(), workbook_macros);
        // With recent names "Gone", "Tidy" and workbook macros "Tidy", "Sum", this runs "Tidy".
        // With no usable recent name, those two macros lead to the dialog.
        if (!recent.empty())
            ribbon.services.run_macro(recent.front());
        else if (workbook_macros.size() == 1)
            ribbon.services.run_macro(workbook_macros.front().name);
        else
            tab.open(DialogId::Macros);
    }
    // Called every frame, not just on a click, because an open popup has to be drawn again each
    // frame.
    tab_menu(tab, "run_macro_menu", run_arrow);
    ImGui::SameLine();
    tab_separator();
    struct Link {
        std::string_view label, tooltip;
        DialogId dialog;
        std::string_view badge;
    };
    static constexpr std::array<Link, 3> kDialogs = {{
        {"Command\nPalette", "Search and run any command", DialogId::CommandSearch,
         "commandSearch"},
        {"Agent\nControl", "How agents drive Tessary (MCP / control channel)", DialogId::Agents,
         "agents"},
        {"Action\nJournal", "Every command run in this session (replayable)", DialogId::Journal,
         "journal"},
    }};
    for (const Link& l : kDialogs) {
        // The tooltip also serves as the control's name, so rewording it changes the name the
        // control is found by.
        const Response r = tab_large(tab, l.tooltip, Icon::Console, l.label, l.tooltip, false);
        tab.badge(l.badge, r);
        if (r.clicked) tab.open(l.dialog);
    }
    if (tab_large(tab, "Visit Morvane Website", Icon::Console, "Morvane\nWebsite",
                  "Visit Morvane Website", false)
            .clicked)
        ribbon.services.open_maker_link(maker_website());
    if (tab_large(tab, "Morvane Free Tools", Icon::Console, "Free\nTools", "Morvane Free Tools",
                  false)
            .clicked)
        ribbon.services.open_maker_link(maker_free_tools());
}

}  // namespace calvix::ui
