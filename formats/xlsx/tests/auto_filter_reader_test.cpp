// Tests of the autoFilter reader: every criterion kind, the order of
// preference among condition elements, and the columns it leaves out.
#include "formats/xlsx/auto_filter_reader.h"

#include <gtest/gtest.h>

#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/tests/xml_fixture.h"
#include "formats/xlsx/worksheet_part.h"

namespace calvix::xlsx {
namespace {

using model::Color;
using model::FilterCriterion;

using testing::tree;

// Entry 0 is the only dxf, with a red fill foreground and a blue font. The two colours differ so
// that a colorFilter case shows by its result which of them was taken, and any dxfId above 0
// points past the end of the list.
XlsxReadContext context_with_dxfs() {
    XlsxReadContext ctx = testing::context_of({});
    model::Style dxf;
    dxf.fill.fg = Color::rgb(0xFF0000);
    dxf.font.color = Color::rgb(0x0000FF);
    ctx.dxfs.push_back(dxf);
    return ctx;
}

// The criteria of an autoFilter over A1:D9 holding `columns`.
std::vector<model::ColumnCriterion> criteria(XlsxReadContext& ctx, const std::string& columns) {
    const auto filter =
        read_auto_filter(ctx, tree("<autoFilter ref='A1:D9'>" + columns + "</autoFilter>"));
    // A non-fatal check, since gtest's ASSERT macros need a function that returns void. It also
    // keeps an unread autoFilter from passing as "no criteria" in the tests that expect an empty
    // list.
    EXPECT_TRUE(filter.has_value());
    return filter ? filter->criteria : std::vector<model::ColumnCriterion>{};
}

// Every case must give exactly one criterion and no note, so input that is merely odd is settled
// silently. A filter without val is passed over while the spaces in ' b ' stay, a third
// customFilter is ignored, and blank='yes' counts as false.
TEST(AutoFilterReader, EachCriterionKind) {
    using Custom = FilterCriterion::Custom;
    // The top10 cases fix how val becomes a count: 2e9 is cut to 1000000000, -3 is raised to 0,
    // 7.9 loses its fraction and gives 7, and inf gives 10 just as a missing val does. An
    // unreadable cellColor means the fill, as a missing one does, and only '0' in these cases
    // picks the font colour.
    struct Case {
        std::string column;
        FilterCriterion expected;
    } cases[] = {
        {"<filters blank='1'><filter val='a'/><dateGroupItem year='2020'/><filter/>"
         "<filter val=' b '/></filters>",
         {FilterCriterion::Values{{"a", " b "}, true}}},
        {"<filters blank='yes'><filter val='x'/></filters>",
         {FilterCriterion::Values{{"x"}, false}}},
        {"<customFilters and='1'><customFilter operator='greaterThanOrEqual' val='10'/>"
         "<customFilter operator='lessThan' val='20'/><customFilter val='30'/></customFilters>",
         {Custom{{">=", "10"}, {{"<", "20"}}, true}}},
        {"<customFilters><customFilter/></customFilters>",
         {Custom{{"=", ""}, std::nullopt, false}}},
        {"<top10 val='5' percent='1'/>", {FilterCriterion::Top10{false, true, 5}}},
        {"<top10 top='0' val='2e9'/>", {FilterCriterion::Top10{true, false, 1000000000}}},
        {"<top10 top='x' val='-3'/>", {FilterCriterion::Top10{false, false, 0}}},
        {"<top10 val='7.9'/>", {FilterCriterion::Top10{false, false, 7}}},
        {"<top10/>", {FilterCriterion::Top10{false, false, 10}}},
        {"<top10 val='inf'/>", {FilterCriterion::Top10{false, false, 10}}},
        {"<dynamicFilter type='aboveAverage'/>", {FilterCriterion::AboveAverage{true}}},
        {"<dynamicFilter type='belowAverage'/>", {FilterCriterion::AboveAverage{false}}},
        {"<colorFilter dxfId='0'/>", {FilterCriterion::FillColor{Color::rgb(0xFF0000)}}},
        {"<colorFilter dxfId='0' cellColor='maybe'/>",
         {FilterCriterion::FillColor{Color::rgb(0xFF0000)}}},
        {"<colorFilter dxfId='0' cellColor='0'/>",
         {FilterCriterion::FontColor{Color::rgb(0x0000FF)}}},
        {"<iconFilter iconSet='3Arrows' iconId='2'/>", {FilterCriterion::Icon{"3Arrows", 2}}},
        {"<iconFilter iconSet='3Flags'/>", {FilterCriterion::Icon{"3Flags", std::nullopt}}},
        // filters wins over the elements after it in the order of preference
        {"<customFilters><customFilter val='1'/></customFilters><filters><filter val='v'/>"
         "</filters>",
         {FilterCriterion::Values{{"v"}, false}}},
        {"<iconFilter iconSet='3Flags'/><top10 val='3'/>",
         {FilterCriterion::Top10{false, false, 3}}},
    };
    for (const Case& c : cases) {
        // A fresh context for each case, so that a note left by one column cannot show up in the
        // check of the next.
        XlsxReadContext ctx = context_with_dxfs();
        const auto got = criteria(ctx, "<filterColumn colId='2'>" + c.column + "</filterColumn>");
        // Fatal, because the lines below index got[0].
        ASSERT_EQ(got.size(), 1u) << c.column;
        // The criterion carries the colId as written, counted from zero within the range.
        EXPECT_EQ(got[0].first, 2u) << c.column;
        EXPECT_EQ(got[0].second, c.expected) << c.column;
        EXPECT_TRUE(ctx.notes.empty()) << c.column;
    }
}

// Operator names match exactly: a capital letter or a leading space makes the name unknown, and an
// unknown name reads as "=", the same as 'equal'.
TEST(AutoFilterReader, CustomFilterOperators) {
    const std::pair<const char*, const char*> cases[] = {
        {"notEqual", "<>"},   {"greaterThan", ">"},      {"greaterThanOrEqual", ">="},
        {"lessThan", "<"},    {"lessThanOrEqual", "<="}, {"equal", "="},
        {"GreaterThan", "="}, {" lessThan", "="},
    };
    for (const auto& [op, sign] : cases) {
        // The value is written as &lt;5 because a bare < may not stand in an XML attribute. It
        // reads back as "<5", which looks like a condition itself, so the check also shows that
        // the sign comes from the operator alone and the value's text is left whole.
        const auto condition = read_custom_filter(
            tree(std::string("<customFilter operator='") + op + "' val='&lt;5'/>"));
        EXPECT_EQ(condition, (FilterCriterion::Condition{sign, "<5"})) << op;
    }
}

// Each column here lacks something a criterion needs: a colId that is present and not negative, a
// criterion element, at least one customFilter, a dxfId within the list, or an iconSet. The last
// one fails on case, since 'AboveAverage' is not 'aboveAverage'.
TEST(AutoFilterReader, ColumnsThatAreLeftOut) {
    const char* skipped[] = {
        "<filterColumn><filters><filter val='a'/></filters></filterColumn>",
        "<filterColumn colId='-1'><filters/></filterColumn>",
        "<filterColumn colId='0'/>",
        "<filterColumn colId='0'><customFilters/></filterColumn>",
        "<filterColumn colId='0'><colorFilter dxfId='1'/></filterColumn>",
        "<filterColumn colId='0'><colorFilter/></filterColumn>",
        "<filterColumn colId='0'><iconFilter iconId='1'/></filterColumn>",
        "<filterColumn colId='0'><dynamicFilter type='AboveAverage'/></filterColumn>",
    };
    for (const char* column : skipped) {
        XlsxReadContext ctx = context_with_dxfs();
        // The criteria helper also expects the filter itself to read, so a column that is left out
        // must not cost the sheet its autoFilter.
        EXPECT_TRUE(criteria(ctx, column).empty()) << column;
    }
}

// Both a named date type and a dynamicFilter without a type count as date filters. There are two
// of them in the input and one note in the result, and the columns after them are still read.
TEST(AutoFilterReader, DateFiltersAddOneNoteAndNoCriterion) {
    XlsxReadContext ctx = context_with_dxfs();
    const auto got = criteria(ctx,
                              "<filterColumn colId='0'><dynamicFilter type='today'/></filterColumn>"
                              "<filterColumn colId='1'><dynamicFilter/></filterColumn>"
                              "<filterColumn colId='1'><filters><filter val='x'/></filters>"
                              "</filterColumn>"
                              "<filterColumn colId='1'><top10 val='1'/></filterColumn>");
    ASSERT_EQ(got.size(), 2u);
    // Two entries for the same column stay two entries, in document order.
    EXPECT_EQ(got[0].second.kind(), FilterCriterion::Kind::Values);
    // Both entries have colId 1. Joining them, or letting the later replace the earlier, would
    // fail the size check above.
    EXPECT_EQ(got[1].second.kind(), FilterCriterion::Kind::Top10);
    EXPECT_EQ(ctx.notes, (ImportNotes{"date filters in AutoFilters are not supported"}));
}

// A missing ref, half a range and a range with a sheet name all leave no filter. Spaces around the
// ref and dollar signs are accepted.
TEST(AutoFilterReader, RangeMustRead) {
    XlsxReadContext ctx = context_with_dxfs();
    EXPECT_FALSE(read_auto_filter(ctx, tree("<autoFilter/>")).has_value());
    EXPECT_FALSE(read_auto_filter(ctx, tree("<autoFilter ref='A1:'/>")).has_value());
    EXPECT_FALSE(read_auto_filter(ctx, tree("<autoFilter ref='Sheet1!A1:B2'/>")).has_value());
    const auto plain = read_auto_filter(ctx, tree("<autoFilter ref=' $B$2:A10 '/>"));
    ASSERT_TRUE(plain.has_value());
    // The corners are put in order for rows and columns separately: B2 is row 1, column 1 and A10
    // is row 9, column 0, so the range runs from {1, 0} to {9, 1}.
    EXPECT_EQ(plain->range, (RangeRef{{1, 0}, {9, 1}}));
    EXPECT_TRUE(plain->criteria.empty());
}

TEST(AutoFilterReader, ALaterSheetFilterReplacesOrClearsTheEarlier) {
    // Overwritten by each filter_of call, so the notes of one read must be checked before the next
    // call.
    ImportNotes notes;
    const auto filter_of = [&notes](const std::string& elements) {
        // These cases go through the whole worksheet reader, because the choice between two
        // autoFilter elements is made there and read_auto_filter sees one element at a time.
        XlsxReadContext ctx =
            testing::context_of({{"s.xml", testing::worksheet_xml("", elements)}});
        auto sheet = read_worksheet_part(ctx, "s.xml", "S");
        EXPECT_TRUE(sheet.has_value());
        notes = ctx.notes;
        return sheet ? *sheet->autofilter : std::nullopt;
    };
    const auto second = filter_of("<autoFilter ref='A1:B5'/><autoFilter ref='C1:D5'/>");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->range, (RangeRef{{0, 2}, {4, 3}}));
    EXPECT_TRUE(notes.empty());
    // A filter whose range does not read goes, and the open says so.
    EXPECT_FALSE(filter_of("<autoFilter ref='A1:B5'/><autoFilter ref='bad'/>").has_value());
    // The comparison is with the full list, so this one note is all the read may leave. The first
    // filter, A1:B5, was readable and still does not come back once the later one fails.
    EXPECT_EQ(
        notes,
        ImportNotes{"sheet \"S\": an autofilter was dropped; its range \"bad\" does not read"});
    // Corners given the wrong way round still make the range.
    const auto reversed = filter_of("<autoFilter ref='A2:S1'/>");
    ASSERT_TRUE(reversed.has_value());
    // A2 is row 1, column 0 and S1 is row 0, column 18, which gives {0, 0} to {1, 18} and no note.
    EXPECT_EQ(reversed->range, (RangeRef{{0, 0}, {1, 18}}));
    EXPECT_TRUE(notes.empty());
}

}  // namespace
}  // namespace calvix::xlsx
