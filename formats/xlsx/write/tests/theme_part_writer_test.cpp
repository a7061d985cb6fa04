// formats/xlsx/write/tests/theme_part_writer_test.cpp — the theme part as written:
// its names, the default colours, and a changed theme (its effects preset
// included) read back the same.
#include "formats/xlsx/write/theme_part_writer.h"

#include <gtest/gtest.h>

#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/theme_part.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/xlsx_package_writer.h"

namespace calvix::xlsx {
namespace {

TEST(ThemePartWriter, DefaultThemeColoursAndNames) {
    model::Theme theme = model::Theme::default_theme();
    // Without a name the writer falls back to "Ostrel" for the theme, its colour scheme and its
    // font scheme.
    theme.name = "";
    const std::string text = write_theme_part(theme);
    EXPECT_EQ(testing::xml_wellformedness_error(text), std::nullopt);
    EXPECT_NE(text.find("name=\"Ostrel\"><a:themeElements><a:clrScheme name=\"Ostrel\">"
                        "<a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr "
                        "val=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"0E2841\"/></a:dk2>"
                        "<a:lt2><a:srgbClr val=\"E8E8E8\"/></a:lt2><a:accent1><a:srgbClr "
                        "val=\"156082\"/></a:accent1>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<a:folHlink><a:srgbClr val=\"96607D\"/></a:folHlink>"), std::string::npos);
    EXPECT_NE(text.find("<a:fontScheme name=\"Ostrel\">"), std::string::npos);
    theme.name = "Office & Co";
    const std::string named = write_theme_part(theme);
    EXPECT_NE(named.find("<a:clrScheme name=\"Office &amp; Co\">"), std::string::npos);
    // The format scheme is named after the effects preset, not the theme, so renaming the theme
    // leaves it as it was.
    EXPECT_NE(named.find("<a:fmtScheme name=\"Ostrel\">"), std::string::npos);
}

TEST(ThemePartWriter, AChangedThemeTravelsThroughThePackage) {
    model::Workbook wb;
    // Fields are given values that differ from each other, so that a writer or reader mixing up
    // two slots fails the comparison at the end.
    model::Theme& theme = wb.theme.write();
    theme.name = "Harbour";
    for (std::size_t i = 0; i < theme.colors.size(); ++i) {
        // Gives each slot its own colour: 102030 for the first, 204060 for the second. The mask
        // keeps the product within the 24 bits that srgbClr can hold.
        theme.colors[i] = static_cast<std::uint32_t>(0x102030 * (i + 1)) & 0xFFFFFF;
    }
    theme.major_font = "Georgia";
    theme.minor_font = "Verdana";
    // Only the East Asian font of the major set and the complex script font of the minor set are
    // changed; their counterparts keep the default, so a swap between the sets would show.
    theme.major_font_ea = "MS Gothic";
    theme.minor_font_cs = "Tahoma";
    theme.major_font_scripts = {{"Jpan", "Yu Gothic"}, {"Arab", "Times \"New\""}};
    theme.effects = "Glow <&> \"Soft\"";
    // Angle brackets, ampersand and quotes must be escaped inside the attribute and come back
    // unescaped after reading.
    EXPECT_NE(
        write_theme_part(theme).find("<a:fmtScheme name=\"Glow &lt;&amp;&gt; &quot;Soft&quot;\">"),
        std::string::npos);
    auto written = write_xlsx_package(wb, WorkbookFlavor::Xlsx, "t.xlsx");
    ASSERT_TRUE(written.has_value());
    // The writer lists what it could not save; a changed theme must add nothing to that list.
    EXPECT_TRUE(written->left_out.empty());
    auto read = read_xlsx_package(written->bytes);
    ASSERT_TRUE(read.has_value()) << read.error().display();
    EXPECT_EQ(*read->workbook.theme, theme);

    // The default theme comes back as the default.
    auto plain = write_xlsx_package(model::Workbook(), WorkbookFlavor::Xlsx, "t.xlsx");
    // A workbook with nothing changed checks the other direction: reading must not turn written
    // defaults into differences, such as a filled-in name or extra script fonts.
    ASSERT_TRUE(plain.has_value());
    auto again = read_xlsx_package(plain->bytes);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again->workbook.theme, model::Theme::default_theme());
}

}  // namespace
}  // namespace calvix::xlsx
