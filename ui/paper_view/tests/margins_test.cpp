// The margins on the rulers: where a dragged margin stops, the tip, and the
// ruler's scale and marks in inches and centimetres.
#include "ui/paper_view/margins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/page_setup.h"

namespace calvix::ui::paper_view {
namespace {

TEST(Margins, KeysAndNamesFollowTheMarginOrder) {
    EXPECT_EQ(margin_key(kMarginLeft), "left");
    EXPECT_EQ(margin_key(kMarginFooter), "footer");
    EXPECT_EQ(margin_name(kMarginHeader), "Header Margin");
}

TEST(Margins, ADraggedMarginKeepsToItsLimits) {
    // Letter paper, 612 × 792 points; margins left/right 0.7, top/bottom
    // 0.75, header/footer 0.3 inches.
    const model::Margins m;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        MarginIndex index;
        float position;
        std::optional<float> inches;
    };
    const Case cases[] = {
        {kMarginLeft, 72, 1.0f},
        {kMarginLeft, -50, 0.0f},
        // Toward the right margin: 36 points short of it.
        {kMarginLeft, 600, (612 - 0.7f * 72 - 36) / 72},
        {kMarginRight, 612 - 108, 1.5f},  // measured from the far edge
        {kMarginRight, 0, (612 - 0.7f * 72 - 36) / 72},
        // Top above the header margin stops at the header margin.
        {kMarginTop, 5, 0.3f},
        // Header below the top margin stops at the top margin.
        {kMarginHeader, 200, 0.75f},
        {kMarginHeader, 10, 0.14f},
        {kMarginFooter, 792 - 500, 0.75f},
        {kMarginBottom, 792 - 1, 0.3f},
        {kMarginLeft, nan, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<float> got = margin_from_pointer(c.index, c.position, 612, 792, m);
        ASSERT_EQ(got.has_value(), c.inches.has_value()) << c.index << " " << c.position;
        if (got) {
            EXPECT_NEAR(*got, std::round(*c.inches * 100) / 100, 1e-6) << c.index;
        }
    }
    EXPECT_EQ(margin_from_pointer(kMarginLeft, 72, 0, 792, m), std::nullopt);
    model::Margins broken = m;
    broken.right = nan;
    EXPECT_EQ(margin_from_pointer(kMarginLeft, 72, 612, 792, broken), std::nullopt);
    // A top margin that is not finite leaves the header no room.
    broken = m;
    broken.top = std::numeric_limits<float>::infinity();
    EXPECT_EQ(margin_from_pointer(kMarginHeader, 50, 612, 792, broken), std::optional(0.0f));
}

TEST(Margins, TheTipGivesInchesOrCentimetresWithTwoDecimals) {
    EXPECT_EQ(margin_tip_text(kMarginLeft, 0.7f, false, 0), "Left Margin: 0.70 in");
    // Spanish: the label in the interface language, the unit as written.
    EXPECT_EQ(margin_tip_text(kMarginLeft, 0.7f, true, 1), "Margen izquierdo: 1.78 cm");
}

TEST(Margins, TheRulerAtOneHundredPercentCountsQuarterInches) {
    const RulerScale s = ruler_scale(0, 0.8f, 1);
    EXPECT_FLOAT_EQ(s.points_per_unit, 76.8f);
    EXPECT_EQ(s.label_step, 1);
    const std::vector<RulerMark> marks = ruler_marks(s, 2 * 76.8f);
    // 0 (a whole-inch tick), ¼, ½, ¾, 1 (label), …, 2 (label).
    ASSERT_EQ(marks.size(), 9u);
    EXPECT_EQ(marks[0].length, 6);
    EXPECT_EQ(marks[1].length, 2.5f);
    EXPECT_EQ(marks[2].length, 4);
    EXPECT_EQ(marks[3].length, 2.5f);
    EXPECT_EQ(marks[4].length, 0);
    EXPECT_EQ(marks[4].label, 1u);
    EXPECT_FLOAT_EQ(marks[4].at, 76.8f);
    EXPECT_EQ(marks[8].label, 2u);
}

TEST(Margins, SmallScalesDropTheSubdivisionsThenEverything) {
    // An inch of 12 points: quarters below 3.5 points go, a label every
    // second inch, whole-inch ticks between.
    RulerScale s = ruler_scale(0, 0.125f, 1);
    ASSERT_FLOAT_EQ(s.points_per_unit, 12);
    EXPECT_EQ(s.label_step, 2);
    std::vector<RulerMark> marks = ruler_marks(s, 48);
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_EQ(marks[1].length, 6);  // inch 1: a tick
    EXPECT_EQ(marks[2].label, 2u);  // inch 2: a label
    // Below 2 points an inch: bands only.
    EXPECT_TRUE(ruler_marks(ruler_scale(0, 0.01f, 1), 100).empty());
}

TEST(Margins, OtherLanguagesCountHalfCentimetres) {
    const RulerScale s = ruler_scale(1, 0.8f, 1);
    EXPECT_TRUE(s.centimetres);
    EXPECT_FLOAT_EQ(s.points_per_unit, 76.8f / 2.54f);
    const std::vector<RulerMark> marks = ruler_marks(s, s.points_per_unit);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[1].length, 2.5f);
    EXPECT_EQ(marks[2].label, 1u);
}

}  // namespace
}  // namespace calvix::ui::paper_view
