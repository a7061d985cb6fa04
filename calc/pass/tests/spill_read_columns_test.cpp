// calc/pass/tests/spill_read_columns_test.cpp — whole columns read together
// by one call while an array of several rows stands in one of them, or
// while they lie on sheets whose cells end on different rows: the ranges of
// the call are cut alike, so the criteria functions, GROUPBY and CORREL
// pair them cell by cell as the plain evaluation and LibreOffice do,
// whether the array was there when the book was opened or came by an edit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "calc/tests/plain_eval_fixture.h"
#include "calc/tests/range_fixture.h"
#include "calc/tests/recalc_fixture.h"

namespace calvix::calc {
namespace {

using testing::Document;

// The formulas, one a column along row 1 from J, so that they widen the
// sheet's cells by no row, with the value LibreOffice gives over the same
// cells in every shape below (INDEX and MATCH standing for XLOOKUP; it has
// no GROUPBY).
struct Probe {
    const char* formula;
    const char* libreoffice;
};

constexpr std::size_t kGroupBy = 3;
constexpr Probe kProbes[] = {
    {"=SUMIFS(C:C,A:A,\"k1\")", "4"},
    {"=COUNTIFS(A:A,\"k1\",C:C,\">0\")", "2"},
    {"=MINIFS(C:C,A:A,\"k2\")", "2"},
    {"=ROWS(GROUPBY(A:A,C:C,SUM,0,0))", ""},
    {"=AVERAGEIFS(B:B,C:C,\">0\")", "2"},
    {"=MAXIFS(B:B,A:A,\"k1\")", "3"},
    {"=SUMIFS(B:B,C:C,\">0\")", "6"},
    {"=AVERAGEIFS(C:C,A:A,\"k1\")", "2"},
    {"=COUNTIFS(C:C,\">0\",B:B,\">0\")", "3"},
    {"=SUMIF(C:C,\">0\",B:B)", "6"},
    {"=SUMPRODUCT((A:A=\"k1\")*C:C)", "4"},
    {"=XLOOKUP(\"k2\",A:A,C:C)", "2"},
    {"=CORREL(B:B,C:C)", "1"},
};

std::string probe_cell(std::size_t i) {
    return std::string(1, char('J' + i)) + "1";
}

// A1:A3 k1, k2, k1; B1:B3 and C1:C3 1, 2, 3; the probes.
void put_base(Document& doc) {
    const char* const keys[] = {"k1", "k2", "k1"};
    for (int r = 0; r < 3; ++r) {
        const std::string row = std::to_string(r + 1);
        doc.put("A" + row, keys[r]);
        doc.put("B" + row, std::to_string(r + 1));
        doc.put("C" + row, std::to_string(r + 1));
    }
    for (std::size_t i = 0; i < std::size(kProbes); ++i) doc.put(probe_cell(i), kProbes[i].formula);
}

// An array placed on the sheet: a dynamic one at its anchor, or a legacy
// one over a block.
struct Placed {
    const char* at;
    const char* formula;
    const char* block = nullptr;  // a legacy array's block
};

void place(Document& doc, const Placed& p) {
    if (p.block != nullptr) {
        doc.put_array(range_testing::range(p.block), p.formula);
    } else {
        doc.put(p.at, p.formula);
    }
}

std::vector<CellKey> placed_cells(const Placed& p) {
    std::vector<CellKey> out;
    if (p.block == nullptr) return {testing::at(p.at)};
    const RangeRef block = range_testing::range(p.block);
    for (std::uint32_t r = block.start.row; r <= block.end.row; ++r)
        for (std::uint32_t c = block.start.col; c <= block.end.col; ++c) out.push_back({0, r, c});
    return out;
}

// Every probe as the plain evaluation gives it and as LibreOffice does;
// the rows of the GROUPBY, k1, k2 and the blank key, when `groups` is not 0.
void expect_probes(Document& doc, std::size_t groups) {
    for (std::size_t i = 0; i < std::size(kProbes); ++i) {
        const std::string cell = probe_cell(i);
        const std::string got = doc.shown(cell);
        EXPECT_EQ(got, testing::plain_value(doc.book, kProbes[i].formula, cell))
            << kProbes[i].formula;
        if (*kProbes[i].libreoffice != '\0')
            EXPECT_EQ(got, kProbes[i].libreoffice) << kProbes[i].formula;
    }
    if (groups != 0) EXPECT_EQ(doc.shown(probe_cell(kGroupBy)), std::to_string(groups));
}

struct Shape {
    const char* name;
    std::vector<Placed> arrays;
    // The rows of the GROUPBY; 0 where its keys are more than k1, k2 and
    // the blank.
    std::size_t groups;
};

std::vector<Shape> shapes() {
    return {
        {"no array", {}, 3},
        {"SEQUENCE(3) in C6", {{"C6", "=SEQUENCE(3)"}}, 3},
        {"SORT(C1:C3) in B6", {{"B6", "=SORT(C1:C3)"}}, 3},
        {"SORT(C1:C3) in B8", {{"B8", "=SORT(C1:C3)"}}, 3},
        {"SEQUENCE(3) in A8", {{"A8", "=SEQUENCE(3)"}}, 0},
        {"legacy C1:C2*3 in B8:B9", {{"B8", "=C1:C2*3", "B8:B9"}}, 3},
        {"one-row SEQUENCE(1,3) in C6", {{"C6", "=SEQUENCE(1,3)"}}, 3},
        {"SEQUENCE(3) in H6, a column no probe reads", {{"H6", "=SEQUENCE(3)"}}, 3},
        {"SEQUENCE(3) in C6, then SORT(C1:C3) in B10",
         {{"C6", "=SEQUENCE(3)"}, {"B10", "=SORT(C1:C3)"}},
         3},
    };
}

TEST(SpillReadColumns, ArraysOpenedWithTheBookGiveThePlainValues) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        Document doc;
        put_base(doc);
        for (const Placed& p : shape.arrays) place(doc, p);
        doc.recalc_all();
        expect_probes(doc, shape.groups);
    }
}

// The arrays come one edit after another in the process that took them,
// which shows after each what a fresh recalculation of the book shows.
TEST(SpillReadColumns, ArraysEnteredByEditsGiveWhatAFreshPassGives) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        Document doc;
        put_base(doc);
        doc.recalc_all();
        for (const Placed& p : shape.arrays) {
            place(doc, p);
            calc::recalc_changed(doc.state, doc.wb(), placed_cells(p), *doc.clock);
            expect_probes(doc, 0);
            std::vector<std::string> edited;
            for (std::size_t i = 0; i < std::size(kProbes); ++i)
                edited.push_back(doc.shown(probe_cell(i)));
            doc.recalc_all();
            for (std::size_t i = 0; i < std::size(kProbes); ++i)
                EXPECT_EQ(edited[i], doc.shown(probe_cell(i))) << kProbes[i].formula;
        }
        expect_probes(doc, shape.groups);
    }
}

// The same over 2,000 rows, past the size whose ranges the pass keeps and
// indexes, each probe twice so that the second call reads what the pass
// kept, with the arrays below the data: every probe as the plain
// evaluation gives it, on one thread and on several.
TEST(SpillReadColumns, KeptRangesBesideArraysGiveThePlainValues) {
    constexpr std::uint32_t kRows = 2'000;
    const std::vector<Placed> arrays[] = {
        {{"C2003", "=SEQUENCE(3)"}},
        {{"B2005", "=SORT(C1:C3)"}},
        {{"A2001", "=SEQUENCE(3)"}},
        {{"B2008", "=C1:C2*3", "B2008:B2009"}},
        {{"C2003", "=SEQUENCE(3)"}, {"B2010", "=SORT(C1:C3)"}},
    };
    for (const std::vector<Placed>& placed : arrays) {
        for (const unsigned threads : {1u, 4u}) {
            SCOPED_TRACE(std::string(placed.front().at) + " on " + std::to_string(threads) +
                         " threads");
            Document doc;
            doc.state.eval_threads = threads;
            doc.state.parallel_from = threads > 1 ? 1 : std::numeric_limits<std::size_t>::max();
            for (std::uint32_t r = 1; r <= kRows; ++r) {
                const std::string row = std::to_string(r);
                doc.put("A" + row, r % 3 == 2 ? "k2" : "k1");
                doc.put("B" + row, std::to_string(r % 7));
                doc.put("C" + row, std::to_string(r % 5));
            }
            for (std::size_t i = 0; i < std::size(kProbes); ++i) {
                doc.put(probe_cell(i), kProbes[i].formula);
                doc.put(std::string(1, char('J' + i)) + "2", kProbes[i].formula);
            }
            doc.recalc_all();
            for (const Placed& p : placed) {
                place(doc, p);
                calc::recalc_changed(doc.state, doc.wb(), placed_cells(p), *doc.clock);
            }
            for (std::size_t i = 0; i < std::size(kProbes); ++i) {
                const std::string cell = probe_cell(i);
                const std::string want = testing::plain_value(doc.book, kProbes[i].formula, cell);
                EXPECT_EQ(doc.shown(cell), want) << kProbes[i].formula;
                EXPECT_EQ(doc.shown(std::string(1, char('J' + i)) + "2"), want)
                    << kProbes[i].formula;
                EXPECT_NE(want.front(), '#') << kProbes[i].formula;
            }
        }
    }
}

// Whole columns of two sheets whose cells end on different rows, and
// ranges that reach the last row from different first rows, pair cell by
// cell as the whole ranges do: the values LibreOffice gives.
TEST(SpillReadColumns, RangesOfOtherSheetsAndFromOtherRowsPairCellByCell) {
    Document doc;
    doc.book.add_sheet("Two");
    put_base(doc);
    for (int r = 1; r <= 6; ++r) doc.put("C" + std::to_string(r), std::to_string(r), 1);
    const struct {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"=SUMIFS(Two!C:C,A:A,\"k1\")", "4"},
        {"=SUMIFS(C2:C1048576,A1:A1048575,\"k1\")", "2"},
        {"=COUNTIFS(A:A,\"k1\",Two!C:C,\">0\")", "2"},
        {"=SUMIFS(Two!C2:C1048576,A1:A1048575,\"k1\")", "6"},
        {"=MAXIFS(Two!C:C,A:A,\"k2\")", "2"},
        {"=AVERAGEIFS(Two!C:C,A:A,\"<>k2\")", "3.8"},
        {"=CORREL(B:B,Two!C:C)", "1"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) doc.put(probe_cell(i), cases[i].formula);
    doc.recalc_all();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(doc.shown(probe_cell(i)), cases[i].expected) << cases[i].formula;
}

}  // namespace
}  // namespace calvix::calc
