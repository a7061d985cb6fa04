// formats/tools/command_workbooks.cpp — the command-made workbook set.
#include "formats/tools/command_workbooks.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/macros/macro_storage.h"
#include "model/styles/border_style_names.h"

namespace calvix::xlsx {

namespace {

using Json = nlohmann::json;

class Steps {
  public:
    Steps(engine::Engine& engine, std::vector<std::string>* failures)
        : engine_(engine), failures_(failures) {}
    void operator()(std::string_view id, Json params) {
        auto r = engine::run_command(engine_, id, std::move(params));
        if (!r && failures_) failures_->push_back(std::string(id) + ": " + r.error().text());
    }

  private:
    engine::Engine& engine_;
    std::vector<std::string>* failures_;
};

std::string at(int col, int row) {
    return std::string(1, static_cast<char>('A' + col)) + std::to_string(row);
}

// Every border preset and line style, fills, fonts, underlines, alignments
// and rotations, number formats, each built-in cell style, merges, row
// heights and hidden columns.
model::Workbook formatting(std::vector<std::string>* failures) {
    engine::Engine engine;
    engine::new_blank_workbook(engine);
    Steps step(engine, failures);
    const char* presets[] = {"bottom",
                             "top",
                             "left",
                             "right",
                             "all",
                             "outside",
                             "thickOutside",
                             "thickBottom",
                             "doubleBottom",
                             "topBottom",
                             "topThickBottom",
                             "topDoubleBottom",
                             "insideHorizontal",
                             "insideVertical",
                             "inside",
                             "diagonalDown",
                             "diagonalUp"};
    int row = 1;
    for (const char* preset : presets) {
        step("range.setValues", Json{{"range", "A" + std::to_string(row)}, {"values", {{preset}}}});
        step("home.borders",
             Json{{"range", "B" + std::to_string(row) + ":C" + std::to_string(row + 1)},
                  {"preset", preset},
                  {"color", "#C00000"}});
        row += 3;
    }
    // Every line style but "none", one cell pair each.
    for (std::size_t i = 1; i < model::kBorderStyleNames.size(); ++i)
        step("home.borders", Json{{"range", at(4, 2 * static_cast<int>(i) - 1)},
                                  {"preset", "all"},
                                  {"style", model::kBorderStyleNames[i]}});

    // Fills and fonts in column G.
    step("home.fillColor", Json{{"range", "G1"}, {"color", "#FFFF00"}});
    step("home.fillColor", Json{{"range", "G2"}, {"color", "#00B0F0"}});
    step("home.fontColor", Json{{"range", "G3"}, {"color", "#C00000"}});
    step("home.bold", Json{{"range", "G4"}, {"on", true}});
    step("home.italic", Json{{"range", "G5"}, {"on", true}});
    step("home.strikethrough", Json{{"range", "G6"}, {"on", true}});
    step("home.superscript", Json{{"range", "G7"}, {"on", true}});
    step("home.subscript", Json{{"range", "G8"}, {"on", true}});
    step("home.fontName", Json{{"range", "G9"}, {"name", "Georgia"}});
    step("home.fontSize", Json{{"range", "G10"}, {"size", 16}});
    const char* underlines[] = {"single", "double", "singleAccounting", "doubleAccounting"};
    for (int i = 0; i < 4; ++i)
        step("home.underline",
             Json{{"range", at(6, 11 + i)}, {"style", underlines[i]}, {"on", true}});
    for (int r = 1; r <= 14; ++r)
        step("range.setValues",
             Json{{"range", at(6, r)}, {"values", {{"Text " + std::to_string(r)}}}});

    // Alignments and rotations in column I.
    const char* aligns[] = {"home.alignLeft",     "home.alignCenter", "home.alignRight",
                            "home.justify",       "home.alignTop",    "home.alignMiddle",
                            "home.alignBottom",   "home.wrapText",    "home.shrinkToFit",
                            "home.increaseIndent"};
    for (int i = 0; i < 10; ++i) {
        step("range.setValues", Json{{"range", at(8, i + 1)}, {"values", {{"Aligned"}}}});
        step(aligns[i], Json{{"range", at(8, i + 1)}, {"on", true}});
    }
    const Json angles[] = {45, -45, 90, -90, "vertical"};
    for (int i = 0; i < 5; ++i) {
        step("range.setValues", Json{{"range", at(8, 12 + i)}, {"values", {{"Turned"}}}});
        step("home.orientation", Json{{"range", at(8, 12 + i)}, {"angle", angles[i]}});
    }

    // Number formats in column K.
    const char* formats[] = {"Number", "Currency",   "Accounting", "Short Date", "Long Date",
                             "Time",   "Percentage", "Fraction",   "Scientific", "Text"};
    for (int i = 0; i < 10; ++i) {
        step("range.setValues", Json{{"range", at(10, i + 1)}, {"values", {{45123.375}}}});
        step("home.numberFormat", Json{{"range", at(10, i + 1)}, {"format", formats[i]}});
    }
    step("range.setValues", Json{{"range", "K11:K13"}, {"values", {{0.25}, {1234.5}, {-7}}}});
    step("home.percent", Json{{"range", "K11"}});
    step("home.comma", Json{{"range", "K12"}});
    step("home.accounting", Json{{"range", "K13"}, {"symbol", "€"}});

    // Each built-in cell style in column M.
    const char* styles[] = {"Normal",        "Good",          "Bad",           "Neutral",
                            "Input",         "Output",        "Calculation",   "Check Cell",
                            "Note",          "Linked Cell",   "Warning Text",  "Explanatory Text",
                            "Title",         "Heading 1",     "Heading 2",     "Heading 3",
                            "Heading 4",     "Total",         "Comma",         "Comma [0]",
                            "Currency",      "Currency [0]",  "Percent",       "Accent1",
                            "20% - Accent2", "40% - Accent3", "60% - Accent4", "Accent6"};
    int r = 1;
    for (const char* name : styles) {
        step("range.setValues", Json{{"range", at(12, r)}, {"values", {{name}}}});
        step("home.cellStyle", Json{{"range", at(12, r)}, {"name", name}});
        ++r;
    }

    // Merges, row heights and hidden columns.
    step("range.setValues", Json{{"range", "O1"}, {"values", {{"Merged"}}}});
    step("home.mergeCenter", Json{{"range", "O1:Q2"}});
    step("home.mergeAcross", Json{{"range", "O4:Q5"}});
    step("home.rowHeight", Json{{"rows", "30:31"}, {"height", 36}});
    step("home.rowHeight", Json{{"rows", "33"}, {"points", 9}});
    step("home.columnWidth", Json{{"cols", "S"}, {"width", 120}});
    step("home.hideColumns", Json{{"cols", "T:U"}});
    return engine.documents.at(engine.active_doc).workbook();
}

// Tables made, totalled, renamed and converted by the table commands: a total
// row over columns whose names need escapes, a renamed table that a sum
// names, and a converted one whose references became cells.
model::Workbook tables(std::vector<std::string>* failures) {
    engine::Engine engine;
    engine::new_blank_workbook(engine);
    Steps step(engine, failures);
    step("range.setValues", Json{{"range", "A1:C4"},
                                 {"values",
                                  {{"Region", "Price [USD]", "Q1 #"},
                                   {"East", 1.5, 3},
                                   {"West", 2.25, 4},
                                   {"North", 4, 8}}}});
    step("insert.table", Json{{"range", "A1:C4"}, {"name", "Odd"}});
    step("table.totalFunction",
         Json{{"table", "Odd"}, {"column", "Q1 #"}, {"function", "average"}});
    step("table.totalFunction",
         Json{{"table", "Odd"}, {"column", "Price [USD]"}, {"function", "sum"}});
    step("table.totalRow", Json{{"table", "Odd"}, {"on", true}});
    step("range.setValues",
         Json{{"range", "A10:B13"},
              {"values", Json::array({Json::array({"Region", "Amount"}), Json::array({"East", 10}),
                                      Json::array({"West", 20}), Json::array({"East", 30})})}});
    step("insert.table", Json{{"range", "A10:B13"}});
    step("cell.set", Json{{"cell", "E10"}, {"input", "=SUM(Table1[Amount])"}});
    step("table.rename", Json{{"table", "Table1"}, {"name", "Sales"}});
    step("range.setValues",
         Json{{"range", "A20:B22"},
              {"values", Json::array({Json::array({"Item", "Amount"}), Json::array({"Pen", 3}),
                                      Json::array({"Ink", 4})})}});
    step("insert.table", Json{{"range", "A20:B22"}, {"name", "Conv"}});
    step("cell.set", Json{{"cell", "E20"}, {"input", "=SUM(Conv[Amount])"}});
    step("table.convertToRange", Json{{"table", "Conv"}});
    return engine.documents.at(engine.active_doc).workbook();
}

// A two-variable data table, 20 by 20, over a model of ordinary formulas
// from the inputs B1 (across) and B2 (down) to C24; the table's results are
// static values in F2:Y21, for a peer that computes the same substitutions.
model::Workbook data_table(std::vector<std::string>* failures) {
    engine::Engine engine;
    engine::new_blank_workbook(engine);
    Steps step(engine, failures);
    const char* model[] = {
        "=B1*B2+1",
        "=SQRT(ABS(C1))+B1",
        "=EXP(-B2/10)*C2",
        "=LN(1+C3*C3)",
        "=ROUND(C4*100,3)/7",
        "=MAX(C1:C5)-MIN(C1:C5)",
        "=AVERAGE(C1:C6)*B1",
        "=POWER(B2,1.5)+MOD(C7,3)",
        "=IF(C8>5,C8-B1,C8+B2)",
        "=SUM(C1:C9)/10",
        "=C10^2-C9/(1+B1*B1)",
        "=SIN(C11/100)+COS(B2)",
        "=ABS(C12)*B1+INT(C8)",
        "=SUMPRODUCT(C1:C4,C5:C8)/1000",
        "=C14+ATAN(B1-B2)",
        "=LOG10(1+ABS(C15))*B2",
        "=MEDIAN(C10:C16)",
        "=STDEV(C1:C17)",
        "=C18/(1+C17)+TRUNC(C13,2)",
        "=IF(AND(B1>1,B2>2),C19*1.5,C19/2)",
        "=ROUNDDOWN(C20,4)+FLOOR(C2,0.25)",
        "=PRODUCT(C1,C2,C3)/(1+C21)",
        "=MIN(C20:C22)+MAX(B1,B2)",
        "=C23*0.9+SUM(C20:C22)/3",
    };
    step("range.setValues", Json{{"range", "B1:B2"}, {"values", Json{{1.5}, {2.5}}}});
    Json formulas = Json::array();
    for (const char* text : model) formulas.push_back(Json::array({text}));
    step("range.setValues", Json{{"range", "C1:C24"}, {"values", formulas}});
    Json top = Json::array({"=C24"});
    for (int c = 0; c < 20; ++c) top.push_back(0.5 + 0.25 * c);
    Json rows = Json::array({top});
    for (int r = 0; r < 20; ++r) rows.push_back(Json::array({1 + 0.375 * r}));
    step("range.setValues", Json{{"range", "E1"}, {"values", rows}});
    step("data.dataTable", Json{{"range", "E1:Y21"}, {"rowInput", "B1"}, {"columnInput", "B2"}});
    return engine.documents.at(engine.active_doc).workbook();
}

}  // namespace

const std::vector<std::string>& text_to_columns_lines() {
    // Signs and exponents, percentages, ISO dates, quoted delimiters,
    // doubled quotes, empty pieces and spaces.
    static const std::vector<std::string> lines = {
        "1,-2,+3",
        "1e3;-1.5E-2;2.5e+1",
        "10%,-5%,0.5%",
        "2024-01-15,1999-12-31,2024-02-29",
        "\"a,b\",c,\"d;e\"",
        "\"say \"\"hi\"\"\",x,y",
        "a,,b",
        "x y,z",
        "1.5,abc,-0",
        "007,1 000,TRUE",
    };
    return lines;
}

namespace {

// The lines of text_to_columns_lines() in column A, split in place by
// comma and semicolon with the double quote as text qualifier.
model::Workbook text_to_columns(std::vector<std::string>* failures) {
    engine::Engine engine;
    engine::new_blank_workbook(engine);
    Steps step(engine, failures);
    const std::vector<std::string>& lines = text_to_columns_lines();
    Json values = Json::array();
    for (const std::string& line : lines) values.push_back(Json::array({line}));
    step("range.setValues",
         Json{{"range", "A1:A" + std::to_string(lines.size())}, {"values", values}});
    step("data.textToColumns", Json{{"range", "A1:A" + std::to_string(lines.size())},
                                    {"delimiters", {",", ";"}},
                                    {"textQualifier", "\""}});
    return engine.documents.at(engine.active_doc).workbook();
}

// Rows, columns and cells inserted and deleted on a sheet that formulas and
// names on another sheet read, then that sheet renamed and the last sheet
// deleted (a 3-D span ending on it shrinks): the carried references, and
// #REF! where their cells or their sheet went, in formulas and names.
model::Workbook sheet_structure(std::vector<std::string>* failures) {
    engine::Engine engine;
    engine::new_blank_workbook(engine);
    Steps step(engine, failures);
    step("sheet.rename", Json{{"sheet", 0}, {"name", "Data"}});
    Json values = Json::array();
    for (int r = 1; r <= 12; ++r) values.push_back(Json::array({r, r * 10, r * 100}));
    step("range.setValues", Json{{"range", "A1:C12"}, {"values", values}});
    step("home.insertSheet", Json{{"name", "Calc"}, {"before", 1}});
    step("home.insertSheet", Json{{"name", "Mid"}, {"before", 2}});
    step("range.setValues", Json{{"range", "B2"}, {"values", {{7}}}});
    step("home.insertSheet", Json{{"name", "Gone"}, {"before", 3}});
    step("range.setValues", Json{{"range", "A1:B3"}, {"values", {{1, 2}, {3, 4}, {5, 6}}}});
    step("sheet.activate", Json{{"sheet", "Calc"}});
    step("formulas.defineName", Json{{"name", "Rate"}, {"refersTo", "=Data!$B$3"}});
    step("formulas.defineName", Json{{"name", "Lost"}, {"refersTo", "=Gone!$A$1:$A$3"}});
    step("formulas.defineName", Json{{"name", "Span"}, {"refersTo", "=Data!$A$1:$C$4"}});
    const char* formulas[] = {"=Data!A5*2",           "=SUM(Data!A1:A12)", "=SUM(Mid:Gone!B2)",
                              "=Gone!A1+1",           "=Data!C3*1",        "=Rate*2",
                              "=SUM(Data!$B$2:$B$4)", "=SUM(Span)",        "=SUM(Data!7:8)",
                              "=COUNT(Data!C:C)"};
    for (int i = 0; i < 10; ++i)
        step("cell.set", Json{{"cell", at(0, i + 1)}, {"input", formulas[i]}});
    step("home.insertRows", Json{{"rows", "3:4"}, {"sheet", "Data"}});
    step("home.deleteRows", Json{{"rows", "9"}, {"sheet", "Data"}});
    step("home.insertColumns", Json{{"cols", "B:B"}, {"sheet", "Data"}});
    step("home.deleteColumns", Json{{"cols", "A:A"}, {"sheet", "Data"}});
    step("home.insertCells", Json{{"range", "B1:B2"}, {"shift", "down"}, {"sheet", "Data"}});
    step("home.deleteCells", Json{{"range", "C5"}, {"shift", "left"}, {"sheet", "Data"}});
    step("sheet.rename", Json{{"sheet", "Data"}, {"name", "Input Data"}});
    step("home.deleteSheet", Json{{"sheet", "Gone"}});
    return engine.documents.at(engine.active_doc).workbook();
}

// Names made every way the name commands make them, used by formulas and
// by AutoSum totals: names from labels ("2024" and "Net %" give _2024 and
// Net__), a sheet's own Tax hiding the workbook's, a relative name, and a
// number stored as text converted.
model::Workbook names_and_totals(std::vector<std::string>* failures) {
    engine::Engine engine;
    engine::new_blank_workbook(engine);
    Steps step(engine, failures);
    step("sheet.rename", Json{{"sheet", 0}, {"name", "Data"}});
    step("range.setValues", Json{{"range", "A1:C5"},
                                 {"values",
                                  {{"Item", "2024", "Net %"},
                                   {"Bolts", 120, 0.25},
                                   {"Nuts", 80, 0.5},
                                   {"Pins", 45, 0.125},
                                   {"Rivets", 60, 0.75}}}});
    step("formulas.createFromSelection", Json{{"range", "A1:C5"}, {"top", true}, {"left", true}});
    // The totals under both number columns, in one block.
    step("formulas.autoSum", Json{{"range", "B2:C6"}});
    step("range.setValues", Json{{"range", "E1:E2"}, {"values", {{0.2}, {"'7"}}}});
    step("formulas.convertToNumber", Json{{"range", "E2"}});
    step("formulas.defineName", Json{{"name", "Tax"}, {"refersTo", "=Data!$E$1"}});
    step("home.insertSheet", Json{{"name", "Calc"}, {"before", 1}});
    step("range.setValues", Json{{"range", "B1"}, {"values", {{0.1}}}});
    step("formulas.defineName",
         Json{{"name", "Tax"}, {"scope", "Calc"}, {"refersTo", "=Calc!$B$1"}});
    // Defined from A1, Next is the cell one column right of the one using it.
    step("selection.set", Json{{"range", "A1"}});
    step("formulas.defineName", Json{{"name", "Next"}, {"refersTo", "=Calc!B1"}});
    step("range.setValues", Json{{"range", "B8"}, {"values", {{4}}}});
    const char* formulas[] = {"=SUM(_2024)",  "=AVERAGE(Net__)", "=SUM(Nuts)*Tax",
                              "=Next*10",     "=Data!B6*Tax",    "=SUMPRODUCT(_2024,Net__)",
                              "=Data!E2+Tax", "=COUNT(Rivets)"};
    for (int i = 0; i < 8; ++i)
        step("cell.set", Json{{"cell", at(0, i + 5)}, {"input", formulas[i]}});
    step("sheet.activate", Json{{"sheet", "Data"}});
    step("cell.set", Json{{"cell", "F1"}, {"input", "=Tax*100"}});
    step("range.setValues", Json{{"range", "G1:G3"}, {"values", {{1}, {2}, {3}}}});
    step("formulas.autoSum", Json{{"range", "G4"}});
    return engine.documents.at(engine.active_doc).workbook();
}

// A macro recorded through the recorder (bold, a value, a fill-down), in a
// macro-enabled package: its definition travels in the workbook's hidden
// names, which must come back from the peer unchanged.
model::Workbook recorded_macro(std::vector<std::string>* failures) {
    engine::Engine engine;
    engine::new_blank_workbook(engine);
    Steps step(engine, failures);
    step("range.setValues",
         Json{{"range", "A1:B3"},
              {"values", Json::array({Json::array({"Item", "Qty"}), Json::array({"Pen", 3}),
                                      Json::array({"Ink", 4})})}});
    step("selection.set", Json{{"range", "A1:B1"}});
    step("macro.record", Json{{"name", "Tidy"}, {"shortcut", "Ctrl+Shift+M"}});
    step("home.bold", Json::object());
    step("cell.set", Json{{"cell", "C1"}, {"input", "Total"}});
    step("cell.set", Json{{"cell", "C2"}, {"input", "=B2*2"}});
    step("macro.record", Json{{"stop", true}});
    const model::Workbook& book = engine.documents.at(engine.active_doc).workbook();
    auto stored = engine::store_macros_in_names(book);
    if (!stored) {
        if (failures) failures->push_back("storing the macro: " + stored.error());
        return book;
    }
    if (!*stored) {
        if (failures) failures->push_back("storing the macro: the workbook holds none");
        return book;
    }
    return std::move(**stored);
}

// A pivot table whose row field is grouped by months, over dates of two
// years, made and grouped by the pivot commands: the grouping must come
// back from the peer.
model::Workbook grouped_pivot(std::vector<std::string>* failures) {
    engine::Engine engine;
    engine::new_blank_workbook(engine);
    Steps step(engine, failures);
    step("cell.set", Json{{"cell", "A1"}, {"input", "Day"}});
    step("cell.set", Json{{"cell", "B1"}, {"input", "Sales"}});
    const char* days[] = {"2024-01-05", "2025-01-09", "2024-03-02",
                          "2025-07-01", "2024-07-20", "2025-11-30"};
    for (int i = 0; i < 6; ++i) {
        // Typed as a person types them, so they are dates.
        step("cell.set", Json{{"cell", at(0, i + 2)}, {"input", days[i]}});
        step("cell.set", Json{{"cell", at(1, i + 2)}, {"input", std::to_string(i + 1)}});
    }
    step("insert.pivotTable",
         Json{{"source", "Sheet1!A1:B7"}, {"rows", "Day"}, {"values", "Sales"}});
    step("pivot.group", Json{{"field", "Day"}, {"by", "months"}});
    // The outline form in the order of the source: what the peer keeps of a
    // layout and an order.
    step("pivot.reportLayout", Json{{"layout", "outline"}});
    step("pivot.sort", Json{{"field", "Day"}, {"order", "none"}});
    return engine.documents.at(engine.active_doc).workbook();
}

}  // namespace

std::vector<GeneratedWorkbook> command_workbooks(std::vector<std::string>* failures) {
    std::vector<GeneratedWorkbook> out;
    out.push_back({"formatting_commands.xlsx", true, formatting(failures)});
    out.push_back({"text_to_columns.xlsx", true, text_to_columns(failures)});
    out.push_back({"table_commands.xlsx", true, tables(failures)});
    out.push_back({"sheet_structure_commands.xlsx", true, sheet_structure(failures)});
    out.push_back({"names_commands.xlsx", true, names_and_totals(failures)});
    out.push_back({"recorded_macro.xlsm", true, recorded_macro(failures)});
    out.push_back({"grouped_pivot_commands.xlsx", true, grouped_pivot(failures)});
    // Compared with the peer's own substitution rather than by a round
    // trip: the peer writes numbers to 15 significant digits, and a table's
    // results are full doubles.
    out.push_back({"data_table_commands.xlsx", false, data_table(failures)});
    return out;
}

}  // namespace calvix::xlsx
