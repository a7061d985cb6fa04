// The name box: what it shows for the selection and what a typed text does.
#include "ui/formula_bar/name_box.h"

#include <gtest/gtest.h>

#include "model/defined_name.h"
#include "ui/app/tests/app_fixture.h"

namespace calvix::ui::test {
namespace {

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
    EXPECT_EQ(name_box_text(f.app), "B7");
    f.select("C2:E4");
    EXPECT_EQ(name_box_text(f.app), "C2");
    EXPECT_EQ(name_box_text(f.app, true), "3R x 3C");
    define(f, "Formula", "=SUM(Sheet1!A1:B3)");
    define(f, "Data", "=Sheet1!$A$1:$B$3");
    define(f, "Other", "=Sheet1!A1:B3");
    define(f, "Elsewhere", "=Sheet2!C2:E4");
    f.select("A1:B3");
    EXPECT_EQ(name_box_text(f.app), "Data");
    f.select("C2:E4");
    EXPECT_EQ(name_box_text(f.app, true), "3R x 3C");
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
    name_box_commit(f.app, "B12");
    EXPECT_EQ(f.active_cell(), "B12");
    EXPECT_TRUE(f.app.reveal_active_cell);
    define(f, "Spot", "=Sheet1!$C$3");
    name_box_commit(f.app, "Spot");
    EXPECT_EQ(f.active_cell(), "C3");
    EXPECT_FALSE(f.app.message_box);
    // Not a range and not a name: defining it is refused in a message box.
    name_box_commit(f.app, "A1,B2");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Tessary");
    EXPECT_EQ(f.active_cell(), "C3");
}

}  // namespace
}  // namespace calvix::ui::test
