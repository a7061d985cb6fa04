// formats/xlsx/tests/anchor_geometry_test.cpp — anchors read from drawing markers and
// written as twoCellAnchors, over the sheet's own geometry.
#include "formats/xlsx/drawing/anchor_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formats/xlsx/tests/xml_fixture.h"

namespace calvix::xlsx {
namespace {

// The numbers are passed as text so that a test can also supply blanks, signs and values that are
// not numbers. The tag is given without its prefix.
std::string marker_xml(const char* tag, const char* col, const char* col_off, const char* row,
                       const char* row_off) {
    return std::string("<xdr:") + tag + "><xdr:col>" + col + "</xdr:col><xdr:colOff>" + col_off +
           "</xdr:colOff><xdr:row>" + row + "</xdr:row><xdr:rowOff>" + row_off +
           "</xdr:rowOff></xdr:" + tag + ">";
}

// EXPECT does not stop the test, so on a failed read a default Anchor is returned and the checks
// that follow still run.
model::Anchor read_one(const model::Sheet& sheet, const std::string& xml) {
    const auto anchor = read_anchor(sheet, testing::tree(xml));
    EXPECT_TRUE(anchor.has_value()) << xml;
    return anchor.value_or(model::Anchor{});
}

TEST(AnchorMarker, ClampsIndexesAndOffsets) {
    // The expected marker lists row, column, x offset and y offset, with 9525 EMU to a pixel. In
    // the first case 95250 gives 10 and the negative offset 0. In the second, column 20000 is held
    // to 16383 and "x" counts as 0. In the third, blanks and a plus sign are accepted, row 1048576
    // becomes 1048575 and the huge offset is held to 10,000,000.
    const struct {
        const char *col, *col_off, *row, *row_off;
        AnchorMarker want;
    } cases[] = {
        {"2", "95250", "3", "-5000", {3, 2, 10, 0}},
        {"20000", "0", "-3", "x", {0, 16383, 0, 0}},
        {" 7 ", "+19050", "1048576", "9525000000000000", {1048575, 7, 2, 10'000'000}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_anchor_marker(
                      testing::tree(marker_xml("from", c.col, c.col_off, c.row, c.row_off))),
                  c.want)
            << c.col;
    }
    EXPECT_EQ(read_anchor_marker(testing::tree("<from/>")), AnchorMarker{});
}

TEST(ReadAnchor, EachAnchorElement) {
    model::Sheet sheet("S");
    // Two cells, no to, to above-left of from.
    model::Anchor a = read_one(
        sheet, "<xdr:twoCellAnchor editAs='oneCell'>" + marker_xml("from", "1", "0", "1", "0") +
                   marker_xml("to", "3", "9525", "3", "0") + "</xdr:twoCellAnchor>");
    // The default sheet has columns of 64 pixels and rows of 20. From column 1 to column 3 plus
    // 9525 EMU is 2 * 64 + 1 = 129, and two rows make 40.
    EXPECT_EQ(a.cell, (CellRef{1, 1}));
    EXPECT_EQ(a.width, 129.0f);
    EXPECT_EQ(a.height, 40.0f);
    EXPECT_EQ(a.mode, model::AnchorMode::MoveOnly);
    a = read_one(sheet,
                 "<twoCellAnchor>" + marker_xml("from", "1", "0", "1", "0") + "</twoCellAnchor>");
    // Without a `to` marker the anchor is still read, with no size, and without editAs it moves
    // and sizes with the cells.
    EXPECT_EQ(a.width, 0.0f);
    EXPECT_EQ(a.mode, model::AnchorMode::MoveAndSize);
    a = read_one(sheet, "<twoCellAnchor editAs='absolute'>" +
                            marker_xml("from", "4", "0", "4", "0") +
                            marker_xml("to", "1", "0", "1", "0") + "</twoCellAnchor>");
    // An end before the start gives size 0, not a negative one.
    EXPECT_EQ(a.width, 0.0f);
    EXPECT_EQ(a.height, 0.0f);
    EXPECT_EQ(a.mode, model::AnchorMode::Absolute);
    a = read_one(sheet, "<oneCellAnchor>" + marker_xml("from", "0", "0", "0", "0") +
                            "<ext cx='952500' cy='-1'/></oneCellAnchor>");
    // 952500 EMU are 100 pixels, and the negative height becomes 0. A oneCellAnchor moves without
    // sizing though it has no editAs.
    EXPECT_EQ(a.width, 100.0f);
    EXPECT_EQ(a.height, 0.0f);
    EXPECT_EQ(a.mode, model::AnchorMode::MoveOnly);
    a = read_one(sheet,
                 "<absoluteAnchor><pos x='952500' y='285750'/><ext cx='95250' "
                 "cy='95250'/></absoluteAnchor>");
    // The position is turned into a cell and a rest: x is 100 pixels, which passes one column of
    // 64 and leaves 36; y is 30 pixels, which passes one row of 20 and leaves 10.
    EXPECT_EQ(a.cell, (CellRef{1, 1}));
    EXPECT_EQ(a.dx, 36.0f);
    EXPECT_EQ(a.dy, 10.0f);
    EXPECT_EQ(a.mode, model::AnchorMode::Absolute);
    // An anchor without a `from` marker, or an element that is no anchor, gives none.
    EXPECT_FALSE(read_anchor(sheet, testing::tree("<twoCellAnchor/>")));
    EXPECT_FALSE(read_anchor(sheet, testing::tree("<oneCellAnchor><ext/></oneCellAnchor>")));
    EXPECT_FALSE(read_anchor(sheet, testing::tree("<graphicFrame/>")));
}

TEST(TwoCellAnchorXml, EndCellFromTheSheetGeometry) {
    model::Sheet sheet("S");
    model::Anchor a;
    a.cell = CellRef{1, 1};
    a.width = 128;
    a.height = 40;
    const AnchorXml xml = two_cell_anchor_xml(sheet, a);
    // 128 pixels from column 1 end exactly on a column edge. The end is written as column 3 with
    // offset 0, not as column 2 with a full column's offset; the rows work the same way.
    EXPECT_EQ(xml.open,
              "<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:"
              "row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col>"
              "<xdr:colOff>0</xdr:colOff><xdr:row>3</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>");
    EXPECT_EQ(xml.close, "</xdr:twoCellAnchor>");
    // A negative dx writes colOff 0 while the right edge still moves left.
    a.dx = -10;
    a.mode = model::AnchorMode::Absolute;
    const AnchorXml shifted = two_cell_anchor_xml(sheet, a);
    EXPECT_TRUE(
        shifted.open.starts_with("<xdr:twoCellAnchor editAs=\"absolute\"><xdr:from><xdr:"
                                 "col>1</xdr:col><xdr:colOff>0</xdr:colOff>"));
    // The left edge is at 64 - 10 = 54 and the right one at 54 + 128 = 182. That is two columns of
    // 64 and 54 pixels more, and 54 * 9525 = 514350.
    EXPECT_NE(shifted.open.find("<xdr:to><xdr:col>2</xdr:col><xdr:colOff>514350</xdr:colOff>"),
              std::string::npos)
        << shifted.open;
    // Written and read back: the mode and the cell, offsets and size.
    a.dx = 12.5f;
    a.dy = 3.25f;
    const model::Anchor back = read_one(
        sheet, two_cell_anchor_xml(sheet, a).open + "<xdr:clientData/>" + std::string(xml.close));
    EXPECT_EQ(back.mode, model::AnchorMode::Absolute);
    EXPECT_EQ(back.cell, a.cell);
    // The file holds whole EMU, so fractions of a pixel come back only nearly equal: 12.5 pixels
    // would be 119062.5 EMU. The tolerance of 0.001 pixel is about 9.5 EMU.
    EXPECT_NEAR(back.dx, a.dx, 0.001);
    EXPECT_NEAR(back.dy, a.dy, 0.001);
    EXPECT_NEAR(back.width, a.width, 0.001);
    EXPECT_NEAR(back.height, a.height, 0.001);
}

TEST(XfrmXml, SizeInEmuAtOffsetZero) {
    model::Anchor a;
    a.width = 10;
    a.height = -4;
    // 10 pixels give 95250, and the negative height is written as 0.
    EXPECT_EQ(xfrm_xml("a:xfrm", a),
              "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"95250\" cy=\"0\"/></a:xfrm>");
    // A product too large for 64 bits is held to the largest value and NaN becomes 0, since
    // converting either directly to an integer is undefined behaviour in C++.
    EXPECT_EQ(pixels_to_emu(1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(pixels_to_emu(std::nan("")), 0);
}

}  // namespace
}  // namespace calvix::xlsx
