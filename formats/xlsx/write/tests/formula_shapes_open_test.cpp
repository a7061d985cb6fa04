// formats/xlsx/write/tests/formula_shapes_open_test.cpp — formulas filled down
// columns, opened from a package: the reader parses each column's formula
// once and moves that tree from cell to cell, the moved trees sharing its
// block. The opened workbook must calculate and print as the same formulas
// typed in one by one, and stay so through an edit that carries references.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "model/cells/formula.h"

namespace calvix::xlsx {
namespace {

// Checks that formulas read from a package behave like formulas entered by hand or recalculated
// afresh. The first test opens one workbook with filled-down columns and types the same formulas
// into a second engine, then compares text, values and tree storage, before and after inserting
// rows. The second opens shared formulas and edits each cell of the data sheet, comparing the
// values right after the edit with those after a recalculation. Both build their packages as XML
// strings and open them with "file.open", so the hooks must be registered first.
constexpr std::uint32_t kRows = 30;

// Each column's formula for 1-based row `r`, as the printer writes it.
std::vector<std::string> formulas_of_row(std::uint32_t r) {
    // The shapes mix relative, absolute and half-anchored references, other sheets, whole rows and
    // columns, and an array constant, so moving a tree has to treat each kind correctly. The 31 in
    // the lookup is kRows + 1 written out and must change with it: row 1 looks up 30 and gives
    // "900x", as B holds squares.
    const std::string n = std::to_string(r);
    // In the last row this points one row below the data, at a blank cell.
    const std::string next = std::to_string(r + 1);
    return {
        "A" + n + "+B" + n + "*2",
        "SUM($A$1:A" + n + ")",
        "A" + n + "*$B$3+B$2-$A" + n,
        "IF(A" + n + ">10,Other!A" + n + ",SUM(A" + n + ":B" + next + "))",
        "VLOOKUP(31-A" + n + ",$A$1:$B$" + std::to_string(kRows) + ",2,FALSE)&\"x\"",
        "SUM(A:A)-A" + n + "+SUM(" + n + ":" + n + ")",
        "COUNT({1,2,3})+ROWS(A" + n + ":A$" + std::to_string(kRows) + ")",
        "SUM(Other!$A$1:A" + n + ")/MAX(1,C" + n + ")",
    };
}
// Counted from 0, like the columns passed to cells().get; the eight formulas fill C to J.
constexpr std::uint32_t kFirstFormulaCol = 2;  // column C

// Needed because the formulas contain an ampersand and a greater-than sign. Going character by
// character means that an ampersand written by an escape is never escaped again. Quotes stay as
// they are, which is fine in element text but would not be in an attribute.
std::string xml_escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

// The package: numbers in A and B of both sheets, and, when `with_formulas`,
// the formula columns of Data written out cell by cell.
std::string package(bool with_formulas) {
    std::string data, other;
    for (std::uint32_t r = 1; r <= kRows; ++r) {
        const std::string n = std::to_string(r);
        // Row r of Data holds r in A and its square in B, so row 5 has 5 and 25.
        data += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
                "\"><v>" + std::to_string(r * r) + "</v></c>";
        // Other gets column A only, offset by 100, so a reference that loses its sheet name yields
        // a visibly different number.
        other += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + std::to_string(100 + r) +
                 "</v></c></row>";
        if (with_formulas) {
            const std::vector<std::string> formulas = formulas_of_row(r);
            for (std::size_t i = 0; i < formulas.size(); ++i) {
                const std::string at =
                    column_letters(kFirstFormulaCol + static_cast<std::uint32_t>(i)) + n;
                // Each cell carries its full formula and no stored value, so the numbers compared
                // later must come from calculation, and any sharing of trees from the reader
                // itself.
                data += "<c r=\"" + at + "\"><f>" + xml_escaped(formulas[i]) + "</f></c>";
            }
        }
        data += "</row>";
    }
    testing::PackageParts def;
    def.sheets.emplace_back("Data", testing::worksheet_xml(data));
    def.sheets.emplace_back("Other", testing::worksheet_xml(other));
    return testing::build_package(def);
}

// The reference points into the engine's active document and is valid only while the engine keeps
// that document. The text is built conditionally because error() may not be called on a successful
// result.
const model::Workbook& open_package(engine::Engine& engine, const std::string& bytes) {
    const nlohmann::json params{{"name", "filled.xlsx"}, {"base64", engine::base64_encode(bytes)}};
    const auto opened = engine::run_command(engine, "file.open", params);
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().text());
    return (*engine.active_document())->workbook();
}

// Every formula cell of Data alike in both workbooks: its text and value.
void expect_same_formulas(const model::Workbook& read, const model::Workbook& typed,
                          std::uint32_t rows, const std::string& when) {
    const model::Sheet& x = read.sheet(0);
    const model::Sheet& y = typed.sheet(0);
    for (std::uint32_t row = 0; row < rows; ++row) {
        // The 8 is the number of formulas in formulas_of_row; a ninth would go unchecked unless
        // this bound and the one in the first test grow too.
        for (std::uint32_t col = kFirstFormulaCol; col < kFirstFormulaCol + 8; ++col) {
            const std::string at = CellRef{row, col}.to_a1() + " " + when;
            model::CellPtr a = x.cells().get(row, col);
            model::CellPtr b = y.cells().get(row, col);
            // Both sides are reduced to whether a formula exists, so a formula present in just one
            // workbook fails at once.
            ASSERT_EQ(a && a->formula, b && b->formula) << at;
            // Neither side has a formula here, as in the blank rows after an insertion, so there
            // is nothing to compare.
            if (!a || !a->formula) continue;
            EXPECT_EQ(a->formula->text(), b->formula->text()) << at;
            EXPECT_TRUE(x.value_at(row, col).eq(y.value_at(row, col))) << at;
        }
    }
}

TEST(FormulaShapesOpen, FilledColumnsCalculateAsTypedOnes) {
    testing::XlsxFilesRegistered registered;
    engine::Engine reading, typing;
    const model::Workbook& read = open_package(reading, package(true));
    // This workbook starts with the same numbers but no formulas; its reference is dropped here
    // and fetched once the typing is done.
    open_package(typing, package(false));
    for (std::uint32_t r = 1; r <= kRows; ++r) {
        const std::vector<std::string> formulas = formulas_of_row(r);
        for (std::size_t i = 0; i < formulas.size(); ++i) {
            const std::string at =
                column_letters(kFirstFormulaCol + static_cast<std::uint32_t>(i)) +
                std::to_string(r);
            // The equals sign makes the input a formula; the package stores the same text without
            // it.
            const auto set = engine::run_command(typing, "cell.set",
                                                 {{"cell", at}, {"input", "=" + formulas[i]}});
            ASSERT_TRUE(set) << at << ": " << set.error().text();
        }
    }
    const model::Workbook& typed = (*typing.active_document())->workbook();

    // The reader moved each column's first tree down the column: every cell
    // below it reads that tree's block.
    const model::Sheet& data = read.sheet(0);
    for (std::uint32_t col = kFirstFormulaCol; col < kFirstFormulaCol + 8; ++col) {
        model::CellPtr first = data.cells().get(0, col);
        ASSERT_TRUE(first && first->formula && first->formula->parsed_tree()) << col;
        for (std::uint32_t row = 1; row < kRows; ++row) {
            model::CellPtr c = data.cells().get(row, col);
            ASSERT_TRUE(c && c->formula && c->formula->parsed_tree()) << row << "," << col;
            // Equal text would not prove sharing, since separately parsed trees print alike.
            // Comparing the store behind each root shows that the cell uses the first cell's
            // block.
            EXPECT_EQ(c->formula->parsed_tree()->root().store(),
                      first->formula->parsed_tree()->root().store())
                << CellRef{row, col}.to_a1();
        }
    }
    // Comparing two workbooks cannot reveal an error they share, so two cells are checked by hand:
    // C5 is 5 + 25 * 2 = 55, and D30 sums 1 to 30, which is 465.
    EXPECT_EQ(data.value_at(4, kFirstFormulaCol).as_number(), 5.0 + 25.0 * 2);
    EXPECT_EQ(data.value_at(29, kFirstFormulaCol + 1).as_number(), 30.0 * 31 / 2);
    expect_same_formulas(read, typed, kRows, "as opened");

    // Rows inserted inside the columns carry every reference the same way.
    for (engine::Engine* e : {&reading, &typing}) {
        // The rows go in above row 5, so references below the gap shift by two while ranges that
        // span it grow.
        const auto inserted = engine::run_command(*e, "home.insertRows", {{"rows", "5:6"}});
        ASSERT_TRUE(inserted) << inserted.error().text();
    }
    const model::Workbook& read_after = (*reading.active_document())->workbook();
    const model::Workbook& typed_after = (*typing.active_document())->workbook();
    // Index 6 is row 7, where the formula from row 5 now sits with both references moved along.
    EXPECT_EQ(read_after.sheet(0).cells().get(6, kFirstFormulaCol)->formula->text(), "A7+B7*2");
    // The two extra rows keep the last formulas, now in rows 31 and 32, within the comparison.
    expect_same_formulas(read_after, typed_after, kRows + 2, "after inserting rows");
}

// Shared formulas whose ranges name their sheet on both ends (as some
// programs write them): every edit of a cell they cover, inside, on an edge
// or at a corner, reaches them as a full recalculation would.
TEST(FormulaShapesOpen, SharedRangesWithTheSheetOnBothEndsFollowEdits) {
    testing::XlsxFilesRegistered registered;
    std::string data, calc;
    // Eight rows are needed because the SUMIFS range ends two rows below its formula: from row 6
    // it reaches row 8.
    for (std::uint32_t r = 1; r <= 8; ++r) {
        const std::string n = std::to_string(r);
        data += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
                "\"><v>" + std::to_string(10 * r) + "</v></c><c r=\"C" + n + "\"><v>" +
                std::to_string(100 * r) + "</v></c></row>";
    }
    // These are the texts for row 1; relative parts move down with the row, so row 3 of the second
    // sums A3:B4. The text goes into the XML unchanged, which is why the criterion is already
    // escaped.
    const char* shared[] = {"SUM(Data!$A$1:Data!A1)", "SUM(Data!A1:Data!B2)",
                            "SUMIFS(Data!$B$1:Data!B3,'Data'!$A$1:'Data'!A3,\"&gt;1\")"};
    for (std::uint32_t r = 1; r <= 6; ++r) {
        const std::string n = std::to_string(r);
        calc += "<row r=\"" + n + "\">";
        for (std::uint32_t i = 0; i < 3; ++i) {
            const std::string col(1, static_cast<char>('C' + i));
            // Row 1 defines each shared formula with its text and range, and the rows below refer
            // to it by index alone, so the reader has to derive their references.
            calc += "<c r=\"" + col + n + "\"><f t=\"shared\" si=\"" + std::to_string(i) + "\"";
            calc +=
                r == 1 ? " ref=\"" + col + "1:" + col + "6\">" + shared[i] + "</f></c>" : "/></c>";
        }
        calc += "</row>";
    }
    // An ordinary formula over the same cells as C6, so both ways of storing a range are covered
    // by the edits.
    calc += "<row r=\"7\"><c r=\"C7\"><f>SUM(Data!A1:Data!A6)</f></c></row>";
    testing::PackageParts def;
    // Calc comes first here, so sheet(0) is the sheet with the formulas, and the edits below must
    // name Data explicitly.
    def.sheets.emplace_back("Calc", testing::worksheet_xml(calc));
    def.sheets.emplace_back("Data", testing::worksheet_xml(data));
    engine::Engine e;
    open_package(e, testing::build_package(def));
    // Looks the workbook up again on each call and prints C1 to E7 row by row, three entries to a
    // row, each labelled with its address so that a mismatch names the cell.
    const auto values = [&] {
        const model::Sheet& sheet = (*e.active_document())->workbook().sheet(0);
        std::vector<std::string> out;
        for (std::uint32_t row = 0; row < 7; ++row)
            for (std::uint32_t col = 2; col < 5; ++col)
                out.push_back(CellRef{row, col}.to_a1() + "=" +
                              std::string(sheet.value_at(row, col).to_text().value_or("?")));
        return out;
    };
    // Index 15 is the first entry of the sixth row, C6, which adds A1 to A6: 1 + 2 + 3 + 4 + 5 + 6
    // = 21.
    EXPECT_EQ(values()[5 * 3], "C6=21");
    // The inputs run from 1000 to 1023, above every starting value, so each edit is a real change.
    // Setting A1 to 1000 also makes it pass the SUMIFS criterion: E1 goes from 20 + 30 to 10 + 20
    // + 30.
    int next = 1000;
    for (std::uint32_t row = 0; row < 8; ++row) {
        for (std::uint32_t col = 0; col < 3; ++col) {
            const std::string at = "Data!" + CellRef{row, col}.to_a1();
            const auto set = engine::run_command(e, "cell.set",
                                                 {{"cell", at}, {"input", std::to_string(next++)}});
            ASSERT_TRUE(set) << at << ": " << set.error().text();
            // The snapshot has to be taken before calculateNow, which would otherwise repair a
            // formula the edit failed to reach. Edits in Data's column C, which no formula reads,
            // must leave the values alone as well.
            const std::vector<std::string> after_edit = values();
            ASSERT_TRUE(engine::run_command(e, "formulas.calculateNow", nlohmann::json::object()));
            ASSERT_EQ(after_edit, values()) << "after " << at;
        }
    }
}

}  // namespace
}  // namespace calvix::xlsx
