// calc/pass/tests/block_range_read_test.cpp — a range whose last rows show
// the rest of a whole-column spill the sheet keeps whole, read as the rows
// above with that rest standing for the others: element for element what
// the range read in full holds, and the aggregates over it the same.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/pass/range_read.h"
#include "calc/tests/recalc_fixture.h"
#include "calc/tests/recalc_scenarios.h"
#include "core/limits.h"
#include "core/value.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::Document;

constexpr std::uint32_t kBlockRows = 1200;
constexpr std::uint32_t kColK = 10;

// C1:C1200 numbers (C7 left blank), K1 = `spill` over the whole column K,
// and aggregates over parts of K beside it; recalculated, then edited so
// that the aggregates read K's block as kept by the sheet.
void fill_beside(Document& doc, const std::string& spill, bool iterative) {
    doc.wb().calc.iterative = iterative;
    for (std::uint32_t r = 1; r <= kBlockRows; ++r)
        if (r != 7) doc.put("C" + std::to_string(r), std::to_string(r % 13 + 1));
    doc.put("K1", spill);
    doc.put("M1", "=SUM(K:K)");
    doc.put("M2", "=COUNT(K:K)");
    doc.put("M3", "=AVERAGE(K:K)");
    doc.put("M4", "=SUM(K300:K1048576)");
    doc.put("M5", "=COUNT(K5000:K1048576)");
    doc.put("M6", "=SUM(K1:K600000)");
    doc.put("M7", "=SUM(J:K)");
    doc.recalc_all();
    doc.edit("C5", "40");
}

struct BlockCase {
    const char* spill;
    bool kept_rest;  // whether the rest may stand for its cells
};

// Whether range_over_block answers for `range` as `expect_answer` says,
// and, when it answers, with the full read's elements.
void expect_same_read_in(testing::Pass& pass, const RangeRef& range, bool expect_answer) {
    const std::optional<Value> over = pass.host.range_over_block(0, range);
    ASSERT_EQ(over.has_value(), expect_answer);
    if (!over) return;
    const std::vector<Value> full = pass.host.read_range(0, range);
    ASSERT_TRUE(over->is_array());
    const Array& a = over->as_array();
    EXPECT_TRUE(a.has_rest());
    ASSERT_EQ(a.full_rows() * a.full_cols(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        const Value& e = a.element(i / a.full_cols(), i % a.full_cols());
        if (!same_bits(e, full[i])) {
            ADD_FAILURE() << "element " << i << ": " << testing::show(e) << " against "
                          << testing::show(full[i]);
            return;
        }
    }
}

// The read of `range` through range_over_block, when it answers, is the
// full read's, element for element: over the block the sheet keeps, and
// over the array K1 makes in the pass (which replaces that block).
void expect_same_read(Document& doc, const RangeRef& range, bool expect_answer) {
    for (const bool anchor_first : {false, true}) {
        SCOPED_TRACE(range.to_a1() + (anchor_first ? " with K1 evaluated" : ""));
        testing::Pass pass(doc.book);
        if (anchor_first) {
            (void)pass.deep(0, 0, kColK);
            if (expect_answer) ASSERT_FALSE(pass_spills_on(pass.host.spills, 0).empty());
        }
        expect_same_read_in(pass, range, expect_answer);
    }
}

TEST(BlockRangeReadTest, ARestStandingForItsCellsReadsAsTheFullRead) {
    const BlockCase cases[] = {
        {"=C:C*2", true},     // numeric rest 0
        {"=C:C&\"\"", true},  // text rest
        {"=1/C:C", true},     // error rest
        {"=C:C", true},       // blank rest
        {"=C:C>0", true},     // logical rest
        {"=C:C+1", true},     // whole numbers: no partial sum rounds
        {"=C:C+0.5", true},   // halves over whole numbers and halves
        {"=C:C+0.1", false},  // a rest that would round is added cell by cell
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.spill);
        Document doc;
        fill_beside(doc, c.spill, false);
        ASSERT_EQ(doc.spill_of("K1"), "K:K");
        ASSERT_FALSE(doc.wb().sheet(0).spill_blocks->empty());
        const RangeRef whole{{0, kColK}, {kLastRow, kColK}};
        expect_same_read(doc, whole, c.kept_rest);
        expect_same_read(doc, RangeRef{{299, kColK}, {kLastRow, kColK}}, c.kept_rest);   // offset
        expect_same_read(doc, RangeRef{{4999, kColK}, {kLastRow, kColK}}, c.kept_rest);  // below
        expect_same_read(doc, RangeRef{{0, kColK}, {599'999, kColK}}, c.kept_rest);      // partial
        // Cells outside the block in the range's rows: read in full.
        expect_same_read(doc, RangeRef{{0, kColK - 1}, {kLastRow, kColK}}, false);
        // Too few rest cells to be worth it.
        expect_same_read(doc, RangeRef{{0, kColK}, {kBlockRows + 10, kColK}}, false);
    }
}

TEST(BlockRangeReadTest, ContentUnderTheSpillLeavesNoBlockToRead) {
    Document doc;
    fill_beside(doc, "=C:C*2", false);
    doc.edit("K9000", "x");
    EXPECT_EQ(doc.shown("K1"), "#SPILL!");
    expect_same_read(doc, RangeRef{{0, kColK}, {kLastRow, kColK}}, false);
    EXPECT_EQ(doc.shown("M1"), "#SPILL!");  // the anchor's own value
    EXPECT_EQ(doc.shown("M2"), "0");
}

TEST(BlockRangeReadTest, AggregatesOverAKeptBlockGiveWhatAFullRecalculationGives) {
    const char* const spills[] = {"=C:C*2", "=C:C&\"\"", "=1/C:C",  "=C:C",
                                  "=C:C+1", "=C:C+0.5",  "=C:C+0.1"};
    for (const bool iterative : {false, true})
        for (const char* spill : spills) {
            SCOPED_TRACE(std::string(spill) + (iterative ? " iterative" : ""));
            Document doc;
            fill_beside(doc, spill, iterative);
            const std::pair<const char*, const char*> edits[] = {
                {"C5", "41"}, {"C1300", "3"}, {"C1300", ""}};
            const char* const shown[] = {"M1", "M2", "M3", "M4", "M5", "M6", "M7"};
            testing::expect_edits_give_full_recalc(doc, edits, shown);
        }
}

// The spill's element beside each number of C, and what K's rest is.
struct RestSum {
    const char* spill;
    double (*element)(double c);
};

// SUM over K, after the edit and after a full recalculation, has the bits
// of K's every element added one by one down the column from -0: a rest
// taken once for its cells only where no addition rounds.
TEST(BlockRangeReadTest, SumOverANonZeroRestIsTheSumAddedCellByCell) {
    const RestSum cases[] = {
        {"=C:C+1", [](double c) { return c + 1; }},
        {"=C:C+0.5", [](double c) { return c + 0.5; }},
        {"=C:C+0.1", [](double c) { return c + 0.1; }},
        {"=C:C*0.1+3", [](double c) { return c * 0.1 + 3; }},
        {"=C:C-2^52", [](double c) { return c - 4503599627370496.0; }},
    };
    for (const bool iterative : {false, true})
        for (const RestSum& c : cases) {
            SCOPED_TRACE(std::string(c.spill) + (iterative ? " iterative" : ""));
            Document doc;
            fill_beside(doc, c.spill, iterative);
            double expected = -0.0;
            for (std::uint32_t r = 1; r <= kLastRow + 1; ++r) {
                const double in = r == 5 ? 40 : r == 7 || r > kBlockRows ? 0 : r % 13 + 1;
                expected += c.element(in);
            }
            Document twin;
            twin.book.wb = doc.wb();
            twin.recalc_all();
            for (Document* d : {&doc, &twin}) {
                const Value sum = d->wb().sheet(0).value_at(0, 12);
                ASSERT_TRUE(sum.is_number()) << testing::show(sum);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(sum.as_number()),
                          std::bit_cast<std::uint64_t>(expected))
                    << sum.as_number() << " against " << expected;
            }
        }
}

}  // namespace
}  // namespace calvix::calc
