// formats/xlsx/write/tests/sparkline_xml_test.cpp — sparkline groups as written, and
// read back through a package.
#include "formats/xlsx/write/sparkline_xml.h"

#include <gtest/gtest.h>

#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/objects/sparkline.h"

namespace calvix::xlsx {
namespace {

using model::SparklineKind;

// Checks sparkline groups in two ways: as the exact text that write_sparkline_extension appends to
// a string, and as the list that comes back after a whole package is written and read. The text
// checks fix how kind, markers, colour and source turn into attributes and elements. The round
// trip then shows that the reader undoes that mapping for all three kinds.
TEST(SparklineXml, TypeMarkersColourAndSource) {
    model::Sheet sheet("My Data");
    // CellRef counts rows and columns from 0, so {1, 0} comes out as A2. The first source names no
    // sheet, the second names another one.
    sheet.sparklines.write() = {
        {CellRef{1, 0}, "B2:M2", SparklineKind::WinLoss, model::Color::automatic(), true},
        {CellRef{2, 0}, "Other!B3:M3", SparklineKind::Line, model::Color::rgb(0x112233), false},
    };
    std::string out;
    write_sparkline_extension(out, sheet);
    // The bare B2:M2 gains the name of the sheet it sits on, quoted for its space. WinLoss is
    // spelled stacked, and the automatic colour becomes a concrete rgb value.
    EXPECT_NE(out.find("<x14:sparklineGroup displayEmptyCellsAs=\"gap\" type=\"stacked\" "
                       "markers=\"1\"><x14:colorSeries rgb=\"FF376092\"/><x14:sparklines>"
                       "<x14:sparkline><xm:f>'My Data'!B2:M2</xm:f><xm:sqref>A2</xm:sqref>"),
              std::string::npos)
        << out;
    // Line is the schema's default type, so no type attribute appears, nor does markers when it is
    // false. A source that already names a sheet keeps that name.
    EXPECT_NE(out.find("<x14:sparklineGroup displayEmptyCellsAs=\"gap\"><x14:colorSeries "
                       "rgb=\"FF112233\"/><x14:sparklines><x14:sparkline><xm:f>Other!B3:M3</xm:f>"),
              std::string::npos)
        << out;
    // A sheet without sparklines must append nothing, not even an empty wrapper element.
    std::string none;
    write_sparkline_extension(none, model::Sheet("Empty"));
    EXPECT_TRUE(none.empty());
}

TEST(SparklineXml, EachKindTravelsThroughThePackage) {
    model::Workbook wb;
    // The sources already name Sheet1, since a bare range would gain the name on writing. The
    // theme colour must return as a theme colour, not as a resolved rgb.
    wb.sheet_mut(0).sparklines.write() = {
        {CellRef{0, 5}, "Sheet1!A1:E1", SparklineKind::Line, model::Color::theme(4), true},
        {CellRef{1, 5}, "Sheet1!A2:E2", SparklineKind::Column, model::Color::rgb(0xFF0000), false},
        {CellRef{2, 5}, "Sheet1!A3:E3", SparklineKind::WinLoss, model::Color::rgb(0x376092), false},
    };
    auto written = write_xlsx_package(wb, WorkbookFlavor::Xlsx, "s.xlsx");
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->left_out.empty());
    auto read = read_xlsx_package(written->bytes);
    ASSERT_TRUE(read.has_value()) << read.error().display();
    EXPECT_EQ(*read->workbook.sheet(0).sparklines, *wb.sheet(0).sparklines);
}

}  // namespace
}  // namespace calvix::xlsx
