// Current region, jump target, merged-area growth and selection text.
#include "engine/helpers/sheet_regions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/cells/formula.h"
#include "model/sheet.h"

namespace calvix::engine {
namespace {

CellRef at(const char* a1) {
    return *parse_cell_ref(a1);
}

class RegionTest : public ::testing::Test {
  protected:
    void put(const char* a1, Value v = Value::number(1)) {
        const CellRef c = at(a1);
        (void)sheet.set_value(c.row, c.col, std::move(v));
    }
    std::string region(const char* a1) {
        const CellRef c = at(a1);
        return current_region(sheet, c.row, c.col).to_a1();
    }
    std::string jump(const char* a1, int dr, int dc) {
        const CellRef c = at(a1);
        return jump_target(sheet, c.row, c.col, dr, dc).to_a1();
    }
    model::Sheet sheet{"Sheet1"};
};

TEST_F(RegionTest, RegionGrowsOverDiagonalsAndStopsAtEmptyLines) {
    EXPECT_EQ(region("C3"), "C3");
    put("A1");
    put("B2");
    EXPECT_EQ(region("A1"), "A1:B2");
    EXPECT_EQ(region("C3"), "A1:C3") << "an empty start cell next to a block joins it";
    put("D1");
    EXPECT_EQ(region("A1"), "A1:B2") << "column C is empty between the blocks";
    put("XFD1048576");
    EXPECT_EQ(region("XFC1048575"), "XFC1048575:XFD1048576");
}

TEST_F(RegionTest, FormulasOccupyButOnlyValuesFill) {
    model::Cell f;
    f.formula = model::FormulaPtr::make(model::Formula::from_text("A1"));
    (void)sheet.set_cell(1, 0, f);        // A2: a formula whose value is Empty
    (void)sheet.set_cell_style(2, 0, 3);  // A3: a style alone
    EXPECT_EQ(region("A1"), "A1:A2");
    EXPECT_EQ(jump("A1", 1, 0), "A1048576") << "nothing is filled below A1";
    sheet.spill_values.write()[at("B5")] = Value::number(2);
    put("C9");  // the used range reaches past the spilled value
    EXPECT_EQ(jump("B1", 1, 0), "B5");
}

// Which of the sheet's first rows x cols positions hold content or a
// spilled value, read one position at a time (and none beyond them).
class Occupancy {
  public:
    Occupancy(const model::Sheet& sheet, std::uint32_t rows, std::uint32_t cols)
        : rows_(rows), cols_(cols), at_(std::size_t{rows} * cols) {
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < cols; ++c)
                at_[std::size_t{r} * cols + c] =
                    sheet.cells().has_content(r, c) ||
                    sheet.spill_values->find(CellRef{r, c}) != sheet.spill_values->end();
        held_ = at_.data();
    }
    bool operator()(std::uint32_t r, std::uint32_t c) const {
        return r < rows_ && c < cols_ && held_[std::size_t{r} * cols_ + c] != 0;
    }

    Occupancy(const Occupancy&) = delete;
    Occupancy& operator=(const Occupancy&) = delete;

  private:
    std::uint32_t rows_, cols_;
    // Bytes, not bits, and read through a plain pointer: the search asks
    // millions of times in a build that does not inline.
    std::vector<unsigned char> at_;
    const unsigned char* held_ = nullptr;
};

// The region found one position at a time: the reference the band-wise
// search must agree with. The sheet's positions are read once into
// `occupied`, since the search reads each of them many times.
RangeRef naive_region(const Occupancy& occupied, std::uint32_t row, std::uint32_t col) {
    std::uint32_t top = row, bottom = row, left = col, right = col;
    for (bool grew = true; grew;) {
        grew = false;
        const auto row_hit = [&](std::uint32_t r) {
            for (std::uint32_t c = left > 0 ? left - 1 : 0; c <= right + 1; ++c)
                if (occupied(r, c)) return true;
            return false;
        };
        const auto col_hit = [&](std::uint32_t c) {
            for (std::uint32_t r = top > 0 ? top - 1 : 0; r <= bottom + 1; ++r)
                if (occupied(r, c)) return true;
            return false;
        };
        if (top > 0 && row_hit(top - 1)) --top, grew = true;
        if (row_hit(bottom + 1)) ++bottom, grew = true;
        if (left > 0 && col_hit(left - 1)) --left, grew = true;
        if (col_hit(right + 1)) ++right, grew = true;
    }
    return RangeRef{{top, left}, {bottom, right}};
}

// Layouts over several 64-row bands: solid columns broken by gaps, formulas
// whose value is Empty, style-only cells and spilled values, each region
// checked from many starting cells against the reference.
TEST_F(RegionTest, RegionsAcrossBandsMatchTheCellByCellSearch) {
    constexpr std::uint32_t kRows = 300, kCols = 8;
    std::uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    model::Cell formula;
    formula.formula = model::FormulaPtr::make(model::Formula::from_text("A1"));
    for (int layout = 0; layout < 6; ++layout) {
        sheet = model::Sheet{"Sheet1"};
        for (std::uint32_t c = 0; c < kCols; ++c) {
            const std::uint32_t density = 60 + 8 * ((c + layout) % 5);  // percent
            for (std::uint32_t r = 0; r < kRows; ++r) {
                const std::uint32_t roll = next() % 100;
                if (roll < density) {
                    (void)sheet.set_value(r, c, Value::number(r));
                } else if (roll < density + 3) {
                    (void)sheet.set_cell(r, c, formula);
                } else if (roll < density + 6) {
                    (void)sheet.set_cell_style(r, c, 3);
                } else if (roll < density + 8) {
                    sheet.spill_values.write()[CellRef{r, c}] = Value::number(1);
                }
            }
        }
        const Occupancy occupied(sheet, kRows + 2, kCols + 2);
        for (int probe = 0; probe < 40; ++probe) {
            const std::uint32_t r = next() % kRows, c = next() % kCols;
            EXPECT_EQ(current_region(sheet, r, c).to_a1(), naive_region(occupied, r, c).to_a1())
                << "layout " << layout << " from " << CellRef{r, c}.to_a1();
        }
    }
}

// Solid blocks many bands tall, whose rows are split between the leaves of
// their bands, with a single hole, an Empty formula, a style alone or a
// wider row somewhere: each checked from many starting cells.
TEST_F(RegionTest, SolidBlocksMatchTheCellByCellSearch) {
    constexpr std::uint32_t kRows = 400, kCols = 10;
    model::Cell formula;
    formula.formula = model::FormulaPtr::make(model::Formula::from_text("A1"));
    struct Break {
        const char* name;
        std::uint32_t row, col;
        // 0 none, 1 removed, 2 Empty formula, 3 style alone, 4 one cell wider,
        // 5 a value emptied in place, 6 the row emptied
        int kind;
    };
    const Break breaks[] = {{"whole", 0, 0, 0},
                            {"hole at a leaf edge", 25, 5, 1},
                            {"hole low", 333, 0, 1},
                            {"formula", 130, 9, 2},
                            {"style", 64, 3, 3},
                            {"wider row", 200, 10, 4},
                            {"hole in the last row", 399, 4, 1},
                            {"value emptied in place", 150, 6, 5},
                            {"value emptied in the first row", 0, 2, 5},
                            {"empty row inside a leaf", 140, 0, 6},
                            {"empty row at a band edge", 191, 0, 6}};
    // The block from column A, and from column D with a second block past
    // an empty column beside it.
    for (const std::uint32_t left : {0u, 3u})
        for (const Break& b : breaks) {
            sheet = model::Sheet{"Sheet1"};
            for (std::uint32_t r = 0; r < kRows; ++r) {
                for (std::uint32_t c = 0; c < kCols; ++c)
                    (void)sheet.set_value(r, left + c, Value::number(r));
                if (left > 0 && r % 3 != 1)
                    (void)sheet.set_value(r, left + kCols + 1, Value::number(r));
            }
            const std::uint32_t col = left + b.col;
            if (b.kind == 1) (void)sheet.take_range(RangeRef{{b.row, col}, {b.row, col}});
            if (b.kind == 2) (void)sheet.set_cell(b.row, col, formula);
            if (b.kind == 3) {
                (void)sheet.take_range(RangeRef{{b.row, col}, {b.row, col}});
                (void)sheet.set_cell_style(b.row, col, 3);
            }
            if (b.kind == 4) (void)sheet.set_value(b.row, col, Value::number(1));
            if (b.kind == 6)
                (void)sheet.take_range(RangeRef{{b.row, 0}, {b.row, left + kCols + 1}});
            if (b.kind == 5) {
                (void)sheet.set_cell_style(b.row, col, 3);
                (void)sheet.set_result(b.row, col, Value());
            }
            const Occupancy occupied(sheet, kRows + 2, left + kCols + 4);
            for (std::uint32_t r : {0u, 25u, 64u, 150u, 200u, 334u, 399u})
                for (std::uint32_t c : {0u, 5u, 9u})
                    EXPECT_EQ(current_region(sheet, r, left + c).to_a1(),
                              naive_region(occupied, r, left + c).to_a1())
                        << b.name << " from " << CellRef{r, left + c}.to_a1();
        }
}

// One column of values beside styled cells, ending at rows around where
// its band's leaves split a row.
TEST_F(RegionTest, AColumnBesideStyledCellsEndsWhereItsValuesEnd) {
    for (const std::uint32_t last : {24u, 25u, 26u, 63u, 64u, 127u, 130u}) {
        sheet = model::Sheet{"Sheet1"};
        for (std::uint32_t r = 0; r < 300; ++r)
            for (std::uint32_t c = 0; c < 10; ++c) {
                if (c == 9 && r <= last)
                    (void)sheet.set_value(r, c, Value::number(r));
                else
                    (void)sheet.set_cell_style(r, c, 3);
            }
        const RangeRef want{{0, 9}, {last, 9}};
        for (const std::uint32_t r : {0u, last / 2, last})
            EXPECT_EQ(current_region(sheet, r, 9).to_a1(), want.to_a1())
                << "ending at row " << last + 1 << ", from row " << r + 1;
    }
}

TEST_F(RegionTest, JumpsAlongAColumn) {
    for (const char* a1 : {"A5", "A6", "A7", "A8", "A9", "A20", "A21", "A22"}) put(a1);
    const std::tuple<const char*, int, const char*> cases[] = {
        {"A5", 1, "A9"},   {"A9", 1, "A20"}, {"A22", 1, "A1048576"}, {"A1", 1, "A5"},
        {"A20", -1, "A9"}, {"A1", -1, "A1"}, {"A7", 0, "A7"},
    };
    for (const auto& [from, dr, to] : cases) EXPECT_EQ(jump(from, dr, 0), to) << from << " " << dr;
    EXPECT_EQ(jump("A7", 0, 1), "XFD7");
    EXPECT_EQ(jump("XFD7", 0, 1), "XFD7");
}

TEST_F(RegionTest, RangesGrowOverMergedAreasTheyTouch) {
    sheet.merges.write() = {*parse_range_ref("B2:C3"), *parse_range_ref("C4:E4")};
    std::vector<RangeRef> ranges{RangeRef{at("C3"), at("C3")}, RangeRef{at("D3"), at("D3")},
                                 *parse_range_ref("3:3"), *parse_range_ref("C3:C4")};
    expand_ranges_to_merges(ranges, sheet);
    EXPECT_EQ(selection_text(ranges), "B2:C3,D3,3:3,B2:E4");
    EXPECT_EQ(selection_text({}), "");
    EXPECT_EQ(selection_text(std::vector{*parse_range_ref("B:D")}), "B:D");
}

}  // namespace
}  // namespace calvix::engine
