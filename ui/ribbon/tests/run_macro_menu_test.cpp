// The Run Macro drop-down: which recent names it lists, the workbook's
// first thirty macros, the note of a workbook without macros and the
// Macros dialog.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "model/workbook.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/macro_run/macro_run.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/automate/automate_tab.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui::test {
namespace {

// Builds macros that carry a name and leave every other field at its default. Each view is copied
// into an owned string, so the caller's strings need to live only until the call returns.
std::vector<model::Macro> macros_named(std::initializer_list<std::string_view> names) {
    std::vector<model::Macro> out;
    for (const std::string_view n : names) {
        model::Macro m;
        m.name = std::string(n);
        out.push_back(std::move(m));
    }
    return out;
}

// The result follows the order of the recent list, not the workbook's: MONTHEND comes before Tidy
// although the workbook holds Tidy first. "Gone" is dropped because no macro matches it.
TEST(RunMacroMenu, RecentNamesAreThoseTheWorkbookHasInTheirRecentSpelling) {
    const std::vector<model::Macro> macros = macros_named({"Tidy", "MonthEnd", "Ünïcode"});
    struct Case {
        std::vector<std::string> recent;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {{}, {}},
        {{"tidy"}, {"tidy"}},
        {{"MONTHEND", "Gone", "Tidy"}, {"MONTHEND", "Tidy"}},
        // Only ASCII letters are compared without case.
        {{"üNÏCODE"}, {}},
        {{"Ünïcode"}, {"Ünïcode"}},
    };
    for (const Case& c : cases) EXPECT_EQ(existing_recent_macros(c.recent, macros), c.listed);
}

TEST(RunMacroMenu, ListsAtMostThirtyMacrosAndTheMacrosDialog) {
    MenuFixture f{"run_macro_menu"};
    EXPECT_EQ(f.labels(), std::vector<std::string>{"Macros…"}) << "no macros: the note only";
    std::vector<model::Macro> many;
    // Thirty-one macros is one past the limit, so M31 has to be left out. The list then has thirty
    // names at indexes 0 to 29 plus the dialog entry, which gives 31 labels ending M30, "Macros…".
    for (int i = 1; i <= 31; ++i) many.push_back(macros_named({"M" + std::to_string(i)})[0]);
    (*f.app.engine->active_document())->workbook_mut().macros.write() = many;
    f.reopen();
    const std::vector<std::string> shown = f.labels();
    ASSERT_EQ(shown.size(), 31u);
    EXPECT_EQ(shown[29], "M30");
    EXPECT_EQ(shown.back(), "Macros…");
    ASSERT_TRUE(f.click_entry("Macros…"));
    EXPECT_EQ(f.take_dialogs(), Json::parse(R"([["macros",{}]])"));
    // Opening the dialog sends no command.
    EXPECT_EQ(f.take(), Json::array());
}

TEST(RunMacroMenu, ARecentMacroShowsTwiceAndAClickRunsTheMacroByName) {
    BarFixture f;
    Json dialogs = Json::array();
    // Records each dialog request as a name and its parameters, and opens nothing. A request
    // without an id is recorded under an empty name.
    f.app.panels.open_dialog = [&](AppAccess&, std::optional<DialogId> id,
                                   Json params) -> std::optional<Dialog> {
        dialogs.push_back(Json::array({(id ? dialog_wire_name(*id) : std::string_view()), params}));
        return std::nullopt;
    };
    const std::vector<WorkbookMacroEntry> macros = {{"Tidy", "", std::nullopt},
                                                    {"MonthEnd", "", std::nullopt}};
    const std::vector<std::string> recent = {"tidy"};
    RibbonControls entries;
    bool open = true;
    f.draw = [&] {
        // The callback runs once a frame, so without the clear the names of all three frames would
        // pile up in the list compared below.
        entries.drawn.clear();
        const MenuRecording recording(entries);
        // The exchange yields true on the first frame only. Calling OpenPopup on every frame would
        // open the menu again after a click had closed it.
        if (std::exchange(open, false)) ImGui::OpenPopup("run");
        if (ImGui::BeginPopup("run")) {
            on_app_ribbon(f.app, [&](const RibbonContext& ribbon) {
                run_macro_menu(recent, ribbon, macros, f.context);
            });
            ImGui::EndPopup();
        }
    };
    f.frames(3);
    std::vector<std::string> shown;
    for (const auto& [name, r] : entries.drawn) shown.push_back(name);
    // The recent name comes first in its own spelling, then the workbook's macros in theirs, so
    // "tidy" and "Tidy" are separate entries.
    EXPECT_EQ(shown, (std::vector<std::string>{"tidy", "Tidy", "MonthEnd", "Macros…"}));
    Json ran = Json::array();
    f.app.editors.macro_command_runner = [&](const std::string& id, Json params) -> CommandOutcome {
        ran.push_back(Json::array({id, params}));
        return Json::object();
    };
    f.click(*entries.find("MonthEnd"));
    EXPECT_EQ(ran, Json::parse(R"([["macro.run",{"name":"MonthEnd"}]])"));
    // Running a macro by name must not go through the Macros dialog.
    EXPECT_EQ(dialogs, Json::array());
}

}  // namespace
}  // namespace calvix::ui::test
