// formats/xlsx/tests/sheet_extensions_test.cpp — the worksheet extension list read
// through the worksheet reader: data-bar gradients matched by id, extended
// validations and sparkline groups.
#include "formats/xlsx/sheet_extensions.h"

#include <gtest/gtest.h>

#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/worksheet_part.h"
#include "model/objects/sparkline.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"

namespace calvix::xlsx {
namespace {

// The sheets read here are put together from text: a main body and extension content, joined by
// worksheet() under a root that declares these prefixes for the x14: and xm: names used below.
// read_one() and read_parts() send the result through the worksheet reader and hand back a sheet
// with the notes. The tests then look at what the extension changed in the main rules, what it
// added, and whether a note tells of something skipped.
const std::string kX14 =
    "xmlns:x14='http://schemas.microsoft.com/office/spreadsheetml/2009/9/main' "
    "xmlns:xm='http://schemas.microsoft.com/office/excel/2006/main'";

// A main data-bar rule on B1:B9 carrying the extension id {ID-1}.
const std::string kMainBar =
    "<conditionalFormatting sqref='B1:B9'><cfRule type='dataBar' priority='1'><dataBar>"
    "<cfvo type='min'/><cfvo type='max'/><color rgb='FF638EC6'/></dataBar><extLst><ext "
    "uri='{B025F937-C7B1-47D3-B67F-A62EFF666E3E}'><x14:id>{ID-1}</x14:id></ext></extLst>"
    "</cfRule></conditionalFormatting>";

// The extension list comes after the body, so the main rules and their ids stand before the
// extended rules that refer to them.
std::string worksheet(std::string_view body, std::string_view ext_content) {
    return "<worksheet xmlns='" + testing::kMainNs + "' " + kX14 + "><sheetData/>" +
           std::string(body) + "<extLst><ext uri='{78C0D931-6437-407d-A8A1-0F90B4350D7D}'>" +
           std::string(ext_content) + "</ext></extLst></worksheet>";
}

// The id is the only link to a main rule: it must equal the x14:id in that rule's own extension
// list. The range in xm:sqref is the same as kMainBar's.
std::string extended_rule(std::string_view id, std::string_view inner) {
    return "<x14:conditionalFormattings><x14:conditionalFormatting><x14:cfRule type='dataBar' "
           "id='" +
           std::string(id) + "'>" + std::string(inner) +
           "</x14:cfRule><xm:sqref>B1:B9</xm:sqref></x14:conditionalFormatting>"
           "</x14:conditionalFormattings>";
}

// Holds the last sheet read, but the notes of all of them.
struct Read {
    model::Sheet sheet{"S"};
    ImportNotes notes;
};

Read read_parts(std::vector<std::string> parts) {
    std::vector<testing::TestEntry> entries;
    for (std::size_t i = 0; i < parts.size(); ++i)
        entries.emplace_back("s" + std::to_string(i) + ".xml", parts[i]);
    // One context serves all parts, as in a workbook, so an id or a note carried from one sheet to
    // the next would show.
    XlsxReadContext ctx = testing::context_of(entries);
    Read out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto sheet = read_worksheet_part(ctx, "s" + std::to_string(i) + ".xml", "S");
        EXPECT_TRUE(sheet.has_value());
        // Each sheet replaces the one before; a test of several sheets therefore checks the last.
        if (sheet) out.sheet = std::move(*sheet);
    }
    out.notes = ctx.notes;
    return out;
}

Read read_one(std::string_view body, std::string_view ext_content) {
    return read_parts({worksheet(body, ext_content)});
}

// std::get throws when the rule is of another kind, so this also requires the rule to have been
// read as a data bar.
bool gradient(const model::Sheet& sheet, std::size_t i = 0) {
    return std::get<model::CfRule::DataBar>((*sheet.cond_formats).at(i).rule.data).gradient;
}

const std::string kSkipped = "some x14 conditional format extensions were skipped";

TEST(SheetExtensions, DataBarGradientIsTakenOverByItsId) {
    // The extension repeats the min and max points of the main rule; that is no loss and leaves no
    // note.
    const Read solid =
        read_one(kMainBar, extended_rule("{ID-1}",
                                         "<x14:dataBar gradient='0'><x14:cfvo type='min'/>"
                                         "<x14:cfvo type='max'/></x14:dataBar>"));
    EXPECT_FALSE(gradient(solid.sheet));
    EXPECT_TRUE(solid.notes.empty());
    // Without a gradient attribute the bar keeps its gradient.
    const Read plain = read_one(kMainBar, extended_rule("{ID-1}", "<x14:dataBar/>"));
    EXPECT_TRUE(gradient(plain.sheet));
    EXPECT_TRUE(plain.notes.empty());
}

TEST(SheetExtensions, WhatTheModelLacksIsSkippedWithOneNote) {
    // gradient is the value expected after reading: false where the extension was used in part,
    // true where it was passed over and the main rule stands. An empty id means that the attribute
    // is left out.
    struct Case {
        const char* id;
        const char* inner;
        bool gradient;
    } cases[] = {
        // Bar lengths are dropped; the gradient is still taken over.
        {"{ID-1}", "<x14:dataBar gradient='0' minLength='0' maxLength='100'/>", false},
        {"{ID-1}",
         "<x14:dataBar gradient='0'><x14:negativeFillColor rgb='FFFF0000'/></x14:dataBar>", false},
        {"{ID-1}", "<x14:iconSet iconSet='3Stars'/>", true},
        {"{ID-9}", "<x14:dataBar gradient='0'/>", true},
        {"", "<x14:dataBar gradient='0'/>", true},
    };
    for (const Case& c : cases) {
        // Tests the first character: the last case gets a rule with no id attribute at all, not
        // one with id=''.
        const std::string rule =
            *c.id ? extended_rule(c.id, c.inner)
                  : "<x14:conditionalFormattings><x14:conditionalFormatting><x14:cfRule "
                    "type='dataBar'>" +
                        std::string(c.inner) +
                        "</x14:cfRule></x14:conditionalFormatting></x14:conditionalFormattings>";
        const Read read = read_one(kMainBar, rule);
        EXPECT_EQ(gradient(read.sheet), c.gradient) << c.inner;
        EXPECT_EQ(read.notes, ImportNotes{kSkipped}) << c.inner;
    }
}

TEST(SheetExtensions, IdOfARuleThatIsNoDataBarIsSkipped) {
    const std::string main =
        "<conditionalFormatting sqref='A1'><cfRule type='containsBlanks'><extLst><ext><x14:id>"
        "{ID-2}</x14:id></ext></extLst></cfRule></conditionalFormatting>";
    // The id does match here, but the rule it names has no gradient to set. The main rule stays
    // and the extension is noted as skipped.
    const Read read = read_one(main, extended_rule("{ID-2}", "<x14:dataBar gradient='0'/>"));
    EXPECT_EQ(read.sheet.cond_formats->size(), 1u);
    EXPECT_EQ(read.notes, ImportNotes{kSkipped});
}

TEST(SheetExtensions, IdsBelongToTheirOwnSheetAndTheNoteComesOnce) {
    // The later sheets name the first sheet's id over a data bar of their own
    // at the same index: no match there.
    const std::string ext = extended_rule("{ID-1}", "<x14:dataBar gradient='0'/>");
    const std::string bar_without_id =
        "<conditionalFormatting sqref='B1:B9'><cfRule type='dataBar'><dataBar/></cfRule>"
        "</conditionalFormatting>";
    // Only the first sheet has a rule with this id. Both later sheets skip their extension, yet
    // the shared notes hold the sentence once.
    const Read read = read_parts(
        {worksheet(kMainBar, ext), worksheet(bar_without_id, ext), worksheet(bar_without_id, ext)});
    // This is the third sheet's bar, which a match by position or by a leftover id would have made
    // solid.
    EXPECT_TRUE(gradient(read.sheet));
    EXPECT_EQ(read.notes, ImportNotes{kSkipped});
}

TEST(SheetExtensions, OtherExtensionContentChangesNothing) {
    // Elements of other kinds are passed over without a note, unlike conditional formats that
    // cannot be used.
    const Read read = read_one(kMainBar, "<x14:slicerList/><x14:ignoredErrors/>");
    EXPECT_TRUE(gradient(read.sheet));
    EXPECT_TRUE(read.notes.empty());
    EXPECT_TRUE(read.sheet.sparklines->empty());
    EXPECT_TRUE(read.sheet.validations->empty());
}

TEST(SheetExtensions, ValidationsFollowTheMainOnes) {
    const Read read = read_one(
        "<dataValidations count='1'><dataValidation type='whole' sqref='A1'><formula1>1"
        "</formula1></dataValidation></dataValidations>",
        "<x14:dataValidations count='2'><x14:dataValidation type='list' allowBlank='1'>"
        "<x14:formula1><xm:f>Lists!$A$1:$A$3</xm:f></x14:formula1><xm:sqref>D1:D9</xm:sqref>"
        "</x14:dataValidation><x14:dataValidation type='list'><xm:sqref>bad</xm:sqref>"
        "</x14:dataValidation></x14:dataValidations>");
    // One main and one extended validation: the second extended one has a range that does not
    // parse and is left out.
    ASSERT_EQ(read.sheet.validations->size(), 2u);
    EXPECT_EQ((*read.sheet.validations)[0].kind, model::ValidationKind::Whole);
    const model::Validation& ext = (*read.sheet.validations)[1];
    EXPECT_EQ(ext.kind, model::ValidationKind::List);
    // The formula is taken from the xm:f inside x14:formula1 and gets a leading '='.
    EXPECT_EQ(ext.f1, "=Lists!$A$1:$A$3");
    EXPECT_EQ(ext.ranges, std::vector<RangeRef>{*parse_range_ref("D1:D9")});
    EXPECT_TRUE(ext.allow_blank);
}

TEST(SheetExtensions, SparklineGroups) {
    // A sparkline needs a location of one cell: M5:M6 and the one without xm:sqref are left out. A
    // missing xm:f is accepted and gives an empty source, as for M4. 'stacked' becomes WinLoss,
    // and 'Column' with a capital is not recognised and falls back to Line. The last group has no
    // sparklines and adds nothing.
    const Read read = read_one(
        "",
        "<x14:sparklineGroups>"
        "<x14:sparklineGroup type='stacked' markers='1' high='1'><x14:colorSeries "
        "rgb='FF376092'/><x14:colorNegative rgb='FFD00000'/><x14:sparklines>"
        "<x14:sparkline><xm:f> Data!A2:L2 </xm:f><xm:sqref>M2</xm:sqref></x14:sparkline>"
        "<x14:sparkline><xm:f>Data!A3:L3</xm:f><xm:sqref> $M$3 </xm:sqref></x14:sparkline>"
        "<x14:sparkline><xm:sqref>M4</xm:sqref></x14:sparkline>"
        "<x14:sparkline><xm:f>Data!A5:L5</xm:f><xm:sqref>M5:M6</xm:sqref></x14:sparkline>"
        "<x14:sparkline><xm:f>Data!A7:L7</xm:f></x14:sparkline>"
        "</x14:sparklines></x14:sparklineGroup>"
        "<x14:sparklineGroup type='column'><x14:sparklines><x14:sparkline><xm:f>B1:B3</xm:f>"
        "<xm:sqref>C1</xm:sqref></x14:sparkline></x14:sparklines></x14:sparklineGroup>"
        "<x14:sparklineGroup type='Column' markers='yes'><x14:sparklines><x14:sparkline>"
        "<xm:sqref>D1</xm:sqref></x14:sparkline></x14:sparklines></x14:sparklineGroup>"
        "<x14:sparklineGroup type='line'/>"
        "</x14:sparklineGroups>");
    using model::SparklineKind;
    // The file's FF376092 carries alpha in front; the model's colour is the remaining six digits.
    const model::Color blue = model::Color::rgb(0x376092);
    const model::Color automatic = model::Color::automatic();
    // Positions count from zero, so M2 is {1, 12}. Kind, colour and the flag are stated once on a
    // group and repeated in each of its sparklines; markers='yes' leaves the flag false, and a
    // group without colorSeries gets the automatic colour.
    EXPECT_EQ(*read.sheet.sparklines,
              (std::vector<model::Sparkline>{
                  {CellRef{1, 12}, "Data!A2:L2", SparklineKind::WinLoss, blue, true},
                  {CellRef{2, 12}, "Data!A3:L3", SparklineKind::WinLoss, blue, true},
                  {CellRef{3, 12}, "", SparklineKind::WinLoss, blue, true},
                  {CellRef{0, 2}, "B1:B3", SparklineKind::Column, automatic, false},
                  {CellRef{0, 3}, "", SparklineKind::Line, automatic, false},
              }));
    EXPECT_TRUE(read.notes.empty());
}

}  // namespace
}  // namespace calvix::xlsx
