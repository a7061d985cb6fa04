// LineMap: runs of equal records read line by line, spans changed run by
// run, a write to one line splitting only its run, copies joining equal runs.
#include <gtest/gtest.h>

#include "model/line_info.h"

namespace calvix::model {
namespace {

LineInfo hidden() {
    LineInfo i;
    i.hidden = true;
    return i;
}

TEST(LineMap, ASpanIsOneRunAndReadsLineByLine) {
    LineMap m;
    m.update(0, 1'048'575, [](LineInfo& i) { i.hidden = true; });
    EXPECT_EQ(m.runs().size(), 1u);
    EXPECT_EQ(m.size(), 1'048'576u);
    EXPECT_TRUE(m.at(500'000).hidden);
    EXPECT_EQ(m.find(1'048'576), m.end());
    std::uint64_t n = 0;
    for (const auto& [line, info] : std::as_const(m)) {
        EXPECT_EQ(line, n);
        EXPECT_TRUE(info.hidden);
        if (++n == 10) break;
    }
    const LineMap copy = m;
    EXPECT_EQ(copy, m);
}

TEST(LineMap, AWriteToOneLineSplitsItsRunAndAnEqualWriteJoinsAgain) {
    LineMap m;
    m.update(10, 19, [](LineInfo& i) { i.hidden = true; });
    m[15].size = 30;
    EXPECT_EQ(m.runs().size(), 3u);
    EXPECT_EQ(m.size(), 10u);
    EXPECT_EQ(std::as_const(m).at(15).size, 30.0f);
    EXPECT_FALSE(std::as_const(m).at(14).size);
    m[15].size.reset();
    const LineMap copy = m;
    EXPECT_EQ(copy.runs().size(), 1u) << "a copy joins equal neighbours";
    m.update(15, 15, [](LineInfo&) {});
    EXPECT_EQ(m.runs().size(), 1u) << "an update joins what it touched";
}

// Lines given records one by one, in order and out of it: the same lines
// as the map's writes give them, in as few runs as lines alike allow.
TEST(LineMap, AssignedLinesJoinEqualNeighbours) {
    LineInfo tall;
    tall.size = 17.0f;
    LineMap m;
    for (std::uint32_t line = 0; line < 1'000'000; ++line) m.assign(line, tall);
    EXPECT_EQ(m.runs().size(), 1u);
    EXPECT_EQ(m.size(), 1'000'000u);
    EXPECT_EQ(std::as_const(m).at(999'999).size, 17.0f);

    // Another record in the middle splits the run; the first record again
    // joins it back.
    m.assign(500'000, hidden());
    EXPECT_EQ(m.runs().size(), 3u);
    EXPECT_TRUE(std::as_const(m).at(500'000).hidden);
    m.assign(500'000, tall);
    EXPECT_EQ(m.runs().size(), 1u);
    EXPECT_EQ(m.size(), 1'000'000u);

    // Out of order, with gaps and lines written twice: the lines and records
    // of plain writes.
    const std::pair<std::uint32_t, LineInfo> writes[] = {
        {7, tall}, {3, tall},          {5, hidden()},         {4, tall},
        {6, tall}, {5, tall},          {9, hidden()},         {8, hidden()},
        {2, tall}, {UINT32_MAX, tall}, {UINT32_MAX - 1, tall}};
    LineMap assigned;
    LineMap written;
    for (const auto& [line, info] : writes) {
        assigned.assign(line, info);
        written[line] = info;
    }
    EXPECT_EQ(assigned, written);
    EXPECT_EQ(assigned.size(), 10u);
    // 2..7 alike, 8..9 hidden, the last two lines alike.
    EXPECT_EQ(assigned.runs().size(), 3u);
}

TEST(LineMap, UpdateWithoutCreatingPassesOverLinesWithoutRecords) {
    LineMap m;
    m[3] = hidden();
    m[7] = hidden();
    m.update(
        0, 9, [](LineInfo& i) { i.hidden = false; }, false);
    EXPECT_EQ(m.size(), 2u);
    EXPECT_FALSE(m.at(3).hidden);
    EXPECT_FALSE(m.contains(5));
    m.update(4, 6, [](LineInfo& i) { i.outline = 1; });
    EXPECT_EQ(m.size(), 5u);
    EXPECT_EQ(m.lower_bound(5)->first, 5u);
    EXPECT_EQ(m.upper_bound(7), m.end());
}

TEST(LineMap, MapOperations) {
    LineMap m{{2, hidden()}, {3, hidden()}, {9, LineInfo{}}};
    EXPECT_EQ(m.runs().size(), 2u);
    EXPECT_EQ(m.erase(3), 1u);
    EXPECT_EQ(m.erase(4), 0u);
    EXPECT_TRUE(m.try_emplace(4, hidden()).second);
    EXPECT_FALSE(m.try_emplace(4).second);
    std::vector<std::uint32_t> lines;
    for (auto&& [line, info] : m) {
        lines.push_back(line);
        info.collapsed = line == 4;  // a write through the walk changes that line alone
    }
    EXPECT_EQ(lines, (std::vector<std::uint32_t>{2, 4, 9}));
    EXPECT_TRUE(m.at(4).collapsed);
    EXPECT_FALSE(m.at(2).collapsed);
    auto it = m.find(4);
    it = m.erase(it);
    EXPECT_EQ(it->first, 9u);
    EXPECT_EQ(std::prev(m.end())->first, 9u);
    EXPECT_NE(m, LineMap{});
    m.clear();
    EXPECT_TRUE(m.empty());
}

}  // namespace
}  // namespace calvix::model
