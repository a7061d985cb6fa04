// formats/xlsx/write/tests/range_list_text_test.cpp — ranges in the attributes
// readers take as cells: every kind of range by its two corners (a whole
// column, a whole row, the whole sheet), range lists joined by blanks, and
// every such attribute of a written worksheet part, while formula text keeps
// the column form.
#include "formats/xlsx/write/range_list_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "core/limits.h"
#include "formats/xlsx/pivot/write/pivot_cache_builder.h"
#include "formats/xlsx/write/package_parts.h"
#include "formats/xlsx/write/worksheet_writer.h"
#include "model/cells/formula.h"
#include "model/objects/auto_filter.h"
#include "model/protection/edit_range.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"
#include "model/sheet_objects.h"
#include "model/workbook.h"

// A namespace of its own: the tests compile in batches with others.
namespace calvix::xlsx::range_list_text_tests {
namespace {

// A range from its A1 text: whole columns and rows in their short forms.
RangeRef r(std::string_view text) {
    return *parse_range_ref(text);
}

TEST(RangeListText, EveryKindOfRangeByItsCorners) {
    struct Case {
        RangeRef range;
        std::string text;
    };
    const Case cases[] = {
        {r("B3"), "B3"},
        {r("A1:C4"), "A1:C4"},
        {r("E:E"), "E1:E1048576"},
        {r("B:D"), "B1:D1048576"},
        {r("3:3"), "A3:XFD3"},
        {r("2:5"), "A2:XFD5"},
        {r("A:XFD"), "A1:XFD1048576"},
        {r("XFD1048576"), "XFD1048576"},
        // All but the first row, all but the first column.
        {r("E2:E1048576"), "E2:E1048576"},
        {r("B3:XFD3"), "B3:XFD3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell_range_text(c.range), c.text) << c.range.to_a1();
        std::string appended = "ref=";
        append_cell_range_text(appended, c.range);
        EXPECT_EQ(appended, "ref=" + c.text);
    }
}

TEST(RangeListText, ListsJoinTheirRangesByBlanks) {
    EXPECT_EQ(sqref_text({r("E:E"), r("3:3"), r("B3")}), "E1:E1048576 A3:XFD3 B3");
    EXPECT_EQ(sqref_text({}), "");
    std::string out = "sqref=\"";
    append_sqref_text(out, {r("H:I")});
    EXPECT_EQ(out, "sqref=\"H1:I1048576");
}

TEST(RangeListText, APivotSourceOverWholeColumnsNamesItsCorners) {
    EXPECT_EQ(worksheet_source_xml("Data", r("A:C")),
              "<worksheetSource ref=\"A1:C1048576\" sheet=\"Data\"/>");
}

// The ref and sqref values of a part that a reader would take for no cells:
// a column or row form ("E:E", "3:5") anywhere in the list.
std::vector<std::string> short_forms(const std::string& part) {
    static const std::regex attribute(R"((?:\bref|sqref)="([^"]*)\")");
    static const std::regex line(R"((^| )(\$?[A-Z]+:\$?[A-Z]+|\$?[0-9]+:\$?[0-9]+)( |$))");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(part.begin(), part.end(), attribute);
         it != std::sregex_iterator(); ++it)
        if (std::regex_search((*it)[1].str(), line)) found.push_back((*it)[0].str());
    return found;
}

// Every cell-range attribute of a worksheet part, over a whole column and a
// whole row: each names its corners, and the array formula's text keeps its
// column form.
TEST(RangeListText, EveryCellRangeAttributeOfAWorksheetNamesItsCorners) {
    struct Case {
        const char* what;
        std::function<void(model::Sheet&)> make;
        std::string expected;
    };
    const auto put = [](model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
        ASSERT_TRUE(sheet.set_value(row, col, Value::number(1)));
    };
    const Case cases[] = {
        {"merged column", [](model::Sheet& s) { s.merges.write() = {r("G:G")}; },
         "<mergeCell ref=\"G1:G1048576\"/>"},
        {"merged row", [](model::Sheet& s) { s.merges.write() = {r("3:3")}; },
         "<mergeCell ref=\"A3:XFD3\"/>"},
        {"validation",
         [](model::Sheet& s) {
             model::Validation v;
             v.ranges = {r("H:H"), r("5:5")};
             v.kind = model::ValidationKind::Whole;
             v.op = model::RuleOperator::Greater;
             v.f1 = "0";
             s.validations.write() = {v};
         },
         "sqref=\"H1:H1048576 A5:XFD5\""},
        {"conditional format",
         [](model::Sheet& s) {
             model::Style bold;
             bold.font.bold = true;
             s.cond_formats.write() = {{{r("I:I")}, {model::CfRule::Duplicate{bold}}, 1}};
         },
         "<conditionalFormatting sqref=\"I1:I1048576\">"},
        {"auto filter",
         [](model::Sheet& s) {
             s.autofilter.write() = model::AutoFilter{r("A:C"), {}};
         },
         "<autoFilter ref=\"A1:C1048576\"/>"},
        {"protected range",
         [](model::Sheet& s) {
             s.edit_ranges.write() = {{"Rows", {r("2:4")}, std::nullopt, std::nullopt}};
             s.protection.write() = model::SheetProtection{};
         },
         "sqref=\"A2:XFD4\""},
        {"array formula",
         [](model::Sheet& s) {
             model::Formula f = model::Formula::from_text("B:B*1+1");
             f.set_array(r("E:E"));
             model::Cell cell;
             cell.formula = model::FormulaPtr::make(std::move(f));
             cell.value = Value::number(2);
             ASSERT_TRUE(s.set_cell(0, 4, std::move(cell)));
         },
         "<f t=\"array\" ref=\"E1:E1048576\">B:B*1+1</f>"},
        {"dimension of a column",
         [&](model::Sheet& s) {
             put(s, 0, 4);
             put(s, kLastRow, 4);
         },
         "<dimension ref=\"E1:E1048576\"/>"},
        {"dimension of a row",
         [&](model::Sheet& s) {
             put(s, 2, 0);
             put(s, 2, kLastCol);
         },
         "<dimension ref=\"A3:XFD3\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model::Workbook book;
        c.make(book.sheet_mut(0));
        PackageParts package(1);
        const std::string part = write_worksheet_part(book, 0, true, package).bytes;
        EXPECT_NE(part.find(c.expected), std::string::npos) << part;
        EXPECT_EQ(short_forms(part), std::vector<std::string>{}) << part;
    }
}

}  // namespace
}  // namespace calvix::xlsx::range_list_text_tests
