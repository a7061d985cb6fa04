// formats/xlsx/tests/theme_part_test.cpp — the theme part reader: colour forms, fonts,
// the script-font cap and what keeps its default.
#include "formats/xlsx/theme_part.h"

#include <gtest/gtest.h>

#include "formats/xlsx/tests/xml_fixture.h"

namespace calvix::xlsx {
namespace {

// Wraps colour slots and a font scheme in a small theme part, reads it with read_theme_part and
// compares the result with the default theme. A slot, font or name that the part does not state in
// a readable form is expected to match the default, with the theme name and the effects preset as
// the exceptions tested at the end. Each test builds its own tree, so no state passes between
// them.
std::string theme_xml(const std::string& colors, const std::string& fonts) {
    return "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "name=\"Mine\"><a:themeElements><a:clrScheme name=\"x\">" +
           colors + "</a:clrScheme>" + fonts + "</a:themeElements></a:theme>";
}

TEST(ThemePart, ColourFormsOfTheSlots) {
    // The default theme is the yardstick for slots that do not read, so the test need not repeat
    // the default colours.
    const model::Theme base = model::Theme::default_theme();
    const model::Theme read = read_theme_part(
        testing::tree(theme_xml("<a:dk1><a:sysClr val=\"windowText\"/></a:dk1>"
                                "<a:lt1><a:sysClr val=\"window\" lastClr=\"FEFEFE\"/></a:lt1>"
                                "<a:dk2><a:srgbClr val=\"FF4472C4\"/></a:dk2>"
                                "<a:lt2><a:srgbClr val=\"#123456\"/></a:lt2>"
                                "<a:accent1><a:srgbClr val=\" +00aaBB \"/></a:accent1>"
                                "<a:accent2><a:schemeClr val=\"accent1\"/></a:accent2>"
                                "<a:hlink><a:sysClr val=\"other\"/></a:hlink>",
                                "")));
    EXPECT_EQ(read.name, "Mine");
    // The colour array is not in the order of the elements: dk1 lands in slot 1 and lt1 in slot 0,
    // dk2 in 3 and lt2 in 2. windowText has no lastClr here and reads as black.
    EXPECT_EQ(read.colors[1], 0x000000u);
    // lastClr decides when it is present, so the result is FEFEFE and not plain white.
    EXPECT_EQ(read.colors[0], 0xFEFEFEu);
    // Eight digits carry alpha first; FF4472C4 loses its FF.
    EXPECT_EQ(read.colors[3], 0x4472C4u);
    EXPECT_EQ(read.colors[2], base.colors[2]);  // "#" does not read
    // Spaces around the value, a plus sign and mixed case are all accepted.
    EXPECT_EQ(read.colors[4], 0x00AABBu);
    // A scheme colour inside a slot is not resolved, so accent2 does not take the value of
    // accent1.
    EXPECT_EQ(read.colors[5], base.colors[5]);
    EXPECT_EQ(read.colors[10], base.colors[10]);
    // Without a font scheme the default fonts stay.
    EXPECT_EQ(read.major_font, base.major_font);
    EXPECT_EQ(read.minor_font_scripts, base.minor_font_scripts);
}

TEST(ThemePart, FontsAndAtMost64ScriptFonts) {
    std::string scripts;
    // S0 to S69 are written; the first 64 are kept, so the last one left is S63.
    for (int i = 0; i < 70; ++i) {
        scripts += "<a:font script=\"S" + std::to_string(i) + "\" typeface=\"F\"/>";
    }
    const model::Theme read = read_theme_part(testing::tree(
        theme_xml("",
                  "<a:fontScheme name=\"f\"><a:majorFont><a:latin typeface=\"Georgia\"/><a:ea "
                  "typeface=\"\"/><a:cs typeface=\"Arial\"/>" +
                      scripts +
                      "</a:majorFont><a:minorFont><a:latin typeface=\"Verdana\"/><a:font "
                      "typeface=\"T\"/></a:minorFont></a:fontScheme>")));
    const model::Theme base = model::Theme::default_theme();
    EXPECT_EQ(read.major_font, "Georgia");
    EXPECT_EQ(read.major_font_ea, base.major_font_ea);
    EXPECT_EQ(read.major_font_cs, "Arial");
    EXPECT_EQ(read.minor_font, "Verdana");
    ASSERT_EQ(read.major_font_scripts.size(), 64u);
    EXPECT_EQ(read.major_font_scripts.back().script, "S63");
    // A font without a script attribute is kept with an empty script, and the list read replaces
    // the default list instead of adding to it.
    EXPECT_EQ(read.minor_font_scripts, (std::vector<model::ScriptTypeface>{{"", "T"}}));
}

TEST(ThemePart, TheFormatSchemesNameIsTheEffectsPreset) {
    // Returns the effects name for a given format scheme element; the markup has no namespace, and
    // the elements are found all the same.
    const auto effects = [](const std::string& scheme) {
        return read_theme_part(
                   testing::tree("<theme><themeElements>" + scheme + "</themeElements></theme>"))
            .effects;
    };
    EXPECT_EQ(effects("<fmtScheme name=\"Office\"/>"), "Office");
    EXPECT_EQ(effects("<fmtScheme name=\"Ostrel\"/>"), "") << "the built-in preset";
    EXPECT_EQ(effects("<fmtScheme/>"), "");
    EXPECT_EQ(effects(""), "");
}

TEST(ThemePart, ARootWithoutElementsKeepsTheDefaultButItsName) {
    model::Theme want = model::Theme::default_theme();
    // An empty name attribute counts as stated, so it replaces the default name.
    want.name = "";
    EXPECT_EQ(read_theme_part(testing::tree("<theme name=\"\"/>")), want);
}

}  // namespace
}  // namespace calvix::xlsx
