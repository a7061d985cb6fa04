// engine/sample/budget_grades_samples.cpp — "budget" (a month's household
// budget against actual spending) and "grades" (eight students' marks,
// averages and letter grades).
#include "engine/command_families/command_ids.h"
#include "engine/sample/sample_builder.h"
#include "engine/sample/sample_workbooks.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

}  // namespace

// Fills two workbooks by sending ordinary commands through a SampleBuilder: first the typed
// values, then row formulas, then formats, conditional rules and widths. Steps after a failed one
// still run, so one pass can warn about several failures, and the returned flag is true only if
// all succeeded. Ranges are literal strings, so a row added to a value block also means moving the
// loop bounds and the ranges below it. In the budget the chart step carries no range, so the
// selection made just before it decides what is plotted.
bool build_budget_sample(Engine& engine, const SampleWarn& warn) {
    SampleBuilder b(engine, warn);
    b.step(command_ids::kRangeSetValues,
           {{"range", "B2"}, {"values", {{"Monthly Budget \u2014 October 2026"}}}});
    b.step(command_ids::kHomeCellStyle, {{"range", "B2"}, {"name", "Title"}});
    // The header has five cells but each category row only three, leaving E and F free for the
    // formulas below. Anchored at B4, the ten categories land in rows 5 to 14.
    b.step(command_ids::kRangeSetValues,
           {{"range", "B4"},
            {"values", Json::array({
                           {"Category", "Budget", "Actual", "Difference", "% Used"},
                           {"Rent", 1850, 1850},
                           {"Groceries", 620, 684.35},
                           {"Utilities", 240, 212.8},
                           {"Transport", 180, 203.5},
                           {"Internet & phone", 95, 95},
                           {"Insurance", 210, 210},
                           {"Dining out", 200, 265.9},
                           {"Entertainment", 120, 88.25},
                           {"Savings", 600, 600},
                           {"Art supplies", 150, 172.4},
                       })}});
    for (int r = 5; r <= 14; ++r) {
        const std::string row = std::to_string(r);
        // Budget minus actual, so overspending is negative: Groceries gives 620 - 684.35 = -64.35,
        // which the "less than 0" rule further down then highlights.
        b.set("E" + row, "=C" + row + "-D" + row);
        // Kept as a fraction, since the "0%" format multiplies by 100 for display: Groceries is
        // 684.35 / 620, shown as 110%. A budget of 0 would give a division error.
        b.set("F" + row, "=D" + row + "/C" + row);
    }
    b.step(command_ids::kRangeSetValues, {{"range", "B15"}, {"values", {{"Total"}}}});
    for (const std::string c : {"C", "D", "E"}) b.set(c + "15", "=SUM(" + c + "5:" + c + "14)");
    // Divides the two totals instead of summing or averaging the column above, so large categories
    // weigh more: 4382.20 / 4265 shows as 103%.
    b.set("F15", "=D15/C15");
    b.step(command_ids::kHomeCellStyle, {{"range", "B4:F4"}, {"name", "Heading 3"}});
    b.step(command_ids::kHomeCellStyle, {{"range", "B15:F15"}, {"name", "Total"}});
    b.step(command_ids::kHomeNumberFormat, {{"range", "C5:E15"}, {"format", "Accounting"}});
    b.step(command_ids::kHomeNumberFormat, {{"range", "F5:F15"}, {"code", "0%"}});
    // Stops at row 14 so the total is not coloured. A category spent exactly to budget, such as
    // Rent, gives 0 and stays plain.
    b.step(command_ids::kHomeConditionalFormat, {{"range", "E5:E14"},
                                                 {"rule",
                                                  {{"type", "cellIs"},
                                                   {"operator", "less"},
                                                   {"value", 0},
                                                   {"preset", "lightRedFillDarkRedText"}}}});
    b.step(command_ids::kHomeConditionalFormat,
           {{"range", "F5:F14"},
            {"rule", {{"type", "colorScale"}, {"colors", {"#63BE7B", "#FFEB84", "#F8696B"}}}}});
    b.step(command_ids::kHomeColumnWidth, {{"cols", "B:B"}, {"width", 130}});
    b.step(command_ids::kHomeColumnWidth, {{"cols", "C:E"}, {"width", 90}});
    // Leaves out Difference, % Used and the total row, so the bars compare only Budget with Actual
    // for each category.
    b.step(command_ids::kSelectionSet, {{"range", "B4:D14"}});
    b.step(command_ids::kInsertChart, {{"type", "bar"},
                                       {"title", "Budget vs Actual"},
                                       {"at", "H3"},
                                       {"width", 440},
                                       {"height", 300}});
    // Freezing at A5 holds rows 1 to 4, the title and headings, in view; no column is frozen
    // because A is the first.
    b.step(command_ids::kViewFreezePanes, {{"cell", "A5"}});
    b.step(command_ids::kSelectionSet, {{"cell", "B2"}});
    return b.ok();
}

bool build_grades_sample(Engine& engine, const SampleWarn& warn) {
    SampleBuilder b(engine, warn);
    // Students fill rows 2 to 9 with four marks each; Average and Grade have headings only, and
    // the loop below supplies their cells.
    b.step(command_ids::kRangeSetValues,
           {{"range", "A1"},
            {"values", Json::array({
                           {"Student", "Essay", "Midterm", "Project", "Final", "Average", "Grade"},
                           {"Amara Okafor", 92, 88, 95, 91},
                           {"Bruno Silva", 78, 82, 74, 80},
                           {"Chen Wei", 85, 91, 89, 94},
                           {"Dana Kowalski", 67, 72, 80, 70},
                           {"Elif Y\u0131lmaz", 98, 95, 97, 99},
                           {"Farid Haddad", 74, 69, 71, 77},
                           {"Grace Mensah", 88, 84, 90, 86},
                           {"Hiro Tanaka", 59, 64, 70, 62},
                       })}});
    for (int r = 2; r <= 9; ++r) {
        const std::string row = std::to_string(r);
        b.set("F" + row, "=AVERAGE(B" + row + ":E" + row + ")");
        // IFS takes the first true test, so the limits must stay in falling order, with TRUE as
        // the catch-all for F. It compares the unrounded average: 85, 91, 89 and 94 average 89.75,
        // which earns a B although 89.8 is shown.
        b.set("G" + row, "=IFS(F" + row + ">=90,\"A\",F" + row + ">=80,\"B\",F" + row +
                             ">=70,\"C\",F" + row + ">=60,\"D\",TRUE,\"F\")");
    }
    b.step(command_ids::kHomeNumberFormat, {{"range", "F2:F9"}, {"code", "0.0"}});
    b.step(command_ids::kInsertTable,
           {{"range", "A1:G9"}, {"style", "TableStyleLight9"}, {"name", "Grades"}});
    b.step(command_ids::kHomeColumnWidth, {{"cols", "A:A"}, {"width", 120}});
    // Compares the formula's text result, so the rows whose average is at least 90 are marked.
    b.step(command_ids::kHomeConditionalFormat, {{"range", "G2:G9"},
                                                 {"rule",
                                                  {{"type", "cellIs"},
                                                   {"operator", "equal"},
                                                   {"value", "A"},
                                                   {"preset", "greenFillDarkGreenText"}}}});
    b.step(command_ids::kHomeConditionalFormat,
           {{"range", "F2:F9"}, {"rule", {{"type", "dataBar"}, {"color", "#63BE7B"}}}});
    return b.ok();
}

}  // namespace calvix::engine
