// "document.inspect" and the summaries it is built from: sheets with their
// tables and charts, defined names, and the watch-list entries.
#include <gtest/gtest.h>

#include "engine/command_families/query/sheet_summary.h"
#include "engine/command_kit/run_command.h"
#include "engine/limits.h"
#include "engine/tests/engine_fixture.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/objects/table.h"
#include "model/rules/data_validation.h"

namespace calvix::engine {
namespace {

using namespace test;

// Checks the JSON summaries against model objects built by hand, then the command that joins them
// into one object. The SheetSummaryTest cases call the summary functions directly, with no engine;
// the DocumentInspectTest cases open a workbook in an Engine and go through run_command. Where the
// complete set of keys matters, the result is compared with a parsed JSON text, so a key added to
// such a summary fails its test until the text is updated too. The helper here wraps a kind in a
// Trendline so that the chart test can list its lines inline.
model::Trendline trendline(model::TrendlineKind kind) {
    model::Trendline line;
    line.kind = kind;
    return line;
}

TEST(SheetSummaryTest, EmptyAndFilledSheets) {
    model::Workbook book;
    const model::Theme& theme = *book.theme;
    // A blank sheet still gives the full set of keys: what it lacks is null, zero or an empty
    // array, so a reader need not test whether a key exists.
    EXPECT_EQ(sheet_summary_json(book.sheet(0), theme),
              Json::parse(R"({"autofilter": null, "cells": 0, "charts": [], "comments": 0,
                  "conditionalFormats": 0, "freeze": null, "images": 0, "merges": [],
                  "name": "Sheet1", "protected": false, "shapes": 0, "tabColor": null,
                  "tables": [], "usedRange": null, "validations": 0, "visibility": "Visible",
                  "zoom": 100})"));

    model::Sheet& sheet = book.sheet_mut(0);
    // Row 4, column 2, counted from zero, is C5, the used range expected below. The cell gets a
    // style and no value.
    ASSERT_TRUE(sheet.set_cell_style(4, 2, book.styles.write().with_num_fmt_text(0, "0%")));
    sheet.freeze = std::pair{1u, 0u};
    sheet.merges.write().push_back(RangeRef{{0, 0}, {1, 1}});
    sheet.tab_color = model::Color::theme(4);
    sheet.visibility = model::SheetVisibility::VeryHidden;
    // The protection settings are optional and keep their defaults here: their presence alone
    // makes "protected" true.
    sheet.protection.write().emplace();
    const Json filled = sheet_summary_json(sheet, theme);
    EXPECT_EQ(filled["cells"], 1);  // a style-only cell counts
    EXPECT_EQ(filled["usedRange"], "C5");
    EXPECT_EQ(filled["freeze"], Json::array({1, 0}));
    EXPECT_EQ(filled["merges"], Json::array({"A1:B2"}));
    EXPECT_EQ(filled["tabColor"], "#156082");
    EXPECT_EQ(filled["visibility"], "VeryHidden");
    EXPECT_TRUE(filled["protected"].get<bool>());

    // The sheet still has a theme colour when the first row sets the automatic one, so that row
    // shows that automatic is written as null, just like a sheet without a tab colour.
    const std::pair<model::Color, Json> colors[] = {
        {model::Color::automatic(), nullptr},
        {model::Color::rgb(0x4472C4), "#4472C4"},
        {model::Color::theme(12), "#000000"},  // past the theme: black
        {model::Color::theme(0, -500), "#808080"},
    };
    for (const auto& [color, text] : colors) {
        sheet.tab_color = color;
        EXPECT_EQ(sheet_summary_json(sheet, theme)["tabColor"], text) << text;
    }
}

TEST(SheetSummaryTest, TablesChartsAndNames) {
    model::Table table;
    table.name = "Sales";
    // Rows 0 to 4 and columns 0 to 1 become "A1:B5". The corners are inclusive, and the totals row
    // counts as part of the range.
    table.range = RangeRef{{0, 0}, {4, 1}};
    table.style = "TableStyleMedium2";
    table.totals_row = true;
    table.columns.resize(2);
    table.columns[0].name = "Region";
    table.columns[1].name = "Total";
    EXPECT_EQ(table_summary_json(table),
              Json::parse(R"({"columns": ["Region", "Total"], "name": "Sales",
                  "range": "A1:B5", "style": "TableStyleMedium2", "totals": true})"));

    model::Chart chart;
    chart.id = 7;
    chart.kind = model::ChartKind::ScatterLines;
    // The anchor is row 2, column 27 from zero. Column 25 is Z and 26 is AA, so 27 is AB and the
    // cell reads "AB3".
    chart.anchor.cell = CellRef{2, 27};
    chart.series.resize(2);
    // The summary gives the series as a count and puts the trendlines of both into one flat list,
    // in series order. A kind with a parameter carries it in brackets, as in "Polynomial(3)".
    chart.series[0].trendlines = {trendline({model::TrendlineKind::Linear{}}),
                                  trendline({model::TrendlineKind::Polynomial{3}})};
    chart.series[1].trendlines = {trendline({model::TrendlineKind::MovingAverage{12}})};
    // The raw string needs the delimiter j: the text holds a bracket followed by a quote, as in
    // "Polynomial(3)", which would end a plain raw string there.
    EXPECT_EQ(chart_summary_json(chart),
              Json::parse(R"j({"at": "AB3", "id": 7, "kind": "ScatterLines", "series": 2,
                  "title": null, "trendlines": ["Linear", "Polynomial(3)", "MovingAverage(12)"]
})j"));
    chart.title = "Q1";
    EXPECT_EQ(chart_summary_json(chart)["title"], "Q1");

    model::DefinedName scoped;
    scoped.name = "Rate";
    scoped.scope = 2;
    // The formula is stored without its equals sign; the summary puts one in front for "refersTo".
    scoped.formula = "Sheet1!$A$1";
    EXPECT_EQ(name_summary_json(scoped),
              Json::parse(R"({"name": "Rate", "refersTo": "=Sheet1!$A$1", "scope": 2})"));
    scoped.scope.reset();
    EXPECT_EQ(name_summary_json(scoped)["scope"], nullptr);
}

TEST(SheetSummaryTest, WatchEntriesFallBackToTheActiveSheetAndA1) {
    model::Workbook book;
    ASSERT_TRUE(book.add_sheet("My Sheet"));
    ASSERT_TRUE(book.sheet_mut(0).set_value(1, 1, Value::number(2)));
    // A1 gets a text found nowhere else, so an entry that falls back to A1 can be told from one
    // that reads B2.
    ASSERT_TRUE(book.sheet_mut(0).set_value(0, 0, Value::text_from_str("top")));
    ASSERT_TRUE(book.sheet_mut(1).set_value(2, 2, Value::error(ErrorKind::Div0)));
    // No engine calculates here, so the formula's result is set by hand. The summary is expected
    // to read that stored value.
    model::Cell cell = formula_cell("1+1");
    cell.value = Value::number(2);
    ASSERT_TRUE(book.sheet_mut(1).set_cell(0, 0, cell));
    struct Case {
        const char* entry;
        Json value, formula;
    };
    // An unknown sheet falls back to the active sheet but keeps the cell: "Sheet9!B2" reads B2 of
    // sheet 0 and gives "2". A reference that does not parse falls back to A1, so "B2x" gives
    // "top". Sheet names match without regard to case, and "my sheet" is found without quotes. An
    // empty cell gives an empty text, not null, and a formula is reported with its equals sign.
    const Case cases[] = {
        {"B2", "2", nullptr},
        {"Sheet9!B2", "2", nullptr},
        {"'My Sheet'!C3", "#DIV/0!", nullptr},
        {"my sheet!A1", "2", "=1+1"},
        {"B2x", "top", nullptr},
        {"Sheet1!Z9", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The entry comes back in "cell" exactly as it was written, even when a fallback chose
        // another sheet or cell.
        EXPECT_EQ(watch_entry_json(c.entry, book),
                  (Json{{"cell", c.entry}, {"formula", c.formula}, {"value", c.value}}));
    }
    // The workbook has two sheets, so index 9 leaves no active sheet to fall back to. The value is
    // then null, unlike the empty text of a cell that is merely blank.
    book.active_sheet.set(9);
    EXPECT_EQ(watch_entry_json("B2", book),
              (Json{{"cell", "B2"}, {"formula", nullptr}, {"value", nullptr}}));
}

TEST(DocumentInspectTest, TheActiveDocumentInOneObject) {
    model::Workbook book;
    ASSERT_TRUE(book.add_sheet("Hidden"));
    book.sheet_mut(1).visibility = model::SheetVisibility::Hidden;
    model::DefinedName name;
    name.name = "Rate";
    name.formula = "Sheet1!$A$1";
    book.names.write().push_back(name);
    book.calc.mode = model::CalcMode::Manual;
    Engine engine;
    open(engine, std::move(book), "Budget");
    Document& doc = active(engine);
    // Two ranges are written with a comma between them, and a range of one cell shortens to that
    // cell: the result is "A1:B2,D4", with D4 also the active cell.
    doc.selection = Selection{
        {RangeRef{{0, 0}, {1, 1}}, RangeRef{{3, 3}, {3, 3}}}, CellRef{3, 3}, CellRef{3, 3}};

    // A failed command turns into a null Json here. Its "sheets" then has size 0, so the next
    // check stops the test.
    Json got = run_command(engine, "document.inspect", Json::object()).value_or(Json());
    ASSERT_EQ(got["sheets"].size(), 2u);
    EXPECT_EQ(got["sheets"][1]["visibility"], "Hidden");
    // The sheet summaries have their own tests above. Without them the rest can be compared as one
    // whole object.
    got.erase("sheets");
    EXPECT_EQ(got, Json::parse(R"({"activeCell": "D4", "activeSheet": 0, "calcMode": "Manual",
        "dirty": false, "mode": "Ready",
        "names": [{"name": "Rate", "refersTo": "=Sheet1!$A$1", "scope": null}],
        "path": null, "redo": [], "selection": "A1:B2,D4", "theme": "Ostrel",
        "title": "Budget", "trust": "local", "undo": []})"));

    ASSERT_TRUE(commit(engine, [](Transaction& tx) { return write_number(tx, 0, 0, 0, 1); }));
    // The same document is now edited, marked as read from a file and given a path. Each change
    // shows in its own key, and the title becomes the last part of the path instead of "Budget".
    doc.from_file = true;
    doc.path = "/tmp/books/q1.json";
    got = *run_command(engine, "document.inspect", Json::object());
    EXPECT_TRUE(got["dirty"].get<bool>());
    EXPECT_EQ(got["trust"], "fromFile");
    EXPECT_EQ(got["path"], "/tmp/books/q1.json");
    EXPECT_EQ(got["title"], "q1.json");
}

// A workbook of very many sheets lists the first ones and says how many
// there are in all; one at the bound lists every sheet and says nothing more.
TEST(DocumentInspectTest, VeryManySheetsAreListedInPart) {
    for (const std::size_t count : {kMaxInspectedSheets, kMaxInspectedSheets + 1}) {
        SCOPED_TRACE(count);
        model::Workbook book;
        // A new workbook already holds "Sheet1", so the added names start at "S1" and do not
        // repeat.
        while (book.sheets.size() < count)
            ASSERT_TRUE(book.add_sheet("S" + std::to_string(book.sheets.size())));
        Engine engine;
        open(engine, std::move(book));
        const Json got = *run_command(engine, "document.inspect", Json::object());
        ASSERT_EQ(got["sheets"].size(), kMaxInspectedSheets);
        EXPECT_EQ(got["sheets"][0]["name"], "Sheet1");
        if (count > kMaxInspectedSheets) {
            // The count reported is that of the whole workbook, not the number left out: one past
            // the bound gives kMaxInspectedSheets + 1.
            EXPECT_EQ(got["sheetsTruncated"], (Json{{"sheets", count}}));
        } else {
            EXPECT_FALSE(got.contains("sheetsTruncated"));
        }
    }
}

}  // namespace
}  // namespace calvix::engine
