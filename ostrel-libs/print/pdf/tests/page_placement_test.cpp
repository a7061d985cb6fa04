// ostrel-libs/print/pdf/tests/page_placement_test.cpp — turning, matching
// within half a point, the one-paper-size refusal and fitting.
#include "ostrel-libs/print/pdf/page_placement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrel::print {
namespace {

// Runs check_paper_sizes on pages built only from a size and a rotation, in points. A page that
// already suits the paper gets no placement, so an empty result means that nothing has to change.
// The last two arguments switch fitting on and set the margin, and the expected transforms follow
// from the sizes by plain arithmetic.
PrintPdfPage page(double w, double h, std::uint32_t rotation = 0) {
    PrintPdfPage p;
    p.media_box = p.crop_box = {0, 0, w, h};
    p.rotation = rotation;
    return p;
}

TEST(PagePlacement, MatchingPagesAndQuarterTurns) {
    const std::vector<PrintPdfPage> pages = {page(612, 792), page(612, 792, 90), page(612.4, 791.6),
                                             page(500, 500)};
    // Only index 1 needs work: its 90 degree turn would show it as landscape, and rotation 0
    // undoes that. The third page is off by 0.4 points each way, within the tolerance.
    const auto placements = check_paper_sizes(std::span(pages).first(3), 612, 792, false, 0);
    ASSERT_TRUE(placements) << placements.error();
    ASSERT_EQ(placements->size(), 1u);
    EXPECT_EQ((*placements)[0].kind, PagePlacement::Kind::RotateOnly);
    EXPECT_EQ((*placements)[0].page_index, 1u);
    EXPECT_EQ((*placements)[0].rotation, 0u);
    // A square page is not turned on landscape paper.
    const auto square = check_paper_sizes(std::span(pages).subspan(3), 500.3, 499.9, false, 0);
    EXPECT_TRUE(square && square->empty());
    // 0.6 points is beyond the tolerance, and fitting is off, so the page is refused.
    EXPECT_FALSE(check_paper_sizes(std::vector{page(612.6, 792)}, 612, 792, false, 0));
    EXPECT_TRUE(check_paper_sizes({}, 612, 792, false, 0)->empty());
}

TEST(PagePlacement, AnotherSizeWithoutFittingNamesTheSheet) {
    const std::vector<PrintPdfPage> pages = {page(612, 792), page(612, 792), page(595.28, 841.89)};
    // The message counts sheets from 1 and gives inches at 72 points each: 595.28 / 72 is 8.27.
    const auto r = check_paper_sizes(pages, 612, 792, false, 0);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(),
              "Windows prints one paper size per job: sheet 3 is 8.27 × 11.69 in, the job's paper "
              "8.50 × 11.00 in; "
              "print the sheets of each size separately");
    // Fitting is on here, so the odd-sized third page can't be what causes the error.
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(check_paper_sizes(pages, bad, 792, true, 0).error(),
                  "the printer reported a paper size that is not usable");
}

TEST(PagePlacement, FittingScalesDownAndCentresOnTheWholePaper) {
    const auto big = check_paper_sizes(std::vector{page(1224, 1584)}, 612, 792, true, 0);
    ASSERT_TRUE(big && big->size() == 1u);
    const PagePlacement& p = (*big)[0];
    EXPECT_EQ(p.kind, PagePlacement::Kind::Fit);
    EXPECT_DOUBLE_EQ(p.transform[0], 0.5);
    EXPECT_DOUBLE_EQ(p.transform[4], 0);
    EXPECT_EQ(p.target_size, (std::array<double, 2>{612, 792}));

    // Small pages are centred but not enlarged: (612 - 300) / 2 is 156 and (792 - 400) / 2 is 196.
    const auto small = check_paper_sizes(std::vector{page(300, 400)}, 612, 792, true, 0);
    ASSERT_TRUE(small && small->size() == 1u);
    EXPECT_DOUBLE_EQ((*small)[0].transform[0], 1);
    EXPECT_DOUBLE_EQ((*small)[0].transform[4], 156);
    EXPECT_DOUBLE_EQ((*small)[0].transform[5], 196);

    // The margin is taken off both sides, leaving 576 by 756, so even a page of the paper's own
    // size is scaled. The smaller ratio, about 0.941 against 0.955, keeps both directions inside.
    const auto margin = check_paper_sizes(std::vector{page(612, 792)}, 612, 792, true, 18);
    ASSERT_TRUE(margin && margin->size() == 1u);
    EXPECT_DOUBLE_EQ((*margin)[0].transform[0], std::min(576.0 / 612, 756.0 / 792));
}

TEST(PagePlacement, ALandscapePageOnPortraitPaperIsTurnedWhenFitted) {
    const auto r = check_paper_sizes(std::vector{page(1584, 1224)}, 612, 792, true, 0);
    ASSERT_TRUE(r && r->size() == 1u);
    // The target size is that of the page before turning, hence 792 by 612 on portrait paper.
    EXPECT_EQ((*r)[0].rotation, 270u);
    EXPECT_EQ((*r)[0].target_size, (std::array<double, 2>{792, 612}));
}

}  // namespace
}  // namespace ostrel::print
