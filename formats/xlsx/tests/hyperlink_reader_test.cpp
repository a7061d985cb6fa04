// Tests of the hyperlinks reader: how the target is made from the
// relationship and the location, and the cell and byte limits of a sheet.
#include "formats/xlsx/hyperlink_reader.h"

#include <gtest/gtest.h>

#include "formats/shared/tests/zip_builder.h"
#include "formats/xlsx/tests/xml_fixture.h"
#include "model/objects/hyperlink.h"

namespace calvix::xlsx {
namespace {

using testing::tree;

// The id rId1 stands twice, and the cases below expect the address of the first entry, so a lookup
// that let the later one win would fail them. rId2 exists but has an empty address, while rId9,
// used below, is absent; both must fall back to the location alone.
const std::vector<PartRelationship> kRels = {
    {"rId1", "hyperlink", "https://example.com/a b", true, "https://example.com/a b"},
    {"rId2", "hyperlink", "", true, ""},
    // A link whose relationship forgot TargetMode keeps its address as written.
    {"rId3", "hyperlink", "xl/worksheets/http:/x.org", false, "http://x.org"},
    {"rId1", "hyperlink", "https://second.example", true, "https://second.example"},
};

// Wraps the children in one hyperlinks element and starts from an empty sheet and a zero budget,
// so no limit carries over between calls. A test that inspects the budget or reads twice into one
// sheet has to call read_hyperlinks itself.
model::Sheet read(XlsxReadContext& ctx, std::string_view children) {
    model::Sheet sheet{"Links"};
    HyperlinkBudget budget;
    read_hyperlinks(ctx, sheet.name, tree("<hyperlinks>" + std::string(children) + "</hyperlinks>"),
                    kRels, sheet, budget);
    return sheet;
}

// The last field of each expected link is true when the target comes from a relationship's address
// and false when only a location gives it. An address and a location are joined with one '#', and
// an empty location adds none. Leading '#' signs of a lone location are all stripped, so
// '##Sheet2!A1' gives 'Sheet2!A1' and '###' gives no link. An empty tooltip stays an empty string,
// distinct from a missing one.
TEST(HyperlinkReader, TargetsFromRelationshipAndLocation) {
    struct Case {
        const char* attrs;
        std::optional<model::Hyperlink> expected;
    } cases[] = {
        {"r:id='rId1' location='Part2' tooltip='Go'",
         model::Hyperlink{"https://example.com/a b#Part2", "Go", true}},
        {"r:id='rId1'", model::Hyperlink{"https://example.com/a b", std::nullopt, true}},
        {"r:id='rId3'", model::Hyperlink{"http://x.org", std::nullopt, true}},
        {"location='##Sheet2!A1'", model::Hyperlink{"Sheet2!A1", std::nullopt, false}},
        {"location=\"'My Sheet'!B2\" tooltip=''", model::Hyperlink{"'My Sheet'!B2", "", false}},
        {"r:id='rId2' location='#Here'", model::Hyperlink{"Here", std::nullopt, false}},
        {"r:id='rId9' location='There'", model::Hyperlink{"There", std::nullopt, false}},
        {"r:id='rId1' location=''",
         model::Hyperlink{"https://example.com/a b", std::nullopt, true}},
        {"location='###' tooltip='tip only'", std::nullopt},
        {"tooltip='tip only'", std::nullopt},
        {"r:id='rId2'", std::nullopt},
    };
    for (const Case& c : cases) {
        XlsxReadContext ctx = testing::context_of({});
        const model::Sheet sheet = read(ctx, std::string("<hyperlink ref='B3' ") + c.attrs + "/>");
        // Without a target no entry is made at all, even when a tooltip is present.
        if (!c.expected) {
            EXPECT_TRUE(sheet.hyperlinks->empty()) << c.attrs;
            continue;
        }
        ASSERT_EQ(sheet.hyperlinks->size(), 1u) << c.attrs;
        // CellRef takes the row first and counts from zero, so B3 is {2, 1}.
        EXPECT_EQ(sheet.hyperlinks->at(CellRef{2, 1}), *c.expected) << c.attrs;
    }
}

TEST(HyperlinkReader, RangesBadRefsAndTheLaterLinkOfACell) {
    XlsxReadContext ctx = testing::context_of({});
    const model::Sheet sheet = read(ctx,
                                    "<hyperlink ref='A1:B2' location='First'/>"
                                    "<hyperlink location='NoRef'/>"
                                    "<hyperlink ref='A1:' location='Bad'/>"
                                    "<hyperlink ref='B2' location='Second'/>"
                                    "<other ref='C3' location='Ignored'/>");
    // A1:B2 fills four cells and the later B2 link replaces one of them, so the count stays four.
    // The link without a ref, the one with the half range 'A1:' and the foreign element add
    // neither a cell nor a note.
    ASSERT_EQ(sheet.hyperlinks->size(), 4u);
    EXPECT_EQ(sheet.hyperlinks->at(CellRef{0, 0}).target, "First");
    EXPECT_EQ(sheet.hyperlinks->at(CellRef{1, 0}).target, "First");
    EXPECT_EQ(sheet.hyperlinks->at(CellRef{1, 1}).target, "Second");
    EXPECT_TRUE(ctx.notes.empty());
}

TEST(HyperlinkReader, CellLimitKeepsTheFirstCellsRowByRow) {
    XlsxReadContext ctx = testing::context_of({});
    model::Sheet sheet{"Links"};
    HyperlinkBudget budget;
    read_hyperlinks(ctx, sheet.name,
                    tree("<hyperlinks><hyperlink ref='A1:Z1000' location='X'/>"
                         "<hyperlink ref='AA1' location='Late'/></hyperlinks>"),
                    kRels, sheet, budget);
    EXPECT_EQ(sheet.hyperlinks->size(), 10000u);
    // The range is 26 columns wide, so 384 full rows take 9,984 cells and the remaining 16 are A
    // to P of row 385, the last at {384, 15}.
    EXPECT_TRUE(sheet.hyperlinks->contains(CellRef{383, 25}));  // Z384
    EXPECT_TRUE(sheet.hyperlinks->contains(CellRef{384, 15}));  // P385
    EXPECT_FALSE(sheet.hyperlinks->contains(CellRef{384, 16}));
    // AA1 lies in the first row but is read after the limit was reached: reading order decides
    // what is kept, not position.
    EXPECT_FALSE(sheet.hyperlinks->contains(CellRef{0, 26}));
    // Both links lose cells, yet the sheet gets a single note.
    EXPECT_EQ(ctx.notes,
              (ImportNotes{"sheet \"Links\": hyperlinks past the first 10000 cells were dropped"}));
    // A second hyperlinks element of the same sheet reads nothing more.
    read_hyperlinks(ctx, sheet.name,
                    tree("<hyperlinks><hyperlink ref='AB1' location='Y'/></hyperlinks>"), kRels,
                    sheet, budget);
    // AB1 was not linked before, so accepting it would have raised the count to 10,001.
    EXPECT_EQ(sheet.hyperlinks->size(), 10000u);
}

TEST(HyperlinkReader, ExactlyTheCellLimitAddsNoNote) {
    XlsxReadContext ctx = testing::context_of({});
    // Ten columns by 1,000 rows is exactly 10,000 cells; the note belongs to the first cell
    // dropped, not to the last one that fits.
    const model::Sheet sheet = read(ctx, "<hyperlink ref='A1:J1000' location='X'/>");
    EXPECT_EQ(sheet.hyperlinks->size(), 10000u);
    EXPECT_TRUE(ctx.notes.empty());
}

TEST(HyperlinkReader, ByteLimitCountsTargetAndTooltipOfEachCell) {
    // 1,000 bytes of target and 48 of tooltip a cell: 8,004 cells fit in
    // 8,388,608 bytes (8,388,192), the 8,005th would pass it.
    const std::string target(1000, 'a');
    const std::string tooltip(48, 't');
    XlsxReadContext ctx = testing::context_of({});
    model::Sheet sheet{"Big"};
    HyperlinkBudget budget;
    read_hyperlinks(ctx, sheet.name,
                    tree("<hyperlinks><hyperlink ref='A1:A8000' location='" + target +
                         "' tooltip='" + tooltip + "'/><hyperlink ref='B1:B10' location='" +
                         target + "' tooltip='" + tooltip + "'/></hyperlinks>"),
                    kRels, sheet, budget);
    // Column A takes 8,000 cells, leaving room for B1 to B4. The count is below 10,000, so it is
    // the byte limit that stops the read here.
    EXPECT_EQ(sheet.hyperlinks->size(), 8004u);
    EXPECT_TRUE(sheet.hyperlinks->contains(CellRef{3, 1}));
    EXPECT_FALSE(sheet.hyperlinks->contains(CellRef{4, 1}));
    // The text is charged again for each cell of a range, and the cell that did not fit is not
    // charged.
    EXPECT_EQ(budget.bytes, 8004u * 1048u);
    EXPECT_EQ(ctx.notes,
              (ImportNotes{"sheet \"Big\": hyperlink targets past 8388608 bytes were dropped"}));
}

TEST(HyperlinkReader, WholeSheetRangeStopsAtTheLimit) {
    XlsxReadContext ctx = testing::context_of({});
    // This range has 16,384 by 1,048,576 cells, about 17 billion and more than 32 bits can count,
    // so the reader must stop at the limit instead of walking the rest.
    const model::Sheet sheet = read(ctx, "<hyperlink ref='A1:XFD1048576' location='X'/>");
    EXPECT_EQ(sheet.hyperlinks->size(), 10000u);
    EXPECT_EQ(ctx.notes.size(), 1u);
}

}  // namespace
}  // namespace calvix::xlsx
