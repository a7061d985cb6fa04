// Undo and redo: versions swapped with their selections, labels and step
// counts, the redo version let go of by the next edit, the watch list and
// custom views carried over, and the dependency index following the
// restored version as a rebuild would make it.
#include <random>

#include "calc/deps/dependency_index.h"
#include "calc/pass/recalc.h"
#include "core/background_release.h"
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

class UndoRedoTest : public EditTest {};

TEST_F(UndoRedoTest, UndoAndRedoSwapVersionsAndSelections) {
    set("A1", 1);
    ok("selection.set", Json{{"range", "C3"}});
    set("A1", 2);
    ok("selection.set", Json{{"range", "E5"}});
    const WorkbookPtr after_two = doc().workbook_ptr();

    EXPECT_EQ(ok("edit.undo"), (Json{{"undone", "Enter Cell"}}));
    EXPECT_EQ(shown("A1"), "1");
    EXPECT_EQ(doc().selection.active.to_a1(), "C3");
    EXPECT_EQ(ok("edit.redo"), (Json{{"redone", "Enter Cell"}}));
    EXPECT_TRUE(doc().workbook_ptr().same(after_two))
        << "redo puts back the very version undo took";
    EXPECT_EQ(doc().selection.active.to_a1(), "C3") << "the selection from before the command";
    EXPECT_EQ(doc().undo.size(), 2u);
    EXPECT_TRUE(doc().redo.empty());
}

// An edit after an undo drops the redo list, a large one on the release
// thread: either way the version it held is let go of and redo has nothing.
TEST_F(UndoRedoTest, AnEditAfterAnUndoLetsGoOfTheRedoVersion) {
    for (const std::uint32_t rows : {3u, 70'000u}) {
        model::Workbook book = wb();
        for (std::uint32_t r = 0; r < rows; ++r)
            (void)book.sheet_mut(0).set_value(r, 0, Value::number(r));
        doc().set_workbook(make_workbook_ptr(std::move(book)));
        ok("home.insertRows", Json{{"rows", "1"}});
        const WorkbookPtr inserted = doc().workbook_ptr();
        ok("edit.undo");
        ASSERT_EQ(doc().redo.size(), 1u);
        set("C1", rows);  // a new value each round: an edit that changes the cell
        EXPECT_TRUE(doc().redo.empty()) << rows;
        wait_for_background_release();
        EXPECT_EQ(inserted.use_count(), 1u) << rows << " rows: the redo version is still held";
        EXPECT_EQ(shown("A2"), "1") << rows;
    }
}

TEST_F(UndoRedoTest, StepsCountOnlyAsWholeNumbers) {
    for (int i = 1; i <= 3; ++i) set("A1", i);
    ok("edit.undo", Json{{"steps", 0}});
    EXPECT_EQ(shown("A1"), "2");
    ok("edit.undo", Json{{"steps", 1.5}});
    EXPECT_EQ(shown("A1"), "1");
    ok("edit.redo", Json{{"steps", -2}});
    EXPECT_EQ(shown("A1"), "2");
    ok("edit.undo", Json{{"steps", 3}});
    EXPECT_EQ(shown("A1"), "");
    EXPECT_NE(fails("edit.undo").find("nothing to undo"), std::string::npos);
}

TEST_F(UndoRedoTest, UndoOfACommandOnAnotherSheetBringsThatSheetBack) {
    (void)doc().workbook_mut().add_sheet("Sheet2");
    ok("selection.set", Json{{"range", "Sheet2!B2"}});
    set("B2", 5, 1);
    ok("selection.set", Json{{"range", "Sheet1!A1"}});
    EXPECT_EQ(doc().active_sheet(), 0u);
    ok("edit.undo");
    EXPECT_EQ(doc().active_sheet(), 1u);
}

// A command that changes nothing leaves no step, whatever it is, so that
// the next Ctrl+Z undoes the last real change; the redo list stays. One
// that changes anything (a value, a formula's result, a style) keeps its
// step.
TEST_F(UndoRedoTest, ACommandThatChangesNothingLeavesNoStep) {
    set("A1", 5);
    set("B1", "=A1*2");
    set("A2", 7);
    ok("edit.undo");
    ASSERT_EQ(doc().redo.size(), 1u);
    const std::size_t steps = doc().undo.size();
    struct Case {
        const char* id;
        Json params;
    };
    const Case unchanged[] = {
        {"cell.set", Json{{"cell", "A1"}, {"input", 5}}},
        {"home.insertCells", Json{{"range", "D20"}}},
        {"home.deleteCells", Json{{"range", "D20:E30"}, {"shift", "left"}}},
        {"home.insertRows", Json{{"rows", "40"}, {"count", 3}}},
        {"home.deleteColumns", Json{{"cols", "F:G"}}},
        {"edit.clearContents", Json{{"range", "H1:H9"}}},
    };
    for (const Case& c : unchanged) {
        SCOPED_TRACE(std::string(c.id) + " " + c.params.dump());
        ok(c.id, c.params);
        EXPECT_EQ(doc().undo.size(), steps);
        EXPECT_EQ(doc().redo.size(), 1u);
    }
    EXPECT_EQ(ok("edit.undo"), (Json{{"undone", "Enter Cell"}}));
    EXPECT_EQ(formula_of("B1"), "");
    ok("edit.redo");

    // Real changes: a value, and a formula's new result: the same value
    // entered again draws a new random number.
    set("A1", 6);
    EXPECT_EQ(doc().undo.size(), steps + 1);
    set("C1", "=RAND()");
    set("A1", 6);
    EXPECT_EQ(doc().undo.size(), steps + 3);
}

TEST_F(UndoRedoTest, WatchListAndCustomViewsSurviveUndoAndRedo) {
    set("A1", 1);
    ok("formulas.watchWindow", Json{{"add", "Sheet1!A1"}});
    ok("view.customViews", Json{{"save", "Start"}});
    ok("edit.undo");
    EXPECT_EQ(shown("A1"), "");
    EXPECT_EQ(ok("formulas.watchWindow").size(), 1u);
    EXPECT_TRUE(ok("view.customViews").contains("Start"));
    ok("edit.redo");
    EXPECT_EQ(shown("A1"), "1");
    EXPECT_EQ(ok("formulas.watchWindow").size(), 1u);
    EXPECT_TRUE(ok("view.customViews").contains("Start"));
}

TEST_F(UndoRedoTest, UndoNeedsNoRecalculation) {
    set("A1", 2);
    set("B1", "=A1*3");
    set("A1", 5);
    const std::uint64_t evaluated = doc().calc.evaluated;
    ok("edit.undo");
    EXPECT_EQ(shown("B1"), "6");
    EXPECT_EQ(doc().calc.evaluated, evaluated);
    set("A1", 7);
    EXPECT_EQ(shown("B1"), "21") << "the index of the restored version still knows B1 reads A1";
}

// The filing of every formula cell of the grid, in a comparable form.
std::vector<std::pair<calc::CellKey, std::vector<calc::CellKey>>> readers_of_grid(
    const calc::DependencyIndex& index, std::uint32_t rows, std::uint32_t cols) {
    std::vector<std::pair<calc::CellKey, std::vector<calc::CellKey>>> out;
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c) {
            std::vector<calc::CellKey> readers;
            index.dependents_of_cell(0, r, c, readers);
            std::sort(readers.begin(), readers.end());
            readers.erase(std::unique(readers.begin(), readers.end()), readers.end());
            out.emplace_back(calc::CellKey{0, r, c}, std::move(readers));
        }
    return out;
}

TEST_F(UndoRedoTest, DependencyIndexMatchesARebuildAfterRandomEditsUndosAndRedos) {
    std::mt19937 rng(20261218);
    constexpr std::uint32_t kRows = 8, kCols = 5;
    const auto a1 = [](std::uint32_t r, std::uint32_t c) { return CellRef{r, c}.to_a1(); };
    for (int step = 0; step < 300; ++step) {
        const int what = static_cast<int>(rng() % 10);
        if (what < 5 || doc().undo.empty()) {
            const std::uint32_t r = rng() % kRows, c = rng() % kCols;
            const int kind = static_cast<int>(rng() % 4);
            const std::string input = kind == 0   ? std::to_string(rng() % 100)
                                      : kind == 1 ? "=" + a1(rng() % kRows, rng() % kCols) + "+1"
                                      : kind == 2
                                          ? "=SUM(" + a1(0, c) + ":" + a1(kRows - 1, c) + ")"
                                          : "";
            auto r1 = run("cell.set", Json{{"cell", a1(r, c)}, {"input", input}});
            (void)r1;  // a formula reading itself is allowed to make a cycle
        } else if (what < 8) {
            ok("edit.undo", Json{{"steps", 1 + rng() % 2}});
        } else if (!doc().redo.empty()) {
            ok("edit.redo");
        }
        calc::DependencyIndex rebuilt;
        std::vector<calc::CellKey> circular;
        calc::rebuild_dependencies(rebuilt, circular, wb());
        ASSERT_EQ(doc().calc.deps.formula_cells(), rebuilt.formula_cells()) << "step " << step;
        ASSERT_EQ(readers_of_grid(doc().calc.deps, kRows, kCols),
                  readers_of_grid(rebuilt, kRows, kCols))
            << "step " << step;
    }
}

}  // namespace
}  // namespace calvix::engine::test
