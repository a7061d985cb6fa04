// Outline levels and subtotals: collapsed marks following the summary lines,
// the outline commands' targets and parameters, and subtotals built from
// other commands (stand-ins here) as one undo step.
#include <gtest/gtest.h>

#include "core/limits.h"
#include "engine/command_families/data/grouping/outline_marks.h"
#include "engine/command_families/data/grouping/outline_params.h"
#include "engine/command_families/data/grouping/subtotal.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/helpers/outline_groups.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace {

using namespace test;

// The defaults describe a visible line without a mark, so each map below spells out only the flags
// its case turns on. Level 0 means the line belongs to no group.
model::LineInfo line(std::uint8_t level, bool hidden = false, bool collapsed = false) {
    model::LineInfo info;
    info.outline = level;
    info.hidden = hidden;
    info.collapsed = collapsed;
    return info;
}

// Gathers marks in the map's own order. The cases compare the whole list, so a stale mark left on
// the old line fails as surely as a missing new one.
std::vector<std::uint32_t> collapsed_lines(const model::LineMap& map) {
    std::vector<std::uint32_t> out;
    for (const auto& [l, info] : map)
        if (info.collapsed) out.push_back(l);
    return out;
}

TEST(CollapsedMarks, FollowTheSummaryLine) {
    // A folded group on rows 3 to 5 (0-based 2 to 4), its mark on row 6.
    model::LineMap map{
        {2, line(1, true)}, {3, line(1, true)}, {4, line(1, true)}, {5, line(0, false, true)}};
    // With true the mark goes to the line before the group, with false to the line after it. The
    // group spans 2 to 4, so the mark moves from 5 to 1 here and back to 5 in the next call.
    move_collapsed_marks(map, true, 100);
    EXPECT_EQ(collapsed_lines(map), (std::vector<std::uint32_t>{1}));
    move_collapsed_marks(map, false, 100);
    EXPECT_EQ(collapsed_lines(map), (std::vector<std::uint32_t>{5}));

    // A group starting on the first row gets no mark above it.
    model::LineMap top{{0, line(1, true)}, {1, line(1, true)}, {2, line(0, false, true)}};
    move_collapsed_marks(top, true, 100);
    EXPECT_TRUE(collapsed_lines(top).empty());
}

TEST(CollapsedMarks, TheHiddenThenTheLowerGroupWinsASharedLine) {
    // Rows 1 to 4 at level 1, rows 3 to 4 at level 2, both ending above the
    // marked row 5: the level-2 group is all hidden, the level-1 one is not.
    model::LineMap map{{1, line(1)},
                       {2, line(1)},
                       {3, line(2, true)},
                       {4, line(2, true)},
                       {5, line(0, false, true)}};
    move_collapsed_marks(map, true, 100);
    EXPECT_EQ(collapsed_lines(map), (std::vector<std::uint32_t>{2}));

    model::LineMap equal{{1, line(1, true)},
                         {2, line(1, true)},
                         {3, line(2, true)},
                         {4, line(2, true)},
                         {5, line(0, false, true)}};
    // Now both groups are fully hidden and being hidden no longer decides. The lower level wins:
    // the level-1 group starts on 1, so its mark lands on 0.
    move_collapsed_marks(equal, true, 100);
    EXPECT_EQ(collapsed_lines(equal), (std::vector<std::uint32_t>{0}));
}

// Opens a workbook with a second sheet, "Other", at index 1, while sheet 0 stays active. The tests
// need both, since the selection can stand in for missing lines on the active sheet alone.
class OutlineParams : public ::testing::Test {
  protected:
    void SetUp() override {
        model::Workbook book;
        (void)book.add_sheet("Other");
        open(engine, std::move(book));
    }
    // The parsed range is used without a check, so the text must be a valid range. It becomes the
    // only selected range, with both cells of the selection at its top-left corner.
    void select(std::string_view a1) {
        const RangeRef r = *parse_range_ref(a1);
        active(engine).selection = Selection{{r}, r.start, r.start};
    }
    Engine engine;
};

// An explicit `rows` or `cols` decides the target before the selection is looked at. Without them,
// `by` picks the direction, and without `by` the shape of the selection does.
TEST_F(OutlineParams, TargetsFromTextsOrTheSelection) {
    struct Case {
        const char* selection;
        Json params;
        OutlineTarget expected;
    };
    // The expected values are first line, last line and whether they are rows, counted from 0:
    // "2:5" gives 1 to 4. `rows` wins when `cols` is given too. A plain block such as B2:C4 falls
    // back to rows, 1 to 3, and whole columns C:D give columns 2 to 3. Asking for rows on C:D
    // covers the full height, 0 to 1048575.
    const Case cases[] = {
        {"A1", {{"rows", "5"}}, {4, 4, true}},
        {"A1", {{"rows", "2:5"}, {"cols", "B:C"}}, {1, 4, true}},
        {"A1", {{"cols", "B:C"}}, {1, 2, false}},
        {"B2:C4", {{"by", "columns"}}, {1, 2, false}},
        {"B2:C4", {{"by", "cols"}}, {1, 2, false}},
        {"B2:C4", Json::object(), {1, 3, true}},
        {"C:D", Json::object(), {2, 3, false}},
        {"C:D", {{"by", "rows"}}, {0, 1048575, true}},
        {"3:4", Json::object(), {2, 3, true}},
    };
    for (const Case& c : cases) {
        // The selection is set anew for every case, also where `rows` or `cols` should override
        // it; A1 would give row 0, so a target wrongly read from it would show.
        select(c.selection);
        auto t = outline_target(engine, c.params);
        ASSERT_TRUE(t) << c.params.dump();
        EXPECT_EQ(*t, c.expected) << c.selection << " " << c.params.dump();
    }
    // An engine with nothing open has no selection to read, so the empty call fails. Explicit
    // lines need no workbook, and the same engine accepts `rows`.
    Engine none;
    EXPECT_EQ(outline_target(none, Json::object()).error(), CommandError::no_workbook());
    EXPECT_TRUE(outline_target(none, {{"rows", "2"}}));
}

TEST_F(OutlineParams, GroupDetailLevelsAndSettings) {
    // The selection lies on the active sheet, so its line numbers mean nothing on "Other", and the
    // call is refused rather than applied to the wrong lines. The error carries the command id
    // passed in, here "data.ungroup".
    auto other = group_lines_args(engine, {{"sheet", "Other"}}, "data.ungroup");
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error(), CommandError::invalid(
                                 "data.ungroup",
                                 "missing `rows` or `cols`: the selection is on the active sheet"));
    // With the lines given, another sheet is fine: the name "Other" resolves to index 1 and rows
    // 2:3 become 1 to 2.
    auto given = group_lines_args(engine, {{"sheet", "Other"}, {"rows", "2:3"}}, "data.group");
    ASSERT_TRUE(given);
    EXPECT_EQ(given->sheet, 1u);
    EXPECT_EQ(given->target, (OutlineTarget{1, 2, true}));

    // Levels above 7 are cut to 7, while a negative one counts as not given instead of being
    // raised to the lowest level.
    EXPECT_EQ(detail_args(engine, {{"level", 9}})->level, 7);
    EXPECT_EQ(detail_args(engine, {{"level", 2}})->level, 2);
    EXPECT_EQ(detail_args(engine, {{"level", -1}})->level, std::nullopt);
    // A number box's 2.0 is level 2; a fraction is no level.
    EXPECT_EQ(detail_args(engine, {{"level", 2.0}})->level, 2);
    EXPECT_EQ(detail_args(engine, {{"level", 2.5}})->level, std::nullopt);

    // Levels to show run from 1 to 8, one more than the detail levels: 1 shows the summaries
    // alone, so showing seven nested levels takes an 8. Zero is raised to 1 and 12 is cut to 8.
    EXPECT_EQ(show_levels_args({{"rows", 0}})->rows, 1);
    EXPECT_EQ(show_levels_args({{"rows", 12}})->rows, 8);
    EXPECT_EQ(show_levels_args({{"cols", 3}})->cols, 3);
    const CommandError missing = CommandError::invalid(
        "data.showLevels",
        "give `rows` or `cols`: the outline level to show (1 = top-level summaries only)");
    // Text and negative numbers count as absent, so with no other usable parameter the call ends
    // in the "missing" error. Note the edge at zero: 0 is clamped to 1 above, but -2 is refused.
    EXPECT_EQ(show_levels_args({{"rows", "2"}}).error(), missing);
    EXPECT_EQ(show_levels_args({{"rows", -2}}).error(), missing);

    // Only a real boolean counts. The 1 is neither read as true nor refused; it leaves
    // `summary_right` unset, while the valid `summaryBelow` beside it is still taken.
    auto settings = outline_settings_args(engine, {{"summaryBelow", false}, {"summaryRight", 1}});
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->summary_below, false);
    EXPECT_EQ(settings->summary_right, std::nullopt);
}

// A registry of stand-ins for the commands subtotals run: each logs its call
// and makes a small edit of its own through commit.
class Subtotals : public ::testing::Test {
  protected:
    // Builds a registry in which only "data.subtotal" runs the code under test. The other five are
    // the commands it calls by id, and each logs before it edits, so a call that then fails is
    // still in the log.
    void SetUp() override {
        std::vector<CommandDef> defs;
        // The lambda holds `this` and reads `registry_` when the command runs, not when it is
        // defined. That is why it can refer to a registry that is only filled at the end of this
        // method.
        defs.push_back(def(
            "data.subtotal",
            [this](Engine& e, const Json& p) { return run_subtotal(e, p, registry_); }, true, true,
            "Subtotal"));
        defs.push_back(def("home.insertRows", [this](Engine& e, const Json& p) -> CommandResult {
            log.emplace_back("home.insertRows", p);
            const auto rows = parse_range_arg(p.at("rows").get<std::string>());
            return commit(e, [&](Transaction& tx) -> CommandResult {
                tx.structural = true;
                // The rows from the first one move down by one.
                model::Sheet& s = **tx.sheet_mut(0);
                // The cells are taken out of the sheet before any is put back, so a moved cell
                // cannot overwrite one still waiting to move. Cells on the last row have nowhere
                // to go and are dropped. The shift is one row whatever the size of `rows`.
                for (auto& [at, cell] :
                     s.take_range(RangeRef{{rows->start.row, 0}, {kLastRow, kLastCol}}))
                    if (at.row < kLastRow) (void)s.set_cell(at.row + 1, at.col, std::move(cell));
                return Json();
            });
        }));
        // A leading "=" makes a formula and everything else becomes text, numbers included. That
        // is enough here, since subtotals write only labels and formulas.
        defs.push_back(def("cell.set", [this](Engine& e, const Json& p) -> CommandResult {
            log.emplace_back("cell.set", p);
            const CellRef at = *parse_cell_ref(p.at("cell").get<std::string>());
            const std::string input = p.at("input").get<std::string>();
            return commit(e, [&](Transaction& tx) -> CommandResult {
                model::Cell cell;
                if (input.starts_with("="))
                    cell.formula = model::FormulaPtr::make(model::Formula::from_text(input));
                else
                    cell.value = Value::text_from_str(input);
                (void)(*tx.sheet_mut(0))->set_cell(at.row, at.col, std::move(cell));
                tx.record(0, at.row, at.col);
                return Json();
            });
        }));
        // The refusal comes after the log entry but before the commit, so a refused call is
        // visible in the log and leaves the workbook alone. The successful call commits an empty
        // edit; the font is checked in the test with the real commands.
        defs.push_back(def("home.bold", [this](Engine& e, const Json& p) -> CommandResult {
            log.emplace_back("home.bold", p);
            if (fail_bold) return std::unexpected(CommandError::message("bold refused"));
            return commit(e, [&](Transaction&) -> CommandResult { return Json(); });
        }));
        defs.push_back(def("data.group", [this](Engine& e, const Json& p) -> CommandResult {
            log.emplace_back("data.group", p);
            const auto rows = parse_range_arg(p.at("rows").get<std::string>());
            return commit(e, [&](Transaction& tx) -> CommandResult {
                auto& map = (*tx.sheet_mut(0))->rows.write();
                // Adds one to the level instead of setting it, so grouping lines that are already
                // grouped nests them one deeper.
                for (std::uint32_t r = rows->start.row; r <= rows->end.row; ++r) ++map[r].outline;
                tx.structural = true;
                return Json();
            });
        }));
        defs.push_back(
            def("data.outlineSettings", [this](Engine& e, const Json& p) -> CommandResult {
                log.emplace_back("data.outlineSettings", p);
                return commit(e, [&](Transaction& tx) -> CommandResult {
                    (*tx.sheet_mut(0))->summary_below = p.at("summaryBelow").get<bool>();
                    return Json();
                });
            }));
        // Comes last because `defs` is moved away here; a command added afterwards would not be in
        // the registry.
        registry_ = registry(std::move(defs));
    }

    // Column A holds the keys from row 2 on (header "Region"), column C
    // numbers.
    void sheet_with(const std::vector<Value>& keys, bool summary_below = true) {
        // Starts each time from a new workbook, so one test can call this repeatedly. Keys and
        // numbers go in side by side: key i sits in row i + 2 with the number i + 1 in column C.
        // Column B stays empty, and the runs without `columns` total C alone.
        model::Workbook book;
        model::Sheet& s = book.sheet_mut(0);
        (void)s.set_value(0, 0, Value::text_from_str("Region"));
        (void)s.set_value(0, 2, Value::text_from_str("Sales"));
        for (std::uint32_t i = 0; i < keys.size(); ++i) {
            (void)s.set_value(i + 1, 0, keys[i]);
            (void)s.set_value(i + 1, 2, Value::number(i + 1));
        }
        s.summary_below = summary_below;
        open(engine, std::move(book));
    }

    CommandResult subtotal(Json params) {
        return run_command(engine, "data.subtotal", std::move(params), registry_);
    }

    // A number or blank cell also reads as "", so a failed comparison does not tell a missing
    // label from one of the wrong type.
    std::string text_at(std::uint32_t row, std::uint32_t col) {
        const Value v = active(engine).workbook().sheet(0).value_at(row, col);
        return v.is_text() ? std::string(v.as_text()) : "";
    }

    // The log as "id param=value …" lines without the sheet (always 0).
    std::vector<std::string> calls() const {
        // Text values are printed bare and others as JSON. A formula therefore shows two equals
        // signs, as in "input==SUBTOTAL(9,C2:C3)": one is the separator, the other belongs to the
        // formula.
        std::vector<std::string> out;
        for (const auto& [id, p] : log) {
            EXPECT_EQ(p.at("sheet"), 0) << id;
            std::string line = id;
            for (const auto& [key, value] : p.items())
                if (key != "sheet")
                    line += " " + key + "=" +
                            (value.is_string() ? value.get<std::string>() : value.dump());
            out.push_back(line);
        }
        return out;
    }

    Engine engine;
    // Serves twice: run_command finds "data.subtotal" in it, and run_subtotal looks up the steps
    // it runs in the same registry.
    CommandRegistry registry_;
    // Command ids with their parameters in call order. It belongs to the fixture, so a test that
    // runs several cases has to clear it between them.
    std::vector<std::pair<std::string, Json>> log;
    bool fail_bold = false;
};

Value text(const char* t) {
    return Value::text_from_str(t);
}

// The groups are East on rows 2 to 3 and West on rows 4 to 6. Working from the bottom keeps the
// row numbers of the groups above valid, because an insert only moves what lies below it.
TEST_F(Subtotals, WorkGroupsBottomUpThenTheGrandTotalAsOneUndoStep) {
    sheet_with({text("East"), text("East"), text("West"), text("West"), text("West")});
    Document& doc = active(engine);
    const WorkbookPtr start = doc.workbook_ptr();
    auto r = subtotal({{"range", "A1:C6"}, {"groupBy", "A"}});
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(*r, (Json{{"groups", 2}}));
    // West is finished first, with its total on row 7. The insert for East at row 4 then pushes
    // that total to row 8, so the grand total goes on row 9: six original rows, two subtotal rows
    // and one more. The grand total is neither made bold nor grouped.
    const std::vector<std::string> expected = {
        "home.insertRows rows=7:7",
        "cell.set cell=A7 input=West Total",
        "cell.set cell=C7 input==SUBTOTAL(9,C4:C6)",
        "home.bold on=true range=A7:C7",
        "data.group rows=4:6",
        "home.insertRows rows=4:4",
        "cell.set cell=A4 input=East Total",
        "cell.set cell=C4 input==SUBTOTAL(9,C2:C3)",
        "home.bold on=true range=A4:C4",
        "data.group rows=2:3",
        "home.insertRows rows=9:9",
        "cell.set cell=A9 input=Grand Total",
        "cell.set cell=C9 input==SUBTOTAL(9,C2:C8)",
    };
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(text_at(3, 0), "East Total");
    EXPECT_EQ(text_at(7, 0), "West Total");
    EXPECT_EQ(text_at(8, 0), "Grand Total");

    // One entry for all the steps; taking it back restores the start.
    ASSERT_EQ(doc.undo.size(), 1u);
    // The label is that of the outer command. Steps committing on their own would leave an entry
    // each.
    EXPECT_EQ(doc.undo[0].label, "Subtotal");
    EXPECT_TRUE(doc.undo[0].workbook.same(start));
}

TEST_F(Subtotals, KeysFunctionsAndColumns) {
    struct Case {
        const char* what;
        std::vector<Value> keys;
        Json params;
        std::vector<std::string> first_group_calls;  // the calls of the last group worked
    };
    // Each case lists the calls that open the run, those for the bottom group. `groupBy` and
    // `columns` take a letter or a 0-based number, so {"Z", 1} totals Z and then B, in the order
    // given. Without `groupBy` the keys come from column A. The function name sets both the label
    // and the first SUBTOTAL argument: sum is 9 with "Total", count is 3, max is 4 and average is
    // 1. A group of one row is written as a single cell, C3 and not C3:C3.
    const Case cases[] = {
        {"numbers 1 and 1.0 are one key",
         {Value::number(1), Value::number(1.0)},
         {{"range", "A1:C3"}, {"groupBy", 0}, {"function", "Sum"}},
         {"home.insertRows rows=4:4", "cell.set cell=A4 input=1 Total",
          "cell.set cell=C4 input==SUBTOTAL(9,C2:C3)"}},
        {"letter case makes a key of its own",
         {text("abc"), text("ABC")},
         {{"range", "A1:C3"}, {"function", "count"}},
         {"home.insertRows rows=4:4", "cell.set cell=A4 input=ABC Count",
          "cell.set cell=C4 input==SUBTOTAL(3,C3)"}},
        {"a column outside the range",
         {text("x")},
         {{"range", "A1:C2"}, {"columns", {"Z", 1}}, {"function", "max"}},
         {"home.insertRows rows=3:3", "cell.set cell=A3 input=x Max",
          "cell.set cell=Z3 input==SUBTOTAL(4,Z2)", "cell.set cell=B3 input==SUBTOTAL(4,B2)"}},
        {"an empty list totals nothing",
         {text("x")},
         {{"range", "A1:C2"}, {"columns", Json::array()}},
         {"home.insertRows rows=3:3", "cell.set cell=A3 input=x Total",
          "home.bold on=true range=A3:C3"}},
        {"without a header the first row is data",
         {text("x")},
         {{"range", "A2:C2"}, {"header", false}, {"function", "average"}},
         {"home.insertRows rows=3:3", "cell.set cell=A3 input=x Average",
          "cell.set cell=C3 input==SUBTOTAL(1,C2)"}},
    };
    for (const Case& c : cases) {
        // Without this the calls of the previous case would come first and be compared instead.
        log.clear();
        sheet_with(c.keys);
        ASSERT_TRUE(subtotal(c.params)) << c.what;
        const std::vector<std::string> got = calls();
        // Guards the next statement: with fewer calls than expected, the end iterator built there
        // would lie past the end of `got`. Only the opening calls are compared, so a case need not
        // repeat the bold, group and grand total steps.
        ASSERT_GE(got.size(), c.first_group_calls.size()) << c.what;
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + c.first_group_calls.size()),
                  c.first_group_calls)
            << c.what;
    }
}

TEST_F(Subtotals, PutSummariesBelowFirst) {
    sheet_with({text("a")}, false);
    ASSERT_TRUE(subtotal({{"range", "A1:C2"}}));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(calls().front(), "data.outlineSettings summaryBelow=true");
    EXPECT_TRUE(active(engine).workbook().sheet(0).summary_below);
}

TEST_F(Subtotals, StopAtTheFirstFailingStep) {
    sheet_with({text("a"), text("b")});
    // "b" on row 3 is worked first. Its insert and its label and formula succeed, then bold on
    // A4:C4 is refused, so neither its grouping nor anything for "a" is run.
    fail_bold = true;
    auto r = subtotal({{"range", "A1:C3"}});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), CommandError::message("bold refused"));
    EXPECT_EQ(calls().back(), "home.bold on=true range=A4:C4");
    // The steps before the failure stay done.
    EXPECT_EQ(text_at(3, 0), "b Total");
}

TEST_F(Subtotals, AHeaderWithoutDataRowsRunsNothing) {
    // No keys means only the header texts are written. With no data row there is no group, and the
    // grand total is left out too.
    sheet_with({});
    auto r = subtotal({{"range", "A1:C1"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (Json{{"groups", 0}}));
    EXPECT_TRUE(log.empty());
}

// Through the program's own commands: rows really move, the totals calculate,
// the subtotal rows are bold and grouped, and one undo takes it all back.
TEST(SubtotalCommand, BuildsTotalsThroughTheRealCommands) {
    Engine engine;
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    (void)s.set_value(0, 0, Value::text_from_str("Region"));
    (void)s.set_value(0, 1, Value::text_from_str("Sales"));
    const char* regions[] = {"East", "East", "West", "West", "West"};
    // The sales are 10 to 50, so East adds up to 30, West to 120 and both to 150.
    for (std::uint32_t i = 0; i < 5; ++i) {
        (void)s.set_value(i + 1, 0, Value::text_from_str(regions[i]));
        (void)s.set_value(i + 1, 1, Value::number(10.0 * (i + 1)));
    }
    open(engine, std::move(book));
    const WorkbookPtr start = active(engine).workbook_ptr();
    // No range: the current region around the active cell A1.
    auto r = run_command(engine, "data.subtotal", Json{{"groupBy", "A"}});
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(*r, (Json{{"groups", 2}}));

    const model::Workbook& wb = active(engine).workbook();
    const model::Sheet& sheet = wb.sheet(0);
    EXPECT_EQ(sheet.value_at(3, 0).to_text(), "East Total");
    EXPECT_DOUBLE_EQ(number_at(engine, 3, 1), 30.0);
    EXPECT_EQ(sheet.value_at(7, 0).to_text(), "West Total");
    // The formula was written for rows 4 to 6, and the insert for East then moved West to rows 5
    // to 7. A formula that had not followed would skip the East subtotal on row 4 and give 30 + 40
    // = 70.
    EXPECT_DOUBLE_EQ(number_at(engine, 7, 1), 120.0);
    EXPECT_EQ(sheet.value_at(8, 0).to_text(), "Grand Total");
    // SUBTOTAL skips the subtotal rows inside its range.
    EXPECT_DOUBLE_EQ(number_at(engine, 8, 1), 150.0);
    EXPECT_TRUE(wb.styles->get(sheet.style_at(3, 1)).font.bold);
    EXPECT_FALSE(wb.styles->get(sheet.style_at(8, 1)).font.bold);
    const std::vector<OutlineGroup> groups = outline_groups(*sheet.rows, false);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(std::pair(groups[0].first, groups[0].last), std::pair(1u, 2u));
    EXPECT_EQ(std::pair(groups[1].first, groups[1].last), std::pair(4u, 6u));

    // The references `wb` and `sheet` are not used after this point; the check asks the document
    // for its workbook again, because undo brings back the one held in `start`.
    ASSERT_TRUE(run_command(engine, "edit.undo", Json::object()));
    EXPECT_TRUE(active(engine).workbook_ptr().same(start));
}

}  // namespace
}  // namespace calvix::engine
