// ui/app/tests/trace_arrows_test.cpp — tests of the trace arrows kept by the App.
//
// The trace arrows' state in the App: a trace through the App keeps its
// answer with the document, its edit count, the sheet and the traced cell;
// an edit, another sheet or Remove Arrows leave nothing to draw.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "model/workbook.h"
#include "ui/app_state/trace_result.h"

namespace calvix::ui::test {
namespace {

// Whether the grid would still draw the kept trace on the active sheet.
bool arrows_shown(App& app) {
    auto doc = app.engine->active_document();
    return app.trace && doc && app.trace->document == (*doc)->id &&
           app.trace->edit_count == (*doc)->edit_count &&
           app.trace->sheet == (*doc)->active_sheet();
}

TEST(TraceArrows, ATraceKeepsItsAnswerUntilAnEditOrRemoveArrows) {
    AppFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "2"}});
    f.run("cell.set", Json{{"cell", "C3"}, {"input", "=A1*2"}});
    f.app.dispatch("formulas.tracePrecedents", Json{{"cell", "C3"}});
    ASSERT_TRUE(f.app.trace);
    EXPECT_EQ(f.app.trace->elements, Json::parse(R"([{"sheet":"Sheet1","range":"A1"}])"));
    EXPECT_EQ(f.app.trace->row, 2u);
    EXPECT_EQ(f.app.trace->col, 2u);
    EXPECT_TRUE(arrows_shown(f.app));
    f.frame();
    EXPECT_TRUE(arrows_shown(f.app)) << "a frame alone keeps them";

    f.app.dispatch("formulas.removeArrows", Json::object());
    EXPECT_FALSE(f.app.trace);

    f.select("A1");
    f.app.dispatch("formulas.traceDependents", Json::object());
    ASSERT_TRUE(f.app.trace);
    EXPECT_EQ(f.app.trace->elements, Json::parse(R"([{"sheet":"Sheet1","cell":"C3"}])"));
    EXPECT_EQ(f.app.trace->row, 0u) << "the active cell when no cell is given";
    f.run("cell.set", Json{{"cell", "B9"}, {"input", "1"}});
    EXPECT_FALSE(arrows_shown(f.app)) << "an edit leaves them behind";

    f.app.dispatch("formulas.traceDependents", Json::object());
    EXPECT_TRUE(arrows_shown(f.app));
    ASSERT_TRUE(f.app.engine->documents[0].workbook_mut().add_sheet("Sheet2"));
    f.app.engine->documents[0].set_active_sheet(1);
    EXPECT_FALSE(arrows_shown(f.app)) << "another sheet shows none";
}

TEST(TraceArrows, AFailedTraceKeepsTheLastOne) {
    AppFixture f;
    f.run("cell.set", Json{{"cell", "B1"}, {"input", "=A1"}});
    f.app.dispatch("formulas.tracePrecedents", Json{{"cell", "B1"}});
    ASSERT_TRUE(f.app.trace);
    const Json kept = f.app.trace->elements;
    f.app.dispatch("formulas.tracePrecedents", Json{{"cell", "not a cell"}});
    ASSERT_TRUE(f.app.trace);
    EXPECT_EQ(f.app.trace->elements, kept);
}

}  // namespace
}  // namespace calvix::ui::test
