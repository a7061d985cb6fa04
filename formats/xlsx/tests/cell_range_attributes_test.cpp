// formats/xlsx/tests/cell_range_attributes_test.cpp — the attributes that name
// cells by a range (an array formula's block, the filter, merges, the
// ranges of conditional formats and validations) read a whole column or a
// whole row in every form programs write: the column or row form ("E:E",
// "3:3"), with dollar signs, and the two corners ("E1:E1048576", "A3:XFD3").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/limits.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"
#include "model/cells/formula.h"
#include "model/objects/auto_filter.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"
#include "model/sheet_objects.h"

// A namespace of its own: the tests compile in batches with others.
namespace calvix::xlsx::cell_range_attributes_tests {
namespace {

// The whole columns or rows `first` to `last`, 0-based.
RangeRef columns(std::uint32_t first, std::uint32_t last) {
    return {{0, first}, {kLastRow, last}};
}
RangeRef rows(std::uint32_t first, std::uint32_t last) {
    return {{first, 0}, {last, kLastCol}};
}

// How one file spells the ranges: E for the array, A to C for the filter,
// G for the merge, I and row 5 for the format, H and rows 7 to 8 for the
// validation.
struct Spelling {
    const char* name;
    std::string array, filter, merge, format, validation;
};

std::string package(const Spelling& s) {
    const std::string rows_xml =
        "<row r=\"1\"><c r=\"B1\"><v>1</v></c><c r=\"E1\"><f t=\"array\" ref=\"" + s.array +
        "\">B:B*1</f><v>1</v></c></row>";
    const std::string after =
        "<autoFilter ref=\"" + s.filter + "\"/><mergeCells count=\"1\"><mergeCell ref=\"" +
        s.merge + "\"/></mergeCells><conditionalFormatting sqref=\"" + s.format +
        "\"><cfRule type=\"duplicateValues\" dxfId=\"0\" priority=\"1\"/></conditionalFormatting>"
        "<dataValidations count=\"1\"><dataValidation type=\"whole\" operator=\"greaterThan\" "
        "sqref=\"" +
        s.validation + "\"><formula1>0</formula1></dataValidation></dataValidations>";
    testing::PackageParts parts;
    parts.sheets.emplace_back("Sheet1", testing::worksheet_xml(rows_xml, after));
    parts.styles = "<styleSheet xmlns=\"" + testing::kMainNs +
                   "\"><dxfs count=\"1\"><dxf><font><b/></font></dxf></dxfs></styleSheet>";
    return testing::build_package(parts);
}

TEST(CellRangeAttributes, WholeColumnsAndRowsReadInEveryForm) {
    const Spelling spellings[] = {
        {"column and row forms", "E:E", "A:C", "G:G", "I:I 5:5", "H:H 7:8"},
        {"with dollar signs", "$E:$E", "$A:$C", "$G:$G", "$I:$I $5:$5", "$H:$H $7:$8"},
        {"corners", "E1:E1048576", "A1:C1048576", "G1:G1048576", "I1:I1048576 A5:XFD5",
         "H1:H1048576 A7:XFD8"},
    };
    for (const Spelling& s : spellings) {
        SCOPED_TRACE(s.name);
        const auto read = read_xlsx_package(package(s));
        ASSERT_TRUE(read) << read.error().display();
        const model::Sheet& sheet = read->workbook.sheet(0);
        const model::CellPtr anchor = sheet.cells().get(0, 4);
        ASSERT_TRUE(anchor && anchor->formula && anchor->formula->array());
        EXPECT_EQ(*anchor->formula->array(), columns(4, 4));
        ASSERT_TRUE(sheet.autofilter->has_value());
        EXPECT_EQ((*sheet.autofilter)->range, columns(0, 2));
        EXPECT_EQ(*sheet.merges, std::vector<RangeRef>{columns(6, 6)});
        ASSERT_EQ(sheet.cond_formats->size(), 1u);
        EXPECT_EQ(sheet.cond_formats->front().ranges,
                  (std::vector<RangeRef>{columns(8, 8), rows(4, 4)}));
        ASSERT_EQ(sheet.validations->size(), 1u);
        EXPECT_EQ(sheet.validations->front().ranges,
                  (std::vector<RangeRef>{columns(7, 7), rows(6, 7)}));
    }
}

}  // namespace
}  // namespace calvix::xlsx::cell_range_attributes_tests
