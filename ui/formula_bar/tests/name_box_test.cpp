// The name box: what it shows for the selection and what a typed text does.
#include "ui/formula_bar/name_box.h"

#include <gtest/gtest.h>

#include "model/defined_name.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/formula_bar_context.h"
#include "ui/formula_bar/app_formula_bar_services.h"

namespace calvix::ui::test {
namespace {

// The name box's text and its commit on the App, as the formula bar runs
// them.
std::string shown(App& app, bool dragging = false) {
    return name_box_text(formula_bar_context(app, AppFormulaBarServices(app)), dragging);
}
void commit(App& app, const std::string& text) {
    name_box_commit(formula_bar_context(app, AppFormulaBarServices(app)), text);
}

void define(AppFixture& f, const std::string& name, const std::string& refers,
            bool hidden = false) {
    model::DefinedName n;
    n.name = name;
    n.formula = refers;
    n.hidden = hidden;
    (*f.app.engine->active_document())->workbook_mut().names.write().push_back(n);
}

TEST(NameBoxText, ShowsTheNameCoveringTheSelectionElseTheActiveCell) {
    AppFixture f;
    f.select("B7");
    EXPECT_EQ(shown(f.app), "B7");
    f.select("C2:E4");
    EXPECT_EQ(shown(f.app), "C2");
    EXPECT_EQ(shown(f.app, true), "3R x 3C");
    define(f, "Formula", "=SUM(Sheet1!A1:B3)");
    define(f, "Data", "=Sheet1!$A$1:$B$3");
    define(f, "Other", "=Sheet1!A1:B3");
    define(f, "Elsewhere", "=Sheet2!C2:E4");
    f.select("A1:B3");
    EXPECT_EQ(shown(f.app), "Data");
    f.select("C2:E4");
    EXPECT_EQ(shown(f.app, true), "3R x 3C");
}

TEST(NameBoxText, MatchesTheNamesRangeOnItsSheetOrOnAnySheet) {
    struct Case {
        const char* refers;
        std::uint64_t sheet;  // the active sheet
        const char* select;
        bool dragging;
        const char* shown;
    };
    const Case cases[] = {
        {"=Sheet1!$A$1:$B$2", 0, "A1:B2", false, "Named"},
        {"=sheet1!$A$1:$B$2", 0, "A1:B2", false, "Named"},   // sheet case ignored
        {"='Sheet1'!A1:B2", 0, "A1:B2", false, "Named"},     // quoted sheet
        {"=Sheet1!$A$1:$B$2", 1, "A1:B2", false, "A1"},      // another sheet
        {"=$A$1:$B$2", 1, "A1:B2", false, "Named"},          // workbook-wide, any sheet
        {"=Sheet1!$A$1:$B$2", 0, "A1:B3", false, "A1"},      // not exactly the range
        {"=Sheet1!$A$1:$B$2", 0, "C1:E5", true, "5R x 3C"},  // dragging, no name
        {"=Sheet1!$A$1:$B$2", 0, "C1:E5", false, "C1"},      // released
        {"=Sheet1!A1:B2+1", 0, "A1:B2", false, "A1"},        // not a plain range
    };
    for (const Case& c : cases) {
        AppFixture f;
        engine::Document& doc = **f.app.engine->active_document();
        ASSERT_TRUE(doc.workbook_mut().add_sheet("Sheet2"));
        define(f, "Named", c.refers);
        doc.set_active_sheet(c.sheet);
        f.select(c.select);
        EXPECT_EQ(shown(f.app, c.dragging), c.shown) << c.refers << " on " << c.sheet;
    }
}

TEST(NameBoxText, IsEmptyWithoutADocument) {
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    EXPECT_EQ(shown(app), "");
}

TEST(NameBoxText, TheIndexIsBuiltOncePerNameList) {
    AppFixture f;
    for (int i = 0; i < 100; ++i)
        define(f, "N" + std::to_string(i), "=Sheet1!A" + std::to_string(i + 1));
    f.select("A50");
    EXPECT_EQ(shown(f.app), "N49");
    const std::uint64_t builds = f.app.name_index.builds();
    for (int i = 0; i < 10; ++i) (void)shown(f.app);
    f.select("A7");
    EXPECT_EQ(shown(f.app), "N6");
    EXPECT_EQ(f.app.name_index.builds(), builds);
    // An edit of the list is seen at once: the index kept the old list, so
    // the edit made a new one.
    define(f, "Before", "=Sheet1!A7");
    (*f.app.engine->active_document())->workbook_mut().names.write().front().formula = "=Sheet1!A7";
    EXPECT_EQ(shown(f.app), "N0");
    EXPECT_EQ(f.app.name_index.builds(), builds + 1);
}

// The program's own names (the solver's objective cell, say) stay out of
// sight: the box shows the next name that covers the range, else the cell.
TEST(NameBoxText, HiddenNamesAreNeverShown) {
    AppFixture f;
    define(f, "solver_opt", "=Sheet1!$B$4", true);
    f.select("B4");
    EXPECT_EQ(shown(f.app), "B4");
    define(f, "Profit", "=Sheet1!$B$4");
    EXPECT_EQ(shown(f.app), "Profit");
}

TEST(NameBoxNames, HiddenNamesAreLeftOut) {
    AppFixture f;
    define(f, "Shown", "=Sheet1!A1");
    define(f, "_cx_secret", "=1", true);
    EXPECT_EQ(name_box_names(*(*f.app.engine->active_document())->workbook().names),
              std::vector<std::string>{"Shown"});
}

TEST(NameBoxCommit, GoesToPlacesAndSendsOtherTextsToDefineName) {
    AppFixture f;
    commit(f.app, "B12");
    EXPECT_EQ(f.active_cell(), "B12");
    EXPECT_TRUE(f.app.reveal_active_cell);
    define(f, "Spot", "=Sheet1!$C$3");
    commit(f.app, "Spot");
    EXPECT_EQ(f.active_cell(), "C3");
    EXPECT_FALSE(f.app.message_box);
    // A new name names the selection.
    commit(f.app, "Corner");
    EXPECT_FALSE(f.app.message_box);
    const model::Workbook& book = (*f.app.engine->active_document())->workbook();
    const model::DefinedName* corner = book.find_name("Corner", 0);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->formula, "Sheet1!$C$3");
    // Not a range and not a name: defining it is refused in a message box.
    commit(f.app, "A1,B2");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Tessary");
    EXPECT_EQ(f.app.message_box->text, "The name that you entered is not valid.");
    EXPECT_EQ(f.active_cell(), "C3");
}

}  // namespace
}  // namespace calvix::ui::test
