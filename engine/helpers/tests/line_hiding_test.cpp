// engine/helpers/tests/line_hiding_test.cpp — hiding and showing stretches of
// lines run by run gives what setting each line alone gives.
#include "engine/helpers/line_hiding.h"

#include <gtest/gtest.h>

namespace calvix::engine {
namespace {

// Each line alone, as the filters did before.
model::LineMap line_by_line(model::LineMap lines, std::uint32_t first,
                            const std::vector<bool>& hidden, bool drop_plain) {
    // Covers first to first + hidden.size() - 1; lines outside that stretch keep their records
    // untouched.
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        const auto line = static_cast<std::uint32_t>(first + i);
        if (hidden[i]) {
            // Indexing creates the record if the line has none, so a hidden line ends up with one
            // whatever drop_plain says.
            lines[line].hidden = true;
        } else if (std::as_const(lines).contains(line)) {
            // Copied out before the erase, because the record is judged and perhaps put back after
            // it is gone from the map.
            model::LineInfo info = std::as_const(lines).at(line);
            info.hidden = false;
            lines.erase(line);
            // A record that still holds something, such as a size or an outline level, goes back
            // in; one equal to a default LineInfo goes back only when drop_plain is false.
            if (!drop_plain || !(info == model::LineInfo{})) lines[line] = info;
        }
    }
    return lines;
}

TEST(LineHiding, RunsGiveWhatEachLineAloneGives) {
    model::LineMap start;
    start.update(0, 99, [](model::LineInfo& info) { info.hidden = true; });
    start.update(40, 59, [](model::LineInfo& info) { info.size = 30.0f; });
    start[200].outline = 2;
    start[201].hidden = true;
    std::vector<bool> pattern;
    for (int i = 0; i < 260; ++i) pattern.push_back(i % 7 == 0 || (i > 120 && i < 180));
    const struct {
        std::uint32_t first;
        std::vector<bool> hidden;
    } cases[] = {
        {0, pattern},
        {10, std::vector<bool>(300, false)},
        {30, std::vector<bool>(50, true)},
        {4000000000u, {true, false, true}},
        {5, {}},
    };
    for (const auto& c : cases) {
        for (const bool drop : {false, true}) {
            model::LineMap runs = start;
            set_lines_hidden(runs, c.first, c.hidden, drop);
            EXPECT_EQ(runs, line_by_line(start, c.first, c.hidden, drop))
                << "from " << c.first << ", drop " << drop;
        }
    }
    // Shown lines without a record get none; plain records go when asked.
    model::LineMap lines = start;
    set_lines_hidden(lines, 0, std::vector<bool>(100, false), true);
    EXPECT_FALSE(lines.contains(0));
    EXPECT_TRUE(lines.contains(45));
    EXPECT_EQ(lines.size(), 20u + 2u);
}

}  // namespace
}  // namespace calvix::engine
