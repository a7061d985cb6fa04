// The dialogs' list lines and field values, and the macro editor's lists and
// column guesses, on small workbooks built here.
#include "ui/dialogs/lists/dialog_lists.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/protection/sheet_protection.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/macro_editor/lists/macro_lists.h"

namespace calvix::ui {
namespace {

using Json = nlohmann::json;
using model::ColType;

// Builds small workbooks in memory and checks the rows, labels and guessed column types that the
// dialog and macro list functions make from them. A test that needs cells makes its own Book,
// writes to sheet 0 through put or put_formula, then hands the workbook or its sheet to the
// function it checks, so no state passes between tests. Writing a cell again replaces it, and
// several tests rely on this to compare before and after. Rows and columns count from 0. The JSON
// tests need no workbook and run through tables of cases.
struct Book {
    model::Workbook wb;
    model::Sheet& sheet() { return wb.sheet_mut(0); }
    void put(std::uint32_t r, std::uint32_t c, Value v, std::uint32_t style = 0) {
        ASSERT_TRUE(sheet().set_cell(r, c, model::Cell{std::move(v), {}, style}));
    }
    void put_formula(std::uint32_t r, std::uint32_t c, std::string_view text, Value v,
                     std::uint32_t style = 0) {
        ASSERT_TRUE(sheet().set_cell(
            r, c,
            model::Cell{std::move(v), model::FormulaPtr::make(model::Formula::from_text(text)),
                        style}));
    }
};

TEST(DialogLists, EditRangeLines) {
    const Json base{{"title", "Budget"}, {"range", "A1:C9"}};
    // Copies base before merging, so each case starts from the same title and range.
    const auto with = [&](Json extra) {
        Json j = base;
        j.update(extra);
        return j;
    };
    struct Case {
        Json range;
        std::string line;
    };
    // The password note needs a JSON true: the string "true" adds nothing, and unlocked shows only
    // beside a password. A title that is not a string, or a value that is not an object, leaves
    // the parts empty but keeps the ": " between them.
    const Case cases[] = {
        {with({{"password", true}, {"unlocked", false}}), "Budget: A1:C9 (password)"},
        {with({{"password", true}, {"unlocked", true}}), "Budget: A1:C9 (password, unlocked)"},
        {with({{"password", false}, {"unlocked", true}}), "Budget: A1:C9"},
        {with({{"password", "true"}}), "Budget: A1:C9"},
        {Json{{"range", "B2"}}, ": B2"},
        {Json{{"title", 5}, {"range", "B2"}}, ": B2"},
        {Json::array(), ": "},
    };
    for (const Case& c : cases) EXPECT_EQ(edit_range_line(c.range), c.line) << c.range.dump();
}

TEST(DialogLists, ChartChoicesAndConstraintLines) {
    const Json charts = Json::array({Json{{"type", "bar"}, {"subtype", "clustered"}}, 7});
    // The 7 is not an object, yet it still yields an empty choice, so positions in the result
    // match those in the JSON array.
    EXPECT_EQ(chart_choices_from_json(charts),
              (std::vector<ChartChoice>{{"bar", "clustered", ""}, {"", "", ""}}));
    EXPECT_TRUE(chart_choices_from_json(Json{{"type", "bar"}}).empty());

    struct Case {
        Json item;
        std::string text;
    };
    // A string comes out without quotes, everything else as compact JSON. Keys appear sorted
    // because nlohmann's default object is an ordered map, hence a before z.
    const Case cases[] = {
        {"B5 <= 10", "B5 <= 10"},
        {3, "3"},
        {nullptr, "null"},
        {Json{{"z", 1}, {"a", Json{{"y", true}, {"b", "x"}}}}, R"({"a":{"b":"x","y":true},"z":1})"},
    };
    for (const Case& c : cases) EXPECT_EQ(json_item_text(c.item), c.text);
}

TEST(DialogLists, LowerFirst) {
    struct Case {
        Json value;
        std::string lowered;
    };
    // The first character is a whole code point, not a byte: Ü takes two bytes in UTF-8. A value
    // that is not a string gives an empty text.
    const Case cases[] = {
        {"TextLength", "textLength"},
        {"Between", "between"},
        {"Über", "über"},
        {"already", "already"},
        {"", ""},
        {5, ""},
        {"İx", "i\u0307x"},  // a mapping longer than the character
    };
    for (const Case& c : cases) EXPECT_EQ(lower_first(c.value), c.lowered) << c.value.dump();
}

TEST(DialogLists, SortColumnsCutTheHeaderTo24CharactersAndShowFormulasOnlyWhenShown) {
    Book b;
    b.put(0, 0, Value::text_from_str("abcdefghijklmnopqrstuvwxyz0123"));  // 30 characters
    // Tells characters from bytes: a cut at 24 bytes would leave 12 of these letters, where the
    // label must keep 24.
    b.put(0, 2, Value::text_from_str("ééééééééééééééééééééééééééé"));     // 27, two bytes each
    b.put_formula(0, 3, "=1+2", Value::number(3));
    EXPECT_EQ(
        sort_column(b.wb, b.wb.sheet(0), 0, 0),
        (SortColumn{"A", "A: abcdefghijklmnopqrstuvwx", "A: abcdefghijklmnopqrstuvwxyz0123"}));
    EXPECT_EQ(sort_column(b.wb, b.wb.sheet(0), 0, 1), (SortColumn{"B", "B", "B"}));
    EXPECT_EQ(sort_column(b.wb, b.wb.sheet(0), 0, 2).label,
              "C: " + std::string(std::string_view("éééééééééééééééééééééééé")));
    EXPECT_EQ(sort_column(b.wb, b.wb.sheet(0), 0, 3).label, "D: 3");
    // The box's text keeps a long header whole up to its bound, "…" after.
    const std::string long_header(kSortHeaderShown + 1, 'h');
    b.put(0, 4, Value::text_from_str(long_header));
    EXPECT_EQ(sort_column(b.wb, b.wb.sheet(0), 0, 4).whole,
              "E: " + long_header.substr(0, kSortHeaderShown) + "\u2026");
    b.sheet().show_formulas = true;
    EXPECT_EQ(sort_column(b.wb, b.wb.sheet(0), 0, 3).label, "D: =1+2");
    model::Style hidden;
    hidden.protection.hidden = true;
    const std::uint32_t s = b.wb.styles.write().intern(hidden);
    // The same formula again, now with the hidden style. With the sheet protected as well, the
    // label goes back to the value 3 although show_formulas is still on.
    b.put_formula(0, 3, "=1+2", Value::number(3), s);
    b.sheet().protection.set(model::SheetProtection{});
    EXPECT_EQ(sort_column(b.wb, b.wb.sheet(0), 0, 3).label, "D: 3");
}

TEST(DialogLists, CommentRowsInSheetOrder) {
    Book b;
    EXPECT_TRUE(comment_rows(b.wb.sheet(0)).empty());
    model::Comment note;
    note.author = "Ann";
    note.text = model::SharedText("Check");
    model::Comment thread = note;
    thread.threaded = true;
    thread.replies.emplace_back("Bo", model::SharedText("Done"));
    auto& comments = b.sheet().comments.write();
    // Entered in the reverse of the expected order. B5 is row 4, column 1 and AB1 is row 0, column
    // 27, so AB1 comes first only if rows are compared before columns.
    comments[CellRef{4, 1}] = thread;
    comments[CellRef{0, 27}] = note;
    const std::vector<CommentRow> rows = comment_rows(b.wb.sheet(0));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cell, "AB1");
    EXPECT_EQ(rows[1].cell, "B5");
    EXPECT_TRUE(rows[1].threaded);
    EXPECT_EQ(rows[1].replies, (std::vector<std::pair<std::string, std::string>>{{"Bo", "Done"}}));
}

model::Step command(std::string id) {
    return model::Step(model::StepKind::Command{std::move(id), {}});
}

TEST(MacroLists, RowsWithAndWithoutStepCounts) {
    Book b;
    model::Macro report;
    report.name = "Report";
    report.description = "Monthly";
    report.shortcut = "Ctrl+Shift+R";
    model::StepKind::Repeat repeat;
    repeat.body = {command("home.bold"), command("home.italic")};
    report.steps = {command("a"), model::Step(std::move(repeat)), command("b")};
    model::Macro bare;
    bare.name = "Bare";
    b.wb.macros.write() = {report, bare};
    const std::vector<MacroRow> rows = macro_rows_with_steps(b.wb);
    ASSERT_EQ(rows.size(), 2u);
    // The repeat counts itself and its body: a, the repeat, its two commands and b make 1 + 1 + 2
    // + 1 = 5.
    EXPECT_EQ(rows[0].steps, 5u);
    EXPECT_EQ(rows[0].shortcut, std::optional<std::string>("Ctrl+Shift+R"));
    EXPECT_FALSE(rows[1].shortcut);
    // The plain variant leaves the count at 0 even for a macro that has steps.
    EXPECT_EQ(macro_rows(b.wb)[0].steps, 0u);
}

TEST(MacroLists, ColumnTypesFromASheetRange) {
    Book b;
    // A: 1 2 3; B: 1 and "x"; C: an error only; D: TRUE FALSE; E: a date.
    for (std::uint32_t r = 1; r <= 3; ++r) b.put(r, 0, Value::number(r));
    b.put(1, 1, Value::number(1));
    b.put(2, 1, Value::text_from_str("x"));
    b.put(1, 2, Value::error(ErrorKind::Div0));
    b.put(1, 3, Value::boolean(true));
    b.put(2, 3, Value::boolean(false));
    // A date is a number with a date format, so column E is still expected to be Number.
    b.put(1, 4, Value::number(45000), b.wb.styles.write().with_num_fmt_text(0, "yyyy-mm-dd"));
    const RangeRef range{{1, 0}, {3, 4}};
    // The last argument is a sheet row, not an offset into the range. E's single value is in row
    // 1; starting one row later would miss it and give Any. Mixed values, as in B, and an error
    // alone, as in C, also give Any.
    EXPECT_EQ(column_types(b.wb.sheet(0), range, 1),
              (std::vector<ColType>{ColType::Number, ColType::Any, ColType::Any, ColType::Bool,
                                    ColType::Number}));
    // Past the row limit nothing is looked at.
    EXPECT_EQ(column_types(b.wb.sheet(0), range, 9).front(), ColType::Any);
}

TEST(MacroLists, AGuessReads2000RowsAnd16Columns) {
    Book b;
    for (std::uint32_t r = 0; r < 5000; ++r) b.put(r, 0, Value::number(r));
    // Rows 0 to 1999 are the 2000 that count. Reading this one too would mix text with numbers and
    // turn the guess into Any.
    b.put(2000, 0, Value::text_from_str("late"));  // the 2,001st row of the range
    const RangeRef tall{{0, 0}, {4999, 0}};
    EXPECT_EQ(column_types(b.wb.sheet(0), tall, 0), std::vector<ColType>{ColType::Number});
    // Columns 0 to 19 are 20, cut to 16. The empty ones still get an entry.
    const RangeRef wide{{0, 0}, {1, 19}};
    EXPECT_EQ(column_types(b.wb.sheet(0), wide, 0).size(), 16u);
    EXPECT_EQ(first_row_kinds(b.wb.sheet(0), wide).size(), 16u);
}

TEST(MacroLists, AHeaderRowIsTakenOnlyOverANumberOrTruthRow) {
    Book b;
    b.put(0, 0, Value::text_from_str("Name"));
    b.put(0, 1, Value::text_from_str("Amount"));
    b.put(1, 0, Value::text_from_str("Ann"));
    b.put(1, 1, Value::number(5));
    InferredColumns guess = infer_columns(b.wb.sheet(0), RangeRef{{0, 0}, {1, 1}});
    EXPECT_TRUE(guess.header);
    // The types come from the rows under the header. Counting "Amount" together with 5 would have
    // made the second column Any.
    EXPECT_EQ(guess.types, (std::vector<ColType>{ColType::Text, ColType::Number}));
    b.put(1, 1, Value::text_from_str("five"));
    guess = infer_columns(b.wb.sheet(0), RangeRef{{0, 0}, {1, 1}});
    // With text in both rows nothing sets the first apart, so it is treated as data.
    EXPECT_FALSE(guess.header);
    EXPECT_EQ(guess.types, (std::vector<ColType>{ColType::Text, ColType::Text}));
}

TEST(MacroLists, ExampleRowTokensAndBounds) {
    Book b;
    b.put(2, 1, Value::number(2.5));
    b.put_formula(2, 2, "=B3*2", Value::number(5));
    // The column bounds are inclusive, and the formula cell gives its stored value 5 rather than
    // its text. Bounds in reverse order, as in the next call, give an empty list.
    EXPECT_EQ(example_row_texts(b.wb, b.wb.sheet(0), 2, 1, 2),
              (std::vector<std::string>{"2.5", "5"}));
    EXPECT_TRUE(example_row_texts(b.wb, b.wb.sheet(0), 2, 3, 2).empty());
    EXPECT_EQ(column_tokens("Sales", 1, 3),
              (std::vector<std::string>{"Sales.col(1)", "Sales.col(2)", "Sales.col(3)"}));
    EXPECT_EQ(row_bound_text(0), "any");
    EXPECT_EQ(row_bound_text(10), "10");
    EXPECT_EQ(row_bound_text(3.0), "3");
    EXPECT_EQ(row_bound_text(2.5), "2.5");
}

}  // namespace
}  // namespace calvix::ui
