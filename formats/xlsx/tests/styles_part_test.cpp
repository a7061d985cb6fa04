// Tests of the styles part reader.
#include "formats/xlsx/styles_part.h"

#include <gtest/gtest.h>

#include "formats/shared/xml/xml_tree.h"

namespace calvix::xlsx {
namespace {

// The flags are what an xfComplement index in a cell format refers to, and Calibri is the font
// name used when the part has no fonts.
StylesPart read(std::string_view xml, std::vector<bool> flags = {}) {
    auto root = parse_xml_tree(xml);
    EXPECT_TRUE(root.has_value());
    return read_styles_part(*root, flags, "Calibri");
}

TEST(StylesPart, FontsAndFontIds) {
    const StylesPart none = read("<styleSheet><cellXfs><xf fontId='3'/></cellXfs></styleSheet>");
    ASSERT_EQ(none.cell_formats.size(), 1u);
    EXPECT_EQ(none.cell_formats[0].font.name, "Calibri");
    EXPECT_TRUE(none.cell_formats[0].font.minor);

    const StylesPart s = read(
        "<styleSheet><fonts>"
        "<font><sz val='0.5'/><name val='Arial'/><color theme='1'/></font>"
        "<font><b/><i val='0'/><u/><sz val='500'/><name val='Calibri'/><color theme='1' "
        "tint='0.5'/>"
        "<family val='2'/><charset val='300'/><vertAlign val='subscript'/></font>"
        "<font><u val='doubleAccounting'/><rFont val='Cambria'/><family val='3'/><scheme "
        "val='minor'/>"
        "<color indexed='64'/></font>"
        "</fonts><cellXfs><xf fontId='7'/><xf fontId='1'/><xf fontId='2'/></cellXfs></styleSheet>");
    // Font id 7 lies past the three fonts and falls back to the first one, whose size 0.5 is
    // raised to 1. Theme colour 1 without a tint reads as automatic.
    const model::Font& f0 = s.cell_formats[0].font;
    EXPECT_EQ(f0.name, "Arial");
    EXPECT_EQ(f0.size, 1.0f);
    EXPECT_TRUE(f0.color.is_auto());
    EXPECT_TRUE(f0.minor);
    // The elements b and u without a val mean on and single. Size 500 is lowered to 409, and the
    // tint 0.5 is held in thousandths as 500; with a tint, theme colour 1 is no longer automatic.
    // Family 2 and charset 300 leave their fields unset.
    const model::Font& f1 = s.cell_formats[1].font;
    EXPECT_TRUE(f1.bold);
    EXPECT_FALSE(f1.italic);
    EXPECT_EQ(f1.underline, model::Underline::Single);
    EXPECT_EQ(f1.size, 409.0f);
    EXPECT_TRUE(f1.color.eq(model::Color::theme(1, 500)));
    EXPECT_FALSE(f1.family.has_value());
    EXPECT_FALSE(f1.charset.has_value());
    EXPECT_EQ(f1.vert, model::VertAlign::Subscript);
    // This font has the default's name but no scheme and comes out as not minor, whereas Arial,
    // also without a scheme, comes out as minor.
    EXPECT_FALSE(f1.minor);
    const model::Font& f2 = s.cell_formats[2].font;
    // The name may come from rFont as well as from name. Family 3 is kept, unlike family 2 above,
    // and indexed colour 64 reads as automatic.
    EXPECT_EQ(f2.name, "Cambria");
    EXPECT_EQ(f2.underline, model::Underline::DoubleAccounting);
    EXPECT_EQ(f2.family, 3);
    EXPECT_TRUE(f2.color.is_auto());
}

TEST(StylesPart, FillsBordersAlignmentProtection) {
    const StylesPart s = read(
        "<styleSheet>"
        "<fills><fill><patternFill><bgColor rgb='FFFFC7CE'/></patternFill></fill>"
        "<fill><patternFill patternType='darkGray'><fgColor indexed='10'/></patternFill></fill>"
        "<fill><gradientFill><stop><color rgb='FF0000FF'/></stop></gradientFill></fill></fills>"
        "<borders><border diagonalUp='1'><start style='thin'><color rgb='FF00FF00'/></start>"
        "<top style='bogus'><color rgb='FF00FF00'/></top><diagonal "
        "style='double'/></border></borders>"
        "<cellXfs>"
        "<xf fillId='0' borderId='0'><alignment horizontal='centerContinuous' vertical='top' "
        "textRotation='135' indent='300' wrapText='1'/><protection locked='0' hidden='1'/></xf>"
        "<xf fillId='1'><alignment textRotation='-45'/></xf>"
        "<xf fillId='2'><alignment textRotation='255'/></xf>"
        "</cellXfs>"
        "<dxfs><dxf><fill><patternFill><bgColor rgb='FFFFC7CE'/></patternFill></fill>"
        "<font><b val='0'/><sz val='11'/><name val='Calibri'/><scheme val='minor'/></font>"
        "<protection/></dxf><dxf><fill><patternFill/></fill></dxf></dxfs>"
        "</styleSheet>");
    const model::Style& x0 = s.cell_formats[0];
    // In a cell format a patternFill without a patternType is no fill, even with a bgColor. The
    // same XML in a dxf below gives a solid fill.
    EXPECT_EQ(x0.fill.pattern, model::PatternType::None);
    // The start edge is read as the left one.
    EXPECT_EQ(x0.borders.left.style, model::BorderStyle::Thin);
    EXPECT_TRUE(x0.borders.left.color.eq(model::Color::rgb(0x00FF00)));
    // An unknown style name means no border, and its colour is dropped with it.
    EXPECT_EQ(x0.borders.top.style, model::BorderStyle::None);
    EXPECT_TRUE(x0.borders.top.color.is_auto());
    // The file has one diagonal element, and the border's flags choose which diagonal receives it;
    // here just diagonalUp is set.
    EXPECT_EQ(x0.borders.diag_up.style, model::BorderStyle::Double);
    EXPECT_EQ(x0.borders.diag_down.style, model::BorderStyle::None);
    EXPECT_EQ(x0.align.h, model::HAlign::CenterAcross);
    EXPECT_EQ(x0.align.v, model::VAlign::Top);
    // File angles above 90 turn downwards and are stored as 90 minus the value: 90 - 135 = -45. A
    // negative angle in the file, as in the second format, reads as 0.
    EXPECT_EQ(x0.align.rotation, -45);
    // The indent of 300 is capped at 250.
    EXPECT_EQ(x0.align.indent, 250);
    EXPECT_TRUE(x0.align.wrap);
    EXPECT_FALSE(x0.protection.locked);
    EXPECT_TRUE(x0.protection.hidden);
    EXPECT_EQ(s.cell_formats[1].fill.pattern, model::PatternType::Gray75);
    EXPECT_TRUE(s.cell_formats[1].fill.fg.eq(model::Color::rgb(0xFF0000)));
    EXPECT_EQ(s.cell_formats[1].align.rotation, 0);
    // A gradient is reduced to a solid fill in the colour of its stop.
    EXPECT_EQ(s.cell_formats[2].fill.pattern, model::PatternType::Solid);
    EXPECT_TRUE(s.cell_formats[2].fill.fg.eq(model::Color::rgb(0x0000FF)));
    // The value 255 is passed through unchanged and does not go through the subtraction, which
    // would give -165.
    EXPECT_EQ(s.cell_formats[2].align.rotation, 255);

    ASSERT_EQ(s.dxfs.size(), 2u);
    const model::Style& d0 = s.dxfs[0];
    // In a dxf the bgColor becomes the foreground of a solid fill. Without any colour, as in the
    // second dxf, the pattern stays None.
    EXPECT_EQ(d0.fill.pattern, model::PatternType::Solid);
    EXPECT_TRUE(d0.fill.fg.eq(model::Color::rgb(0xFFC7CE)));
    // The stated flags record that an element was present, not its value: b with val 0 counts, and
    // so does an empty protection.
    EXPECT_TRUE(d0.dxf_stated.bold);
    EXPECT_TRUE(d0.dxf_stated.size);
    EXPECT_TRUE(d0.dxf_stated.name);
    EXPECT_EQ(d0.dxf_stated.scheme, "minor");
    EXPECT_TRUE(d0.dxf_stated.protection);
    EXPECT_EQ(s.dxfs[1].fill.pattern, model::PatternType::None);
}

TEST(StylesPart, NumberFormatsPaletteAndCellStyles) {
    const StylesPart s = read(
        "<styleSheet><numFmts><numFmt numFmtId='14' formatCode='yyyy-mm-dd'/>"
        "<numFmt numFmtId='164' formatCode='0.000'/><numFmt formatCode='lost'/></numFmts>"
        "<colors><indexedColors><rgbColor rgb='FF010203'/><rgbColor "
        "theme='1'/></indexedColors></colors>"
        "<fonts><font><color indexed='0'/></font><font><color indexed='20'/></font></fonts>"
        "<cellStyleXfs><xf numFmtId='164'/></cellStyleXfs>"
        "<cellXfs><xf numFmtId='14' fontId='0'/><xf numFmtId='164' fontId='1'/><xf numFmtId='49'/>"
        "<xf numFmtId='100'/>"
        "<xf><extLst><ext uri='{c7286773-470a-42a8-94c5-96b5cb345126}'><xfComplement i='1'/></ext>"
        "</extLst></xf></cellXfs>"
        "<cellStyles><cellStyle name='Normal' xfId='0'/><cellStyle name='Out' xfId='4'/>"
        "<cellStyle name='Good' xfId='0'/></cellStyles></styleSheet>",
        {false, true});
    // An rgbColor without an rgb value becomes 0 and keeps its place, so later indexes do not
    // shift.
    EXPECT_EQ(s.palette, (IndexedPalette{0x010203, 0}));
    // The numFmt without an id is dropped.
    EXPECT_EQ(s.number_formats.size(), 2u);
    // A code given in the file wins over the built-in format of the same id, here 14. Id 49 is not
    // in the file and takes its built-in code, while the unknown id 100 becomes General.
    EXPECT_EQ(s.cell_formats[0].num_fmt.view(), "yyyy-mm-dd");
    EXPECT_TRUE(s.cell_formats[0].font.color.eq(model::Color::rgb(0x010203)));
    // Index 20 lies past the file's two-entry palette and reads as automatic, with no fallback to
    // the standard colours.
    EXPECT_TRUE(s.cell_formats[1].font.color.is_auto());
    EXPECT_EQ(s.cell_formats[1].num_fmt.view(), "0.000");
    EXPECT_EQ(s.cell_formats[2].num_fmt.view(), "@");
    EXPECT_EQ(s.cell_formats[3].num_fmt.view(), "General");
    // The complement index 1 picks the second flag passed to read, which is true, and that
    // replaces the number format with checkbox.
    EXPECT_EQ(s.cell_formats[4].num_fmt.view(), "checkbox");
    // Of three named styles one remains: Normal is left out, and xfId 4 lies past the single entry
    // in cellStyleXfs.
    ASSERT_EQ(s.cell_styles.size(), 1u);
    EXPECT_EQ(s.cell_styles[0].first, "Good");
    // The xfId points into cellStyleXfs. Entry 0 of cellXfs would have given yyyy-mm-dd instead.
    EXPECT_EQ(s.cell_styles[0].second.num_fmt.view(), "0.000");
}

}  // namespace
}  // namespace calvix::xlsx
