// Pieces of conditional-format styling.
#include "engine/helpers/cond_format_parts.h"

#include <gtest/gtest.h>

namespace calvix::engine {
namespace {

// Checks which conditional formats cover a cell, the pruning of formats without ranges, the
// colours and thresholds of a colour scale, and the month test across year ends. This helper
// builds a format from its ranges alone, with the same fixed expression rule for each, so in the
// first test only the ranges tell formats apart.
model::CondFormat format(std::vector<RangeRef> ranges) {
    return model::CondFormat{std::move(ranges),
                             model::CfRule{model::CfRule::Expression{"TRUE", {}}}, 0, false};
}

TEST(CondFormatParts, FormatsAtACellAndPruning) {
    std::vector<model::CondFormat> formats = {
        format({RangeRef{{0, 0}, {1, 1}}}),
        format({RangeRef{{5, 5}, {6, 6}}, RangeRef{{1, 1}, {1, 1}}}),
        format({}),
    };
    // Cell (1, 1) is the inclusive corner of the first format's range and matches the second
    // format through its second range. The format with no ranges matches nothing. The first member
    // of each result is the format's index in the list.
    const auto at = cond_formats_at(formats, CellRef{1, 1});
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0].first, 0u);
    EXPECT_EQ(at[1].first, 1u);
    EXPECT_TRUE(cond_formats_at(formats, CellRef{9, 9}).empty());
    // Only the format without ranges goes, so three become two.
    prune_empty_cond_formats(formats);
    EXPECT_EQ(formats.size(), 2u);
}

TEST(CondFormatParts, ColorScaleStops) {
    model::Theme theme = model::Theme::default_theme();
    // Slot 4 is set here so that the expected bytes 0x44, 0x72, 0xC4 do not hang on the default
    // theme.
    theme.colors[4] = 0x4472C4;
    const std::vector<std::pair<model::CfValueKind, model::Color>> stops = {
        {{}, model::Color::automatic()},    {{}, model::Color::rgb(0x102030)},
        {{}, model::Color::theme(4)},       {{}, model::Color::theme(12)},
        {{}, model::Color::theme(4, 1000)},
    };
    // The counter gives each evaluated stop the next number, so positions 1 to 5 in the results
    // show one evaluation per stop, in list order.
    double next = 0;
    const auto out =
        color_scale_stops(stops, theme, [&](const model::CfValueKind&) { return next += 1; });
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], (ScaleStop{1, 255, 255, 255}));
    EXPECT_EQ(out[1], (ScaleStop{2, 0x10, 0x20, 0x30}));
    EXPECT_EQ(out[2], (ScaleStop{3, 0x44, 0x72, 0xC4}));
    EXPECT_EQ(out[3], (ScaleStop{4, 0, 0, 0}));
    EXPECT_EQ(out[4], (ScaleStop{5, 255, 255, 255}));  // tint 1: white
    // Equal kinds are not folded together: two thresholds in, two values out.
    EXPECT_EQ(threshold_values({{}, {}}, [](const model::CfValueKind&) { return 2.5; }),
              (std::vector<double>{2.5, 2.5}));
}

TEST(CondFormatParts, MonthAtOffsetCrossesYears) {
    struct Case {
        int year, month, date_year, date_month, offset;
        bool in;
    };
    // Counting months as year * 12 + month, the first case is 2024 * 12 + 1 - 1 = 24288 = 2023 *
    // 12 + 12, a match. The fourth has the right month number in the wrong year and must fail.
    const Case cases[] = {
        {2024, 1, 2023, 12, -1, true},  {2024, 12, 2025, 1, 1, true},
        {2024, 5, 2024, 5, 0, true},    {2024, 5, 2023, 5, 0, false},
        {2024, 1, 2024, 12, -1, false}, {2024, 3, 2022, 3, -24, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            in_month_at_offset(c.year, c.month, std::pair{c.date_year, c.date_month}, c.offset),
            c.in)
            << c.year << "-" << c.month << " " << c.offset;
    // Without a date the answer is false, even at offset 0.
    EXPECT_FALSE(in_month_at_offset(2024, 5, std::nullopt, 0));
}

}  // namespace
}  // namespace calvix::engine
