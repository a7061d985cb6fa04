// AutoSum: the run a single cell's total sums (upwards with single blanks
// bridged, else leftwards), the edit request when nothing is entered, and the
// totals of a block with their room checks.
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

// Checks which cells an automatic total picks, by entering values, selecting a range, running
// "formulas.autoSum" and reading back the formulas, the reply and the undo list. The helper `at`
// does the select-and-run pair, and `requested` tells what the interface was last asked to do. The
// table of single-cell cases builds a new Fresh for each row, because values left by one case
// would lengthen or redirect the run found in the next. The block tests work in one workbook from
// start to end, so their later steps see the totals written by earlier ones.
class AutoSumTest : public EditTest {
  protected:
    void numbers(std::initializer_list<const char*> cells) {
        for (const char* at : cells) set(at, 1);
    }
    Json at(const char* cell, Json params = Json::object()) {
        // The selection has to be set first: callers pass no range, so the command takes its
        // target from here.
        ok("selection.set", {{"range", cell}});
        return ok("formulas.autoSum", std::move(params));
    }
    std::string requested() {
        // Calling back() on an empty list is undefined, so the empty case gets its own marker,
        // which also reads well in a failed comparison.
        if (engine.ui_requests.empty()) return "(none)";
        const UiRequest& request = engine.ui_requests.back();
        const char* kind = request.kind == UiRequest::Kind::BeginEdit ? "beginEdit" : "other";
        return std::string(kind) + " " + request.text.value_or("");
    }
};

// A fresh blank workbook for each case of a table.
struct Fresh : AutoSumTest {
    // gtest's TestBody is pure virtual; overriding it lets a Fresh be made as a plain local
    // variable. Such an object gets no SetUp call, so its workbook has to come from construction
    // alone. The using lines below make the protected helpers public for the free TEST bodies.
    void TestBody() override {}
    using AutoSumTest::at;
    using AutoSumTest::doc;
    using AutoSumTest::engine;
    using AutoSumTest::formula_of;
    using AutoSumTest::numbers;
    using AutoSumTest::requested;
    using AutoSumTest::set;
};

TEST(AutoSum, SingleCellFindsItsRun) {
    struct Case {
        std::vector<const char*> numbers;
        const char* cell;
        const char* formula;  // "" when nothing is found
    };
    // For B8 in the first row the run goes up B7, B6, B5, steps over the blank B4 and goes on to
    // B1. In the third row the blank B5 lies directly above the target B6, and there it is not
    // bridged, so nothing is found.
    const Case cases[] = {
        {{"B1", "B2", "B3", "B5", "B6", "B7"}, "B8", "SUM(B1:B7)"},  // one blank bridged
        {{"B1", "B2", "B5", "B6", "B7"}, "B8", "SUM(B5:B7)"},        // two blanks end it
        {{"B2", "B3", "B4"}, "B6", ""},
        {{"B5", "C5", "D5", "E4"}, "E5", "SUM(E4)"},  // upwards wins
        {{"A3", "B3", "D3"}, "E3", "SUM(D3)"},        // leftwards: contiguous only
        {{"A1", "B1", "C1"}, "D1", "SUM(A1:C1)"},
        {{"A5"}, "A1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Fresh t;
        for (const char* n : c.numbers) t.set(n, 1);
        const Json r = t.at(c.cell);
        if (*c.formula) {
            EXPECT_EQ(t.formula_of(c.cell), c.formula);
            // The reply carries the leading "=", while the stored formula text does not.
            EXPECT_EQ(r["formula"], std::string("=") + c.formula);
        } else {
            EXPECT_EQ(r, Json());
            EXPECT_EQ(t.requested(), "beginEdit =SUM()");
            EXPECT_EQ(t.formula_of(c.cell), "");
        }
    }
}

TEST_F(AutoSumTest, EnterFalseOnlyAsksForTheEdit) {
    numbers({"C1", "C2"});
    const std::size_t undo = doc().undo.size();
    EXPECT_EQ(at("C3", {{"enter", false}, {"function", "average"}}),
              (Json{{"formula", "=AVERAGE(C1:C2)"}}));
    EXPECT_EQ(requested(), "beginEdit =AVERAGE(C1:C2)");
    EXPECT_EQ(cell("C3"), nullptr);
    EXPECT_EQ(doc().undo.size(), undo);
    // The same cell without `enter` false does write: SUM of two ones shows 2 and adds the one
    // undo step.
    at("C3");
    EXPECT_EQ(shown("C3"), "2");
    EXPECT_EQ(doc().undo.size(), undo + 1);
}

TEST_F(AutoSumTest, ABlockGetsBottomRightAndCornerTotalsInOneStep) {
    for (const char* n : {"A1", "A2", "A3", "B1", "B2", "B3"}) set(n, 2);
    set("E9", 0);  // the used area reaches past the block
    const std::size_t undo = doc().undo.size();
    EXPECT_EQ(at("A1:C4"), Json());
    EXPECT_EQ(doc().undo.size(), undo + 1) << "one commit";
    // Row 4 and column C are the blank edge of A1:C4, so they receive the totals. The corner sums
    // the six values themselves, 6 x 2 = 12, and not the totals beside it.
    const std::pair<const char*, const char*> expected[] = {
        {"A4", "SUM(A1:A3)"}, {"B4", "SUM(B1:B3)"}, {"C1", "SUM(A1:B1)"},
        {"C2", "SUM(A2:B2)"}, {"C3", "SUM(A3:B3)"}, {"C4", "SUM(A1:B3)"}};
    for (const auto& [where, formula] : expected) EXPECT_EQ(formula_of(where), formula) << where;
    EXPECT_EQ(shown("C4"), "12");
    EXPECT_EQ(doc().selection.ranges.back().to_a1(), "A1:C4") << "the selection stays";
}

TEST_F(AutoSumTest, FullBlocksTotalBelowOrRightAndCheckRoom) {
    for (const char* n : {"A1", "A2", "B1", "B2"}) set(n, 1);
    // This block has no blank edge, so its totals go into the row below it.
    at("A1:B2");
    EXPECT_EQ(formula_of("A3"), "SUM(A1:A2)");
    EXPECT_EQ(formula_of("B3"), "SUM(B1:B2)");
    // A single full row is totalled to its right instead, in C1.
    at("A1:B1");
    EXPECT_EQ(formula_of("C1"), "SUM(A1:B1)");
    set("A1048575", 1);
    set("A1048576", 1);
    // Row 1048576 is the last of the grid, so a full column block ending there has no row left for
    // a total.
    EXPECT_EQ(fails("formulas.autoSum", {{"range", "A1048575:A1048576"}}),
              "There's no room below the selection for the totals.");
    set("XFD5", 1);
    set("XFC5", 1);
    EXPECT_EQ(fails("formulas.autoSum", {{"range", "XFC5:XFD5"}}),
              "There's no room to the right of the selection for the total.");
}

TEST(AutoSum, ABlockOnAnEmptySheetWritesNothing) {
    Fresh t;
    EXPECT_EQ(t.at("A1:C4"), Json());
    EXPECT_TRUE(t.doc().undo.empty());
    EXPECT_TRUE(t.doc().workbook().sheet(0).cells().empty());
}

}  // namespace
}  // namespace calvix::engine::test
