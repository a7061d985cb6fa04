// engine/tests/solver_services_test.cpp — the routines other families find
// beside the solver: hyperlink moves, alert words, reference rectangles, the
// ToolPak host's answers and the tool-name key.
#include "engine/command_families/solver/solver_services.h"

#include <gtest/gtest.h>

#include "core/name_compare.h"
#include "model/styles/style.h"

namespace calvix::engine {
namespace {

// These tests call small free functions directly, with no engine or document behind them, and
// compare plain values. Cell positions are 0-based rows and columns throughout. Functions that may
// have no answer return an optional, so a missing link, a target off the sheet or a text that is
// not a reference gives an empty result and not an error.
TEST(SolverServices, HyperlinkMovesToTheSummedRow) {
    model::HyperlinkMap links;
    links[CellRef{4, 2}] = model::Hyperlink{"https://example.com", "tip", true};
    links[CellRef{5, 2}] = model::Hyperlink{"Sheet2!A1", std::nullopt, false};

    const auto moved = hyperlink_for_move(links, 4, 2, 10, 3);
    ASSERT_TRUE(moved);
    // The target row is the sum of the last two arguments, 10 + 3 = 13, and the column stays 2.
    EXPECT_EQ(moved->first, (CellRef{13, 2}));
    EXPECT_EQ(moved->second, (links.at(CellRef{4, 2})));

    // The sum may be 0, the first row. An absent tooltip must stay absent and not turn into an
    // empty one.
    const auto plain = hyperlink_for_move(links, 5, 2, 0, 0);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->second.tooltip.has_value());
    EXPECT_FALSE(plain->second.external);

    // The first key has no link in column 3. The second has one, but kLastRow + 1 is below the
    // sheet.
    EXPECT_FALSE(hyperlink_for_move(links, 4, 3, 10, 3));
    EXPECT_FALSE(hyperlink_for_move(links, 4, 2, kLastRow, 1));
}

TEST(SolverServices, ValidationStyleWords) {
    EXPECT_EQ(validation_style_text(model::ErrorStyle::Stop), "Stop");
    EXPECT_EQ(validation_style_text(model::ErrorStyle::Warning), "Warning");
    EXPECT_EQ(validation_style_text(model::ErrorStyle::Information), "Information");
}

TEST(SolverServices, ReferenceRectangles) {
    struct Case {
        const char* text;
        // Corners come out ordered whichever way they were typed: "B7:A2" gives rows 1 to 6 and
        // columns 0 to 1. Whole columns run to kLastRow and whole rows to kLastCol. A sheet prefix
        // is accepted but is not part of the result.
        std::optional<RangeRef> want;
    };
    const Case cases[] = {
        {"B3", RangeRef{{2, 1}, {2, 1}}},
        {"=$B$3", RangeRef{{2, 1}, {2, 1}}},
        {"B7:A2", RangeRef{{1, 0}, {6, 1}}},
        {"A:C", RangeRef{{0, 0}, {kLastRow, 2}}},
        {"C:A", RangeRef{{0, 0}, {kLastRow, 2}}},
        {"3:5", RangeRef{{2, 0}, {4, kLastCol}}},
        {"'My Sheet'!D4:E5", RangeRef{{3, 3}, {4, 4}}},
        {"SUM(A1)", std::nullopt},
        {"A1+1", std::nullopt},
        {"(", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = reference_rect(c.text);
        // Stops here on a mismatch, so that `want` is read below only when it holds a rectangle.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->start, c.want->start) << c.text;
            EXPECT_EQ(got->end, c.want->end) << c.text;
        }
    }
}

TEST(SolverServices, ToolPakHostAnswers) {
    // Both answers are constants, so anything worked out from them is repeatable.
    EXPECT_EQ(toolpak_host_now(), 0.0);
    EXPECT_EQ(toolpak_host_random(), 0.5);
}

TEST(SolverServices, DefaultStyle) {
    const model::Style s = model::Style::default_style();
    EXPECT_EQ(s.font.name, "Calibri");
    EXPECT_EQ(s.font.size, 11.0f);
    EXPECT_EQ(s.num_fmt.view(), "General");
    EXPECT_EQ(s, model::Style());
}

TEST(SolverServices, AlnumKeyKeepsLettersAndDigits) {
    EXPECT_EQ(alnum_key("Anova: Single Factor"), "AnovaSingleFactor");
    // The key keeps the case of its letters, so a lookup that ignores case has to fold both sides.
    EXPECT_EQ(ascii_lowercase(alnum_key("anova single factor")),
              ascii_lowercase(alnum_key("AnovaSingleFactor")));
    EXPECT_EQ(alnum_key("t-Test: Two-Sample 2"), "tTestTwoSample2");
    // The last two bytes are "é" in UTF-8; only ASCII letters and digits are kept.
    EXPECT_EQ(alnum_key("_ -:\xC3\xA9"), "");
    EXPECT_EQ(alnum_key(""), "");
}

}  // namespace
}  // namespace calvix::engine
