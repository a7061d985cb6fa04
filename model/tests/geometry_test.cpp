// model/tests/geometry_test.cpp — sizes and positions of rows and columns,
// the line at a position, and the position table, checked against each other
// and against a line-by-line model over random axes.
#include "model/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/limits.h"
#include "model/sheet.h"

namespace calvix::model {
namespace {

LineInfo sized(float size, bool hidden = false) {
    LineInfo info;
    info.size = size;
    info.hidden = hidden;
    return info;
}

LineInfo hidden_line() {
    LineInfo info;
    info.hidden = true;
    return info;
}

// The row at a position, asked both ways; the two must agree.
std::uint32_t row_at(const Sheet& s, double pos) {
    const std::uint32_t walked = index_at_offset(pos, s.default_row_height, *s.rows, kMaxRows);
    const std::uint32_t table = axis_offsets(*s.rows, s.default_row_height, kMaxRows).index_at(pos);
    EXPECT_EQ(walked, table) << "at " << pos;
    return walked;
}

TEST(GeometryTest, SizesOfLines) {
    Sheet s("S");
    s.rows.write()[1] = sized(40.0f, true);
    s.rows.write()[2] = sized(50.0f);
    s.rows.write()[3] = hidden_line();
    LineInfo styled;
    styled.style = 4;
    s.rows.write()[4] = styled;
    s.cols.write()[0] = sized(100.0f);
    struct Case {
        std::uint32_t row;
        float height;
        bool hidden;
    };
    for (const Case& c :
         {Case{0, 20.0f, false}, Case{1, 0.0f, true}, Case{2, 50.0f, false}, Case{3, 0.0f, true},
          Case{4, 20.0f, false}, Case{kLastRow, 20.0f, false}}) {
        EXPECT_EQ(s.row_height(c.row), c.height) << c.row;
        EXPECT_EQ(s.row_hidden(c.row), c.hidden) << c.row;
    }
    EXPECT_EQ(s.col_width(0), 100.0f);
    EXPECT_EQ(s.col_width(1), 64.0f);
}

TEST(GeometryTest, SheetWithoutEntries) {
    const Sheet s("S");
    EXPECT_EQ(s.row_top(10), 200.0);
    EXPECT_EQ(s.col_left(3), 192.0);
    EXPECT_EQ(row_at(s, 199.9), 9u);
    EXPECT_EQ(row_at(s, 200.0), 10u);
    EXPECT_EQ(index_at_offset(192.0, s.default_col_width, *s.cols, kMaxCols), 3u);
}

TEST(GeometryTest, HiddenRowWithItsOwnHeight) {
    Sheet s("S");
    s.rows.write()[5] = sized(40.0f, true);
    EXPECT_EQ(s.row_height(5), 0.0f);
    EXPECT_EQ(s.row_top(5), 100.0);
    EXPECT_EQ(s.row_top(6), 100.0);  // moved up by the default height
    EXPECT_EQ(s.row_top(7), 120.0);
    // A hidden line is never the answer: its start belongs to the next line.
    EXPECT_EQ(row_at(s, 100.0), 6u);
    EXPECT_EQ(row_at(s, 99.99), 4u);
}

TEST(GeometryTest, TallRow) {
    Sheet s("S");
    s.rows.write()[2] = sized(50.0f);
    EXPECT_EQ(s.row_top(3), 90.0);
    EXPECT_EQ(row_at(s, 89.5), 2u);
    EXPECT_EQ(row_at(s, 40.0), 2u);
    EXPECT_EQ(row_at(s, 90.0), 3u);
    EXPECT_EQ(row_at(s, 39.99), 1u);
}

TEST(GeometryTest, PositionsOutsideTheSheet) {
    Sheet s("S");
    s.rows.write()[kLastRow] = sized(30.0f);
    struct Case {
        double pos;
        std::uint32_t row;
    };
    for (const Case& c :
         {Case{0.0, 0}, Case{-5.0, 0}, Case{-std::numeric_limits<double>::infinity(), 0},
          Case{std::numeric_limits<double>::quiet_NaN(), 0}, Case{1e12, kLastRow},
          Case{std::numeric_limits<double>::infinity(), kLastRow}}) {
        EXPECT_EQ(row_at(s, c.pos), c.row) << c.pos;
    }
    EXPECT_EQ(index_at_offset(1e9, 64.0, *s.cols, kMaxCols), kLastCol);
    EXPECT_EQ(axis_offsets(*s.cols, 64.0f, kMaxCols).index_at(1e9), kLastCol);
    // The last row, its own size counted, ends the sheet.
    const double end = s.row_top(kLastRow) + 30.0;
    EXPECT_EQ(row_at(s, end - 0.5), kLastRow);
    EXPECT_EQ(row_at(s, end + 100.0), kLastRow);
}

TEST(GeometryTest, ZeroDefaultSize) {
    // Every line without an entry has size 0: positions land on entries or,
    // past the last one, on the line after it.
    LineMap lines;
    lines[3] = sized(10.0f);
    lines[8] = sized(10.0f);
    const AxisOffsets t = axis_offsets(lines, 0.0f, 100);
    struct Case {
        double pos;
        std::uint32_t line;
    };
    for (const Case& c :
         {Case{0.5, 3}, Case{9.9, 3}, Case{10.0, 8}, Case{19.0, 8}, Case{20.0, 9}, Case{1e6, 9}}) {
        EXPECT_EQ(index_at_offset(c.pos, 0.0, lines, 100), c.line) << c.pos;
        EXPECT_EQ(t.index_at(c.pos), c.line) << c.pos;
    }
    EXPECT_EQ(t.offset_of(50), 20.0);
    EXPECT_EQ(line_offset(50, 0.0, lines), 20.0);
}

TEST(GeometryTest, SizesFromDamagedFilesStayOrdered) {
    // A negative or NaN size counts as 0, an infinite one as the largest
    // float; positions stay ordered so both answers keep agreeing.
    LineMap lines;
    lines[1] = sized(-50.0f);
    lines[2] = sized(std::numeric_limits<float>::quiet_NaN());
    lines[6] = sized(std::numeric_limits<float>::infinity());
    EXPECT_EQ(line_size(&lines[1], 20.0f), 0.0f);
    EXPECT_EQ(line_size(&lines[2], 20.0f), 0.0f);
    EXPECT_EQ(line_size(&lines[6], 20.0f), std::numeric_limits<float>::max());
    EXPECT_EQ(line_size(nullptr, -3.0f), 0.0f);
    EXPECT_EQ(line_offset(3, 20.0, lines), 20.0);
    const AxisOffsets t = axis_offsets(lines, 20.0f, 1000);
    for (double p : {0.5, 19.9, 20.0, 39.9, 40.0, 79.0, 80.0, 1e30, 1e300}) {
        EXPECT_EQ(t.index_at(p), index_at_offset(p, 20.0, lines, 1000)) << p;
    }
    EXPECT_EQ(t.index_at(20.0), 3u);
    EXPECT_EQ(t.index_at(1e30), 6u);
    EXPECT_EQ(t.index_at(1e300), 999u);
}

TEST(GeometryTest, AxisOffsetsEntries) {
    LineMap lines;
    lines[2] = sized(50.0f);
    lines[4] = hidden_line();
    lines[5] = LineInfo{};  // an entry with all defaults still gets a row of the table
    const AxisOffsets t = axis_offsets(lines, 20.0f, 10);
    EXPECT_EQ(t.default_size(), 20.0);
    EXPECT_EQ(t.count(), 10u);
    const std::vector<AxisEntry> want{{40.0, 2, 50.0}, {110.0, 4, 0.0}, {110.0, 5, 20.0}};
    EXPECT_EQ(t.entries(), want);
    EXPECT_EQ(t.offset_of(0), 0.0);
    EXPECT_EQ(t.offset_of(3), 90.0);
    EXPECT_EQ(t.offset_of(4), 110.0);
    EXPECT_EQ(t.offset_of(5), 110.0);
    EXPECT_EQ(t.offset_of(9), 190.0);
    EXPECT_EQ(axis_offsets(LineMap{}, 20.0f, 10).offset_of(7), 140.0);
    EXPECT_EQ(AxisOffsets().index_at(5.0), 0u);  // no lines at all
}

// -- Property: random axes ----------------------------------------------------

struct RandomAxis {
    LineMap lines;
    float default_size;
    std::uint32_t count;
};

// Sizes are floats of at least 1/4 (or exactly 0): every position below then
// is an exact sum in double, so all ways of adding them must agree exactly.
RandomAxis random_axis(std::mt19937_64& rng, std::uint32_t count, std::size_t entries) {
    RandomAxis axis;
    axis.count = count;
    const float defaults[] = {20.0f, 15.75f, 64.0f, 0.0f, 13.333333f};
    axis.default_size = defaults[rng() % 5];
    std::uniform_int_distribution<std::uint32_t> index(0, count - 1);
    std::uniform_real_distribution<float> size(0.25f, 400.0f);
    for (std::size_t n = 0; n < entries; ++n) {
        LineInfo info;
        const auto kind = rng() % 10;
        if (kind < 6) info.size = size(rng);
        if (kind == 6) info.size = 0.0f;
        if (kind >= 8 || rng() % 5 == 0) info.hidden = true;
        if (kind == 9) info.style = 1;  // an entry of defaults only
        axis.lines[index(rng)] = info;
    }
    return axis;
}

TEST(GeometryPropertyTest, AgreesWithALineByLineModel) {
    std::mt19937_64 rng(7);
    for (int trial = 0; trial < 200; ++trial) {
        const std::uint32_t count = 1 + static_cast<std::uint32_t>(rng() % 400);
        const RandomAxis axis = random_axis(rng, count, rng() % (count + 1));
        const double d = axis.default_size;
        // The model: every line's size and start, one by one.
        std::vector<double> start(count + 1, 0.0);
        std::vector<double> size(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto it = axis.lines.find(i);
            size[i] = line_size(it == axis.lines.end() ? nullptr : &it->second, axis.default_size);
            start[i + 1] = start[i] + size[i];
        }
        const AxisOffsets table = axis_offsets(axis.lines, axis.default_size, count);
        for (std::uint32_t i = 0; i < count; ++i) {
            ASSERT_EQ(line_offset(i, d, axis.lines), start[i]) << trial << " line " << i;
            ASSERT_EQ(table.offset_of(i), start[i]) << trial << " line " << i;
        }
        // The line at a position: the visible line holding it, the last line
        // past the end, line 0 at or before the start.
        const auto model_at = [&](double p) -> std::uint32_t {
            if (p <= 0) return 0;
            for (std::uint32_t i = 0; i < count; ++i) {
                if (start[i] <= p && p < start[i + 1]) return i;
            }
            // Past the end. With a default size of 0 the lines after the
            // last entry all have size 0, and the first of them is taken.
            if (d == 0.0)
                return axis.lines.empty() ? 0 : std::min(axis.lines.rbegin()->first + 1, count - 1);
            return count - 1;
        };
        std::vector<double> probes{-1.0, 0.0, start[count], start[count] + 1.0};
        for (std::uint32_t i = 0; i < count; ++i) {
            probes.push_back(start[i]);
            probes.push_back(std::nextafter(start[i + 1], -1.0));
            probes.push_back(start[i] + size[i] / 2);
        }
        for (double p : probes) {
            ASSERT_EQ(index_at_offset(p, d, axis.lines, count), model_at(p))
                << trial << " at " << p;
            ASSERT_EQ(table.index_at(p), model_at(p)) << trial << " at " << p;
        }
    }
}

TEST(GeometryPropertyTest, TableAgreesWithTheWalksOnFullAxes) {
    std::mt19937_64 rng(11);
    for (int trial = 0; trial < 30; ++trial) {
        const std::uint32_t count = trial % 2 ? kMaxRows : kMaxCols;
        const RandomAxis axis = random_axis(rng, count, rng() % 2000);
        const double d = axis.default_size;
        const AxisOffsets table = axis_offsets(axis.lines, axis.default_size, count);
        std::vector<std::uint32_t> lines{0, 1, count - 1};
        for (const auto& [k, info] : axis.lines) {
            if (rng() % 8 == 0) lines.insert(lines.end(), {k, k + 1, k == 0 ? 0 : k - 1});
        }
        for (int n = 0; n < 200; ++n) lines.push_back(static_cast<std::uint32_t>(rng() % count));
        std::vector<double> probes{-3.0, 0.0};
        for (std::uint32_t i : lines) {
            const double top = line_offset(i, d, axis.lines);
            ASSERT_EQ(table.offset_of(i), top) << trial << " line " << i;
            probes.insert(probes.end(),
                          {top, std::nextafter(top, -1.0), top + 0.5, std::nextafter(top, 1e300)});
        }
        const double total = line_offset(count - 1, d, axis.lines) + 1000.0;
        std::uniform_real_distribution<double> anywhere(0.0, total);
        for (int n = 0; n < 300; ++n) probes.push_back(anywhere(rng));
        for (double p : probes) {
            ASSERT_EQ(table.index_at(p), index_at_offset(p, d, axis.lines, count))
                << trial << " at " << p;
        }
    }
}

}  // namespace
}  // namespace calvix::model
