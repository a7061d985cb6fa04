// The workbook queries: they change nothing, "sheet.read" bounds and clips
// what it reads, "cell.get" describes a cell from its stored, spilled and
// inherited parts, and the statistics and history queries report the
// document's state.
#include <gtest/gtest.h>

#include "core/cell_text_limit.h"
#include "engine/command_kit/run_command.h"
#include "engine/limits.h"
#include "engine/tests/engine_fixture.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"

namespace calvix::engine {
namespace {

using namespace test;

// Builds small workbooks directly in the model, opens them in an engine and checks what the query
// commands reply. The model takes zero-based rows and columns, the commands take A1 names, so
// put(sheet, 8, 3, ...) is read back as D9. run() is for queries that must succeed: it records a
// failure and returns the text "failed" so that the test can go on. Tests of refusals call
// run_command directly and look at the error.
Json run(Engine& engine, std::string_view id, Json params = Json::object()) {
    auto result = run_command(engine, id, std::move(params));
    EXPECT_TRUE(result) << id << ": " << result.error().text();
    return result ? *result : Json("failed");
}

void put(model::Sheet& sheet, std::uint32_t row, std::uint32_t col, Value value) {
    // A fatal check needs a function returning void, and it leaves this helper alone: the test
    // that called it goes on.
    ASSERT_TRUE(sheet.set_value(row, col, std::move(value)));
}

void put_formula(model::Sheet& sheet, std::uint32_t row, std::uint32_t col, std::string_view text,
                 bool dynamic = false) {
    // The text is given without its equals sign. The cell is stored without a result, and the
    // tests see one through commands run after the workbook is opened.
    model::Formula formula = model::Formula::from_text(text);
    formula.set_dynamic(dynamic);
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(std::move(formula));
    ASSERT_TRUE(sheet.set_cell(row, col, std::move(cell)));
}

// Sheet1: B2 = 1.5 shown as "0.00", C2 = 1/0, B3 = "x", D9 = TRUE, a
// SEQUENCE(3) spilling from F1; rows 1..9 and columns B..F are used.
model::Workbook sample_book() {
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    put(sheet, 1, 1, Value::number(1.5));
    // Derives a style from style 0 with another number format and returns its index, which the
    // cell then refers to.
    const std::uint32_t two_places = book.styles.write().with_num_fmt_text(0, "0.00");
    EXPECT_TRUE(sheet.set_cell_style(1, 1, two_places));
    put_formula(sheet, 1, 2, "1/0");
    put(sheet, 2, 1, Value::text_from_str("x"));
    put(sheet, 8, 3, Value::boolean(true));
    // Marked dynamic so that it spills: F1 holds the formula, F2 and F3 just show its values.
    put_formula(sheet, 0, 5, "SEQUENCE(3)", true);
    return book;
}

TEST(QueriesTest, QueriesChangeNothing) {
    Engine engine;
    open(engine, sample_book());
    Document& doc = active(engine);
    // Gives the undo list an entry, so that a query which emptied or changed the list would be
    // noticed.
    push_undo_entry(doc.undo, "Earlier", doc.workbook_ptr(), doc.workbook(), doc.selection);
    doc.selection = Selection{{RangeRef{{0, 0}, {3, 3}}}, CellRef{1, 1}, CellRef{0, 0}};
    // Held beside the live document and compared by identity, so even a rewrite of the workbook
    // with equal content would fail the test.
    const WorkbookPtr version = doc.workbook_ptr();
    const WorkbookPtr saved = doc.saved_workbook;
    const Selection selection = doc.selection;
    const UndoList undo = doc.undo, redo = doc.redo;
    const std::size_t journal = engine.journal.entries.size();
    for (const char* id : {"document.inspect", "sheet.read", "cell.get", "selection.stats",
                           "history.list", "app.commands"}) {
        SCOPED_TRACE(id);
        // The two flags belong to sheet.read, yet every query here gets them and must succeed: an
        // argument a query has no use for is no error.
        run(engine, id, Json{{"formatted", true}, {"formulas", true}});
        EXPECT_TRUE(doc.workbook_ptr().same(version));
        EXPECT_TRUE(doc.saved_workbook.same(saved));
        EXPECT_EQ(doc.selection, selection);
        EXPECT_TRUE(doc.undo.same(undo));
        EXPECT_TRUE(doc.redo.same(redo));
        EXPECT_EQ(engine.journal.entries.size(), journal);
    }
}

TEST(QueriesTest, SheetReadClipsAndBoundsWhatItReads) {
    Engine engine;
    model::Workbook two;
    (void)two.add_sheet("Empty");
    // Values in A1 and D9 make the used range A1:D9, nine rows by four columns, while the second
    // sheet has none.
    put(two.sheet_mut(0), 0, 0, Value::number(7));
    put(two.sheet_mut(0), 8, 3, Value::number(9));
    open(engine, std::move(two));

    const std::string refused =
        "invalid parameters for `sheet.read`: range larger than 1,000,000 cells; read it in parts";
    struct Case {
        Json params;
        std::string range;  // "" for a null range
        std::size_t rows, cols;
    };
    // Whole columns and rows are clipped to the used range, so A:A ends at row 9 and 2:3 at column
    // D. Of several ranges the first is read, swapped corners are put in order, and a range that
    // is not text means the whole used range. A range with both corners given is not clipped:
    // A1:J100000 is 10 * 100,000 cells, exactly the limit.
    const Case cases[] = {
        {Json{{"sheet", "Empty"}}, "", 0, 0},
        {Json{{"range", "A:A"}}, "A1:A9", 9, 1},
        {Json{{"range", "2:3"}}, "A2:D3", 2, 4},
        {Json{{"range", "A1:B3,D4"}}, "A1:B3", 3, 2},
        {Json{{"range", "Sheet1!C2:B1"}}, "B1:C2", 2, 2},
        {Json{{"range", 5}}, "A1:D9", 9, 4},
        // Exactly a million cells are read.
        {Json{{"range", "A1:J100000"}}, "A1:J100000", 100000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.dump());
        const Json got = run(engine, "sheet.read", c.params);
        // The reply for an empty sheet has no "sheet" key and no first row, so the checks below
        // cannot be made on it.
        if (c.range.empty()) {
            EXPECT_EQ(got, (Json{{"range", nullptr}, {"values", Json::array()}}));
            continue;
        }
        EXPECT_EQ(got["range"], c.range);
        EXPECT_EQ(got["sheet"], "Sheet1");
        ASSERT_EQ(got["values"].size(), c.rows);
        EXPECT_EQ(got["values"][0].size(), c.cols);
    }
    // The column is clipped to D1:D9, so row 9 is at index 8.
    EXPECT_EQ(run(engine, "sheet.read", Json{{"range", "D:D"}})["values"][8][0], 9.0);

    // An empty sheet has no used range to clip to, so A:A stays at 1,048,576 cells and goes over
    // the limit. The second range is one cell over it.
    for (const Json& params :
         {Json{{"range", "A:A"}, {"sheet", "Empty"}}, Json{{"range", "A1:A1000001"}}}) {
        const auto result = run_command(engine, "sheet.read", params);
        ASSERT_FALSE(result) << params.dump();
        EXPECT_EQ(result.error().text(), refused);
    }
    EXPECT_EQ(run_command(engine, "sheet.read", Json{{"range", "A1:ZZ"}}).error().kind(),
              CommandError::Kind::InvalidParams);
    EXPECT_EQ(run_command(engine, "sheet.read", Json{{"sheet", "Nope"}}).error().kind(),
              CommandError::Kind::InvalidParams);
}

TEST(QueriesTest, SheetReadWholeColumnBesideTheUsedRangeReadsItsFirstCell) {
    Engine engine;
    model::Workbook book;
    put(book.sheet_mut(0), 1, 1, Value::number(1));
    put(book.sheet_mut(0), 8, 3, Value::number(2));
    open(engine, std::move(book));
    // The used range is B2:D9, which column A does not touch. The reply is then the single cell A1
    // with a null value, not an empty list and not the full column.
    EXPECT_EQ(run(engine, "sheet.read", Json{{"range", "A:A"}}),
              (Json{{"range", "A1"}, {"sheet", "Sheet1"}, {"values", {{nullptr}}}}));
}

TEST(QueriesTest, SheetReadValuesFormulasAndShownTexts) {
    Engine engine;
    open(engine, sample_book());
    // Takes its parameters by value, so each call adds the range to its own copy. It returns the
    // one row read: a number, a failing formula and an empty cell.
    const auto row = [&](Json params) {
        params["range"] = "B2:D2";
        return run(engine, "sheet.read", params)["values"][0];
    };
    // An error comes as an object, which keeps it apart from a cell holding the same characters as
    // text. An empty cell is null.
    EXPECT_EQ(row(Json::object()), Json::parse(R"([1.5, {"error": "#DIV/0!"}, null])"));
    // Shown texts are all strings: the number follows its format, the error is plain text and the
    // empty cell is "".
    EXPECT_EQ(row(Json{{"formatted", true}}), Json::parse(R"(["1.50", "#DIV/0!", ""])"));
    // A formula replaces the value just where a cell has one, so the constant 1.5 stays a number.
    EXPECT_EQ(row(Json{{"formulas", true}}), Json::parse(R"([1.5, "=1/0", null])"));
    // The flags count when they are the boolean true. "yes" and 1 are ignored, and the plain
    // values come back.
    EXPECT_EQ(row(Json{{"formulas", "yes"}, {"formatted", 1}}),
              Json::parse(R"([1.5, {"error": "#DIV/0!"}, null])"));
    // Spilled values read where they are shown.
    EXPECT_EQ(run(engine, "sheet.read", Json{{"range", "D9"}})["values"], Json::parse("[[true]]"));
    // F2 and F3 store nothing themselves; their values come from the formula in F1.
    EXPECT_EQ(run(engine, "sheet.read", Json{{"range", "F1:F3"}})["values"],
              Json::parse("[[1], [2], [3]]"));
}

// A thousand two-byte characters past the longest text a cell shows whole.
std::string long_accents() {
    std::string accents;
    // The accented letter takes two bytes in UTF-8, so a limit counted in bytes would cut at a
    // different place from one counted in characters.
    for (std::size_t i = 0; i < kMaxCellTextChars + 1000; ++i) accents += "\u00e9";
    return accents;
}

// Texts of any length can be put in by command; the reply holds each to the
// longest a file gives a cell, cut at a character, and all of them to one
// size, and it counts the texts it cut.
TEST(QueriesTest, SheetReadCutsLongTextsAndCountsThem) {
    const std::string accents = long_accents();
    const std::string longest(kMaxCellTextChars, 'x');
    model::Workbook book;
    // A1 is exactly as long as allowed and must come back whole, B1 is over the limit and C1 is
    // far below it. So one cell out of three is cut.
    put(book.sheet_mut(0), 0, 0, Value::text_from_str(longest));
    put(book.sheet_mut(0), 0, 1, Value::text_from_str(accents));
    put(book.sheet_mut(0), 0, 2, Value::text_from_str("short"));
    Engine engine;
    open(engine, std::move(book));
    for (const Json& params :
         {Json{{"range", "A1:C1"}}, Json{{"range", "A1:C1"}, {"formatted", true}},
          Json{{"range", "A1:C1"}, {"formulas", true}}}) {
        SCOPED_TRACE(params.dump());
        const Json got = run(engine, "sheet.read", params);
        ASSERT_EQ(got["values"][0].size(), 3u);
        EXPECT_EQ(got["values"][0][0], longest);
        // The limit is in characters but substr counts bytes, hence the factor of two.
        EXPECT_EQ(got["values"][0][1], accents.substr(0, 2 * kMaxCellTextChars));
        EXPECT_EQ(got["values"][0][2], "short");
        EXPECT_EQ(got["textsTruncated"], (Json{{"cells", 1}, {"first", "B1"}}));
    }
    // A text right at the limit was not cut, so the note is left out altogether rather than given
    // with a count of zero.
    EXPECT_FALSE(run(engine, "sheet.read", Json{{"range", "A1"}}).contains("textsTruncated"));
}

// cell.get holds its texts as sheet.read does: the input, the shown text
// and the value of a long text each cut at a character, with the same note.
TEST(QueriesTest, CellGetCutsLongTextsAndSaysSo) {
    const std::string accents = long_accents();
    const std::string kept = accents.substr(0, 2 * kMaxCellTextChars);
    model::Workbook book;
    put(book.sheet_mut(0), 1, 1, Value::text_from_str(accents));
    put(book.sheet_mut(0), 0, 0, Value::text_from_str("short"));
    Engine engine;
    open(engine, std::move(book));
    const Json got = run(engine, "cell.get", Json{{"cell", "B2"}});
    EXPECT_EQ(got["input"], kept);
    EXPECT_EQ(got["text"], kept);
    EXPECT_EQ(got["value"], kept);
    EXPECT_EQ(got["type"], "text");
    // Three fields of the reply were cut, yet the count is 1, because it counts cells and not
    // texts.
    EXPECT_EQ(got["textsTruncated"], (Json{{"cells", 1}, {"first", "B2"}}));
    const Json short_one = run(engine, "cell.get", Json{{"cell", "A1"}});
    EXPECT_EQ(short_one["value"], "short");
    EXPECT_FALSE(short_one.contains("textsTruncated"));
}

TEST(QueriesTest, SheetReadHoldsAllItsTextsToOneSize) {
    constexpr std::uint32_t kRows = 300;
    // How many texts of full length fit into the total. The letters are plain ASCII, so characters
    // and bytes are the same number here.
    const std::size_t whole = kMaxSheetReadTextBytes / kMaxCellTextChars;
    // Without more rows than fit, nothing would be cut and the checks below would have nothing to
    // test.
    ASSERT_LT(whole, kRows);
    model::Workbook book;
    const Value text = Value::text_from_str(std::string(kMaxCellTextChars, 'y'));
    for (std::uint32_t row = 0; row < kRows; ++row) put(book.sheet_mut(0), row, 0, text);
    Engine engine;
    open(engine, std::move(book));
    const Json got = run(engine, "sheet.read");
    ASSERT_EQ(got["values"].size(), kRows);
    std::size_t bytes = 0;
    for (std::size_t row = 0; row < kRows; ++row) {
        // Throws if the value is not a string, so a cell with no room left must still give a text,
        // even an empty one.
        const std::size_t size = got["values"][row][0].get_ref<const std::string&>().size();
        // Room is given out from the top: rows before `whole` are complete, and from there on each
        // text is cut.
        EXPECT_EQ(size == kMaxCellTextChars, row < whole) << row;
        bytes += size;
    }
    // The texts fill the total exactly, so whatever is left after the last whole text goes to the
    // cells that follow.
    EXPECT_EQ(bytes, kMaxSheetReadTextBytes);
    // Row numbers start at 1, so the first cut text is in row whole + 1. If 100 texts fitted, 200
    // cells would be cut and the first would be A101.
    EXPECT_EQ(got["textsTruncated"],
              (Json{{"cells", kRows - whole}, {"first", "A" + std::to_string(whole + 1)}}));
}

TEST(QueriesTest, CellGetDescribesStoredSpilledAndEmptyCells) {
    model::Workbook book = sample_book();
    model::Sheet& sheet = book.sheet_mut(0);
    const std::uint32_t bold_row = book.styles.write().with_num_fmt_text(0, "0%");
    // Index 19 is row 20. The style carries the "0%" format that Z20, a cell with no style of its
    // own, must take over below.
    sheet.rows.write()[19].style = bold_row;
    model::Comment note;
    note.author = "Ann";
    note.text = model::SharedText("check");
    sheet.comments.write()[CellRef{1, 1}] = note;
    sheet.hyperlinks.write()[CellRef{1, 1}] = model::Hyperlink{"https://example.com", "tip", true};
    // Written straight into the model, the merge leaves the covered cells alone: B3 keeps its "x",
    // which the end of the test reads.
    sheet.merges.write().push_back(RangeRef{{1, 1}, {2, 2}});
    Engine engine;
    open(engine, std::move(book));

    const Json b2 = run(engine, "cell.get", Json{{"cell", "B2"}});
    EXPECT_EQ(b2["cell"], "B2");
    EXPECT_EQ(b2["value"], 1.5);
    EXPECT_EQ(b2["text"], "1.50");
    // The input is what would be typed to enter the value, without the number format that turns it
    // into "1.50" as text.
    EXPECT_EQ(b2["input"], "1.5");
    EXPECT_EQ(b2["type"], "number");
    EXPECT_EQ(b2["merge"], "B2:C3");
    EXPECT_EQ(b2["comment"]["author"], "Ann");
    EXPECT_EQ(b2["comment"]["text"], "check");
    EXPECT_EQ(b2["hyperlink"],
              (Json{{"external", true}, {"target", "https://example.com"}, {"tooltip", "tip"}}));
    EXPECT_EQ(b2["style"]["num_fmt"], "0.00");

    // Never written, in no spill range: the row's style.
    const Json empty = run(engine, "cell.get", Json{{"cell", "Sheet1!Z20"}});
    EXPECT_EQ(empty["type"], "empty");
    EXPECT_EQ(empty["value"], nullptr);
    EXPECT_EQ(empty["formula"], nullptr);
    EXPECT_EQ(empty["input"], "");
    EXPECT_EQ(empty["comment"], nullptr);
    EXPECT_EQ(empty["picture"], nullptr);
    EXPECT_EQ(empty["style"]["num_fmt"], "0%");

    // The anchor of a spill names the range it fills, and a cell inside names the anchor instead.
    // Each has null for the other key.
    const Json anchor = run(engine, "cell.get", Json{{"cell", "F1"}});
    EXPECT_EQ(anchor["spill"], "F1:F3");
    EXPECT_EQ(anchor["spilledFrom"], nullptr);
    EXPECT_EQ(anchor["formula"], "=SEQUENCE(3)");
    const Json inside = run(engine, "cell.get", Json{{"cell", "F3"}});
    EXPECT_EQ(inside["spill"], nullptr);
    EXPECT_EQ(inside["spilledFrom"], "F1");
    EXPECT_EQ(inside["value"], 3.0);
    // The cell shows 3 but has no entry of its own, so there is nothing to edit.
    EXPECT_EQ(inside["input"], "");

    // Without "cell": the active cell.
    active(engine).selection = Selection::at(CellRef{2, 1});
    EXPECT_EQ(run(engine, "cell.get")["value"], "x");
    // The valid start "B2" does not help: the whole text must be a cell name.
    EXPECT_EQ(run_command(engine, "cell.get", Json{{"cell", "B2x"}}).error().kind(),
              CommandError::Kind::InvalidParams);
}

TEST(QueriesTest, SelectionStatisticsOfTheActiveSheet) {
    Engine engine;
    open(engine, sample_book());
    Document& doc = active(engine);
    doc.selection = Selection{{RangeRef{{2, 1}, {2, 1}}}, CellRef{2, 1}, CellRef{2, 1}};
    // A text cell counts as filled but not as numeric. With no numbers the average is null, while
    // sum, min and max are 0.
    EXPECT_EQ(run(engine, "selection.stats"),
              Json::parse(R"({"average": null, "count": 1, "max": 0, "min": 0, "numeric": 0,
                              "sum": 0})"));
    // Whole columns B and F, with B given twice: each cell once.
    doc.selection = Selection{{RangeRef{{0, 1}, {kLastRow, 1}}, RangeRef{{0, 5}, {kLastRow, 5}},
                               RangeRef{{1, 1}, {1, 1}}},
                              CellRef{0, 1},
                              CellRef{0, 1}};
    // Column B has 1.5 and "x", column F has 1, 2 and 3. That is five filled cells with four
    // numbers, a sum of 7.5 and an average of 7.5 / 4 = 1.875. Counting B2 a second time for the
    // third range would give 6 and 9.
    EXPECT_EQ(run(engine, "selection.stats"),
              Json::parse(R"({"average": 1.875, "count": 5, "max": 3, "min": 1, "numeric": 4,
                              "sum": 7.5})"));
}

TEST(QueriesTest, HistoryListsEveryLabelAndTheOpenGroup) {
    Engine engine;
    open(engine, model::Workbook());
    EXPECT_EQ(run(engine, "history.list"),
              (Json{{"grouping", false}, {"redo", Json::array()}, {"undo", Json::array()}}));
    Document& doc = active(engine);
    // Thirty entries are more than document.inspect lists, which lets the checks below tell the
    // two replies apart.
    for (int i = 1; i <= 30; ++i)
        push_undo_entry(doc.undo, "Edit " + std::to_string(i), doc.workbook_ptr(), doc.workbook(),
                        doc.selection);
    push_undo_entry(doc.redo, "Later", doc.workbook_ptr(), doc.workbook(), doc.selection);
    ASSERT_TRUE(engine.begin_undo_group("Macro"));

    const Json history = run(engine, "history.list");
    EXPECT_TRUE(history["grouping"].get<bool>());
    ASSERT_EQ(history["undo"].size(), 30u);
    // The newest entry comes first, though it was pushed last.
    EXPECT_EQ(history["undo"][0], "Edit 30");
    EXPECT_EQ(history["redo"], Json::array({"Later"}));

    const Json inspected = run(engine, "document.inspect");
    // document.inspect stops at the 20 newest labels, Edit 30 down to Edit 11, while history.list
    // gives all 30.
    ASSERT_EQ(inspected["undo"].size(), 20u);
    EXPECT_EQ(inspected["undo"][0], "Edit 30");
    EXPECT_EQ(inspected["undo"][19], "Edit 11");

    // Another document has no open group.
    open(engine, model::Workbook(), "Book2");
    // Opening Book2 makes it the active document. The group begun earlier belongs to the first
    // one, so the reply is false although that group was not ended.
    EXPECT_FALSE(run(engine, "history.list")["grouping"].get<bool>());
}

TEST(QueriesTest, WithoutAWorkbookOnlyTheListingRuns) {
    // A new engine has no document. The error must carry the id of the command asked for, and
    // app.commands must work all the same.
    Engine engine;
    for (const char* id :
         {"document.inspect", "sheet.read", "cell.get", "selection.stats", "history.list"}) {
        const auto result = run_command(engine, id, Json::object());
        ASSERT_FALSE(result) << id;
        EXPECT_EQ(result.error(), CommandError::not_available(id, "no workbook open"));
    }
    EXPECT_TRUE(run_command(engine, "app.commands", Json::object()));
}

}  // namespace
}  // namespace calvix::engine
