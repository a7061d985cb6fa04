// ui/dialogs/tests/chart_dialogs_test.cpp — Insert Chart and Select Data
// Source headless: the two tabs' choices, OK inserting the chosen chart and
// making it the formatted one, the preview prepared once while nothing
// changes, and Select Data sending only what changed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "model/objects/chart.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/charts/insert_chart.h"
#include "ui/dialogs/charts/select_data.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {
namespace {

using test::key;

// A small data block in A1:C4 with months down the side and two series, Sales and Cost, selected
// as the source for the charts.
struct ChartDialogs : ::testing::Test {
    test::AppFixture f;
    ChartDialogs() {
        install_dialogs(f.app);
        // The corner A1 is an empty text and the loop skips it, so that cell is never set. Row r
        // and column c become a cell name by adding c to 'A' and 1 to r: r = 1, c = 2 is C2 with
        // "4".
        const char* cells[][3] = {
            {"", "Sales", "Cost"}, {"Jan", "10", "4"}, {"Feb", "12", "5"}, {"Mar", "9", "6"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                if (*cells[r][c])
                    f.run("cell.set",
                          Json{{"cell", std::string(1, char('A' + c)) + std::to_string(r + 1)},
                               {"input", cells[r][c]}});
        f.select("A1:C4");
    }
    // Presses Enter as the dialog's OK and lets the app settle, so callers can check the result
    // straight away.
    void enter() {
        f.frame(key(toolkit::Key::Enter));
        f.settle();
    }
    // Looks the list up again at each call, so a test sees the charts as they are after its last
    // command.
    const std::vector<model::Chart>& charts() {
        auto doc = *f.app.engine->active_document();
        return *doc->workbook().sheet(doc->active_sheet()).charts;
    }
};

TEST_F(ChartDialogs, OpensOnTheRecommendationsOrOnAllCharts) {
    f.app.open_dialog(DialogId::RecommendedCharts, Json{{"tab", "All Charts"}});
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->title, "Insert Chart");
    EXPECT_EQ(chart_choices(*f.app.dialog).size(), 21u);
    // All Charts opens on the plain column chart; a plain chart has the empty subtype.
    EXPECT_EQ(f.app.dialog->shown_values(), (Json{{"type", "column"}, {"subtype", ""}}));
    f.app.open_dialog(DialogId::RecommendedCharts, Json::object());
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->tab, "Recommended Charts");
    const auto list = chart_choices(*f.app.dialog);
    ASSERT_FALSE(list.empty());
    // On the recommendations the first entry is already chosen, so OK has a type to send without a
    // click.
    EXPECT_EQ(f.app.dialog->shown_values()["type"], list[0].type);
}

TEST_F(ChartDialogs, TheChoiceSetsTypeAndSubtypeAndAnIndexOutsideChangesNothing) {
    // Made without opening it, so the tab and payload can be set by hand and no recommendations
    // interfere.
    Dialog d = Dialog::make(DialogId::RecommendedCharts, "Insert Chart", Json::object());
    d.tab = "All Charts";
    // The index counts through the flat list of types and subtypes: 6 is the plain line chart and
    // 7 the line with markers.
    set_chart_choice(d, 7);
    EXPECT_EQ(d.shown_values(), (Json{{"type", "line"}, {"subtype", "markers"}}));
    set_chart_choice(d, 6);
    EXPECT_EQ(d.shown_values(), (Json{{"type", "line"}, {"subtype", ""}}));
    d.tab = "Recommended Charts";
    // An entry that is not an object stays in the list as an empty choice, so each choice keeps
    // the index of its payload entry.
    d.payload = Json::array({Json(3), Json{{"type", "pie"}}});
    EXPECT_EQ(chart_choices(d), (std::vector<ChartChoiceEntry>{{"", "", ""}, {"pie", "", ""}}));
    d.payload = Json::array();
    // With no entries even index 0 is outside, so the type, the subtype and the selected index 6
    // all stay from the choice made before.
    set_chart_choice(d, 0);
    EXPECT_EQ(d.shown_values(), (Json{{"type", "line"}, {"subtype", ""}}))
        << "an empty list keeps the last choice";
    EXPECT_EQ(d.selected, 6u);
}

TEST_F(ChartDialogs, OkInsertsTheChosenChartAndSelectsIt) {
    f.app.open_dialog(DialogId::RecommendedCharts, Json{{"tab", "All Charts"}});
    // Entry 9 is the plain pie.
    set_chart_choice(*f.app.dialog, 9);
    f.frames(2);
    enter();
    EXPECT_FALSE(f.app.dialog);
    ASSERT_EQ(charts().size(), 1u);
    EXPECT_EQ(charts()[0].kind, model::ChartKind::Pie);
    EXPECT_EQ(f.app.selected_object, std::optional<std::uint32_t>(charts()[0].id));
}

// What OK sends, byte for byte: as opened, after the person's choice, and
// after an agent's value of either kind, which goes as it came.
TEST_F(ChartDialogs, OkSendsTheChoiceAsItWasMadeOrSet) {
    // edit changes the open dialog, seen is what it then shows, and sent is what the journal
    // records for the command.
    struct Case {
        const char* what;
        std::function<void(Dialog&)> edit;
        const char* sent;
        const char* seen;
    };
    // Keys are dumped in alphabetical order, so "subtype" comes first however the fields were set.
    // A number as type goes out as 5, unconverted; a choice made afterwards replaces both fields,
    // which is why the last case sends a plain pie.
    const std::vector<Case> cases = {
        {"opened", [](Dialog&) {}, R"({"subtype":"","type":"column"})",
         R"({"subtype":"","type":"column"})"},
        {"chosen", [](Dialog& d) { set_chart_choice(d, 4); },
         R"({"subtype":"stacked","type":"bar"})", R"({"subtype":"stacked","type":"bar"})"},
        {"set", [](Dialog& d) { d.set_field("type", "pie"); }, R"({"subtype":"","type":"pie"})",
         R"({"subtype":"","type":"pie"})"},
        {"wrong kind",
         [](Dialog& d) {
             d.set_field("type", 5);
             d.set_field("subtype", Json::array({"x"}));
         },
         R"({"subtype":["x"],"type":5})", R"({"subtype":["x"],"type":5})"},
        {"wrong kind, then chosen",
         [](Dialog& d) {
             d.set_field("type", 5);
             set_chart_choice(d, 9);
         },
         R"({"subtype":"","type":"pie"})", R"({"subtype":"","type":"pie"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.app.open_dialog(DialogId::RecommendedCharts, Json{{"tab", "All Charts"}});
        ASSERT_TRUE(f.app.dialog);
        c.edit(*f.app.dialog);
        // Drawn before the check, so the test also shows that drawing the dialog does not rewrite
        // values it cannot match to a choice.
        f.frames(2);
        EXPECT_EQ(f.app.dialog->shown_values().dump(), c.seen);
        enter();
        const auto& entries = f.app.engine->journal.entries;
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().id, "insert.chart");
        EXPECT_EQ(entries.back().params.get().dump(), c.sent);
        // Starts the next case without a dialog, whether or not OK closed this one.
        f.app.dialog.reset();
    }
}

TEST_F(ChartDialogs, ThePreviewIsPreparedOncePerSelectionAndChoice) {
    f.app.open_dialog(DialogId::RecommendedCharts, Json{{"tab", "All Charts"}});
    f.frames(30);
    // The count so far is the baseline. It need not be exactly 1, but 30 more frames must not
    // raise it.
    const std::uint64_t first = preview_preparations(f.context);
    EXPECT_GE(first, 1u);
    f.frames(30);
    EXPECT_EQ(preview_preparations(f.context), first);
    set_chart_choice(*f.app.dialog, 3);
    f.frames(3);
    EXPECT_EQ(preview_preparations(f.context), first + 1);
    // A new selection counts as a change just like a new choice, and each adds one preparation
    // however many frames follow.
    f.select("A1:B4");
    f.frames(3);
    EXPECT_EQ(preview_preparations(f.context), first + 2);
}

TEST(SelectDataChanges, SendsOnlyWhatChanged) {
    // range0 and categories0 keep the values from opening; a change is a difference between a
    // field and its "0" twin. The edits below leave the twins alone.
    const Json base{{"chart", 4},
                    {"range", "Sheet1!A1:C4"},
                    {"range0", "Sheet1!A1:C4"},
                    {"categories", "A2:A4"},
                    {"categories0", "A2:A4"},
                    {"remove", Json::array()}};
    struct Case {
        const char* name;
        Json edits;
        // Empty when there is nothing to send.
        std::optional<Json> sent;
    };
    const std::vector<Case> cases = {
        {"nothing changed", Json::object(), std::nullopt},
        {"removals in the order marked", Json{{"remove", {2, 0}}},
         Json{{"chart", 4}, {"removeSeries", {2, 0}}}},
        {"a new range drops the removals and sends the categories",
         Json{{"range", "Sheet1!A1:B4"}, {"remove", {1}}},
         Json{{"chart", 4}, {"range", "Sheet1!A1:B4"}, {"categories", "A2:A4"}}},
        {"cleared categories", Json{{"categories", ""}}, Json{{"chart", 4}, {"categories", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json values = base;
        // Replaces the edited keys and keeps the others, so a new range of A1:B4 stands against a
        // range0 that is still A1:C4.
        values.update(c.edits);
        EXPECT_EQ(select_data_changes(values), c.sent);
    }
    // Items that are not text become "" and are not dropped, so the names stay in step with their
    // series.
    EXPECT_EQ(json_texts(Json::array({"Sales", 3, nullptr, "Cost"})),
              (std::vector<std::string>{"Sales", "", "", "Cost"}));
}

TEST_F(ChartDialogs, SelectDataOpensOnTheChartAndRefusesWithoutOne) {
    // No chart is selected and none is named in the params, so a message takes the place of the
    // dialog.
    f.app.open_dialog(DialogId::SelectData, Json::object());
    EXPECT_FALSE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(*f.app.message_box, (MessageBox{"Select Data", "Select a chart first."}));
    f.app.message_box.reset();
    const Json id = f.run("insert.chart", Json{{"range", "A1:C4"}, {"type", "column"}});
    ASSERT_TRUE(id.contains("chart")) << id;
    f.app.open_dialog(DialogId::SelectData, Json{{"chart", id["chart"]}});
    ASSERT_TRUE(f.app.dialog);
    const Json& v = f.app.dialog->shown_values();
    // Equal on opening, which is what lets OK without an edit count as no change.
    EXPECT_EQ(v["range"], v["range0"]);
    EXPECT_EQ(v["names"], (Json::array({"Sales", "Cost"})));
    // OK without a change sends nothing and closes.
    const std::size_t undo = (*f.app.engine->active_document())->undo.size();
    f.frames(2);
    enter();
    EXPECT_FALSE(f.app.dialog) << (f.app.message_box ? f.app.message_box->text : "");
    EXPECT_EQ((*f.app.engine->active_document())->undo.size(), undo);
    // Removing one of two series leaves one, sent on OK.
    f.app.open_dialog(DialogId::SelectData, Json{{"chart", id["chart"]}});
    // Marks the first series, Sales, by its index; it is removed when OK is pressed.
    f.app.dialog->set_field("remove", Json::array({0}));
    f.frames(2);
    enter();
    EXPECT_FALSE(f.app.dialog);
    EXPECT_EQ(charts().back().series.size(), 1u)
        << (f.app.message_box ? f.app.message_box->text : "");
}

}  // namespace
}  // namespace calvix::ui::dialogs
