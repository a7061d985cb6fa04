// Tests of the smallest bound over runs of columns: the pieces say, for
// every column of the grid, what the smallest bound of the stretches over it
// is, for a few stretches (sorted and swept) and for many (tabulated).
#include "formats/xlsx/column_bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/limits.h"

namespace calvix::xlsx {
namespace {

// Every column's smallest bound, one stretch at a time.
std::vector<std::uint32_t> plain_bounds(const std::vector<ColumnStretch>& stretches) {
    std::vector<std::uint32_t> bounds(kMaxCols, kNoBound);
    for (const ColumnStretch& s : stretches)
        for (std::uint32_t c = s.first; c <= s.last; ++c) bounds[c] = std::min(bounds[c], s.bound);
    return bounds;
}

void expect_pieces_of(std::vector<ColumnStretch> stretches, const char* what) {
    const std::vector<std::uint32_t> expected = plain_bounds(stretches);
    std::vector<ColumnPiece> pieces = {{7, 7}};  // appended to, never touched
    append_lowest_bounds(stretches, pieces);
    ASSERT_GE(pieces.size(), 2u) << what;
    EXPECT_EQ(pieces[0].first, 7u) << what;
    EXPECT_EQ(pieces[1].first, 0u) << what;
    for (std::size_t i = 2; i < pieces.size(); ++i) {
        ASSERT_LT(pieces[i - 1].first, pieces[i].first) << what;
        EXPECT_NE(pieces[i - 1].bound, pieces[i].bound) << what << ": pieces left unmerged";
    }
    std::size_t at = 1;
    for (std::uint32_t c = 0; c < kMaxCols; ++c) {
        if (at + 1 < pieces.size() && pieces[at + 1].first == c) ++at;
        ASSERT_EQ(pieces[at].bound, expected[c]) << what << ", column " << c;
    }
}

TEST(ColumnBounds, EdgesOfTheGrid) {
    struct Case {
        const char* what;
        std::vector<ColumnStretch> stretches;
    };
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"the first column", {{0, 0, 5}}},
        {"the last column", {{kLastCol, kLastCol, 5}}},
        {"every column", {{0, kLastCol, 9}}},
        {"a lower bound inside a higher one", {{0, kLastCol, 9}, {10, 20, 3}}},
        {"a higher bound inside a lower one", {{10, 20, 3}, {12, 14, 9}}},
        {"side by side, the same bound", {{0, 4, 3}, {5, 9, 3}}},
        {"side by side, a gap", {{0, 4, 3}, {6, 9, 3}}},
        {"overlapping ends", {{0, 4, 3}, {4, 9, 2}, {9, 12, 1}}},
        {"the same columns twice", {{3, 8, 6}, {3, 8, 2}}},
    };
    for (const Case& c : cases) expect_pieces_of(c.stretches, c.what);
}

// Random stretches, narrow and wide, few and many (past the count from
// which they are tabulated).
TEST(ColumnBounds, AnswersAsTheStretchesOneByOne) {
    std::mt19937 random(4096);
    for (const std::size_t count : {3u, 200u, 4095u, 4096u, 20000u}) {
        for (const std::uint32_t widest : {1u, 40u, kMaxCols}) {
            std::vector<ColumnStretch> stretches;
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t first = random() % kMaxCols;
                const std::uint32_t last =
                    std::min<std::uint32_t>(kLastCol, first + random() % widest);
                stretches.push_back({first, last, static_cast<std::uint32_t>(random() % 1000)});
            }
            expect_pieces_of(stretches, "random");
        }
    }
}

}  // namespace
}  // namespace calvix::xlsx
