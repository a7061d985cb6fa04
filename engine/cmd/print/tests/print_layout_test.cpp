// engine/cmd/print/tests/print_layout_test.cpp — page composition: print
// ranges, paper and margins, titles, scaling and fitting, breaks, the page
// order and the job's sheets and limits.
#include "engine/cmd/print/print_layout.h"

#include <gtest/gtest.h>

#include <random>

#include "model/cells/cell.h"
#include "model/objects/picture.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Spans = std::vector<LineSpan>;

model::Cell number_cell(double x) {
    model::Cell c;
    c.value = Value::number(x);
    return c;
}

RangeRef rng(std::uint32_t r0, std::uint32_t c0, std::uint32_t r1, std::uint32_t c1) {
    return {{r0, c0}, {r1, c1}};
}

// compose() serves jobs that yield exactly one layout; tests that print all sheets call
// compose_print_pages themselves and look at the whole list.
struct Book {
    model::Workbook wb;
    model::Sheet& sheet(std::size_t i = 0) { return wb.sheet_mut(i); }
    // Fills from A1 and stores the row index as each value, so the used range is exactly rows ×
    // cols.
    void fill(std::uint32_t rows, std::uint32_t cols, std::size_t i = 0) {
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < cols; ++c) (void)sheet(i).set_cell(r, c, number_cell(r));
    }
    PrintLayout compose(PrintArgs args = {}) {
        auto layouts = compose_print_pages(wb, args);
        EXPECT_EQ(layouts.size(), 1u);
        return layouts.front();
    }
};

// The rows split the way the text describes it: row by row, summing heights.
Spans literal_row_split(const model::Sheet& sheet, const PrintLayout& l) {
    // Row heights are in sheet pixels of 0.75 point, so the room in points is divided by 0.75 ×
    // scale. At scale 0.5 the 36-point floor gives 36 / 0.375 = 96 pixels. The floor keeps the
    // room positive whatever the margins take.
    const double avail =
        std::max(l.page_height - l.margin_top - l.margin_bottom, 36.0f) / (0.75 * l.scale);
    // A fitted layout has manual_breaks off, and its stored breaks then play no part in the split.
    std::vector<std::uint32_t> breaks =
        l.manual_breaks ? l.settings.row_breaks : std::vector<std::uint32_t>{};
    // binary_search below needs ascending order, while tests store breaks in any order, such as 40
    // before 20.
    std::sort(breaks.begin(), breaks.end());
    Spans pages;
    // The room depends on the page's first row, because titles are repeated only on some pages. It
    // is therefore worked out again at each page start. The floor of 1 covers titles taller than
    // the page: ordinary rows then go one to a page.
    auto body_for = [&](std::uint32_t first) {
        double body = avail - l.heading_height;
        if (const auto band = repeated_title_rows(l, first))
            for (std::uint32_t r = band->first; r <= band->second; ++r) body -= sheet.row_height(r);
        return std::max(body, 1.0);
    };
    std::uint32_t start = l.range.start.row;
    // The first row of a page is taken without a height check, so a row taller than the page still
    // gets a page and the walk moves on.
    double used = sheet.row_height(start), body = body_for(start);
    for (std::uint32_t r = start + 1; r <= l.range.end.row; ++r) {
        const double h = sheet.row_height(r);
        const bool brk = std::binary_search(breaks.begin(), breaks.end(), r);
        // A break at row r makes r the first row of a new page. The 0.01 tolerance keeps a row
        // that fills the page exactly from being pushed over by rounding. The walk starts one row
        // after the range's first, so a break on that first row adds no empty page.
        if (brk || used + h > body + 0.01) {
            pages.emplace_back(start, r - 1);
            start = r;
            used = h;
            body = body_for(r);
        } else {
            used += h;
        }
    }
    // The loop closes a page only when the next one starts, so the last page is added here; a
    // one-row range gets its only page this way.
    pages.emplace_back(start, l.range.end.row);
    return pages;
}

// With no cells the range falls back to A1 instead of being empty, so there is still one page.
// Sizes are in points: 612 × 792 is 8.5 × 11 inches, and the 0.7-inch left margin is 50.4.
TEST(PageComposition, EmptySheetPrintsA1OnOneLetterPage) {
    Book b;
    const PrintLayout l = b.compose();
    EXPECT_EQ(l.range, rng(0, 0, 0, 0));
    EXPECT_EQ(l.pages.size(), 1u);
    EXPECT_EQ(l.page_width, 612);
    EXPECT_EQ(l.page_height, 792);
    EXPECT_FLOAT_EQ(l.margin_left, 0.7f * 72);
    EXPECT_FLOAT_EQ(l.scale, 1);
}

TEST(PageComposition, PrintRanges) {
    struct Case {
        const char* what;
        // Without a stored print area the range comes from the cells in use.
        std::optional<RangeRef> area;
        RangeRef data;  // cells filled
        RangeRef expected;
    };
    // Clipping cuts only the far end of whole columns or rows: data in rows 4 to 9 under columns 0
    // to 2 gives rows 0 to 9, not 4 to 9. When the clipped area holds no data at all, a single
    // cell at its start remains. An area that is neither whole rows nor whole columns is kept even
    // where it runs past the data.
    const Case cases[] = {
        {"used range", std::nullopt, rng(2, 1, 9, 3), rng(2, 1, 9, 3)},
        {"whole columns clip to the used range", rng(0, 0, 1'048'575, 2), rng(4, 0, 9, 2),
         rng(0, 0, 9, 2)},
        {"whole columns right of the data collapse", rng(0, 4, 1'048'575, 6), rng(0, 0, 9, 2),
         rng(0, 4, 0, 4)},
        {"whole rows clip", rng(2, 0, 5, 16'383), rng(0, 0, 9, 3), rng(2, 0, 5, 3)},
        {"a plain area stays", rng(1, 1, 30, 30), rng(0, 0, 2, 2), rng(1, 1, 30, 30)},
    };
    for (const Case& c : cases) {
        Book b;
        for (std::uint32_t r = c.data.start.row; r <= c.data.end.row; ++r)
            for (std::uint32_t col = c.data.start.col; col <= c.data.end.col; ++col)
                (void)b.sheet().set_cell(r, col, number_cell(1));
        b.sheet().print.write().print_area = c.area;
        EXPECT_EQ(b.compose().range, c.expected) << c.what;
    }
}

TEST(PageComposition, PictureBeyondTheDataWidensTheRange) {
    Book b;
    b.fill(2, 2);
    model::Image image;
    // Columns are 64 pixels wide here and rows 20 high, so cell {5, 3} starts at 192 across and
    // 100 down. The offsets move the picture to 202 and 105. Its right edge at 302 lies in column
    // 4 (256 to 320) and its bottom edge at 135 in row 6 (120 to 140), beyond the 2 × 2 data.
    image.anchor.cell = {5, 3};
    image.anchor.dx = 10;
    image.anchor.dy = 5;
    image.anchor.width = 100;  // from 202 to 302 pixels: column 4
    image.anchor.height = 30;  // from 105 to 135 pixels: row 6
    b.sheet().images.write().push_back(image);
    EXPECT_EQ(sheet_print_range(b.sheet()), rng(0, 0, 6, 4));
}

TEST(PageComposition, PaperOrientationAndMargins) {
    struct Case {
        const char* paper;
        model::PageOrientation orientation;
        float width, height;
    };
    // An unknown paper name falls back to Letter. Landscape swaps the paper's two sides rather
    // than putting the longer one across, so Ledger, which is already wide, becomes upright.
    const Case cases[] = {
        {"Foolscap", model::PageOrientation::Portrait, 612, 792},
        {"Ledger", model::PageOrientation::Portrait, 1224, 792},
        {"Ledger", model::PageOrientation::Landscape, 792, 1224},
        {"A4", model::PageOrientation::Landscape, 841.89f, 595.28f},
    };
    for (const Case& c : cases) {
        Book b;
        b.sheet().print.write().paper = c.paper;
        b.sheet().print.write().orientation = c.orientation;
        const PrintLayout l = b.compose();
        EXPECT_EQ(l.page_width, c.width) << c.paper;
        EXPECT_EQ(l.page_height, c.height) << c.paper;
    }
    Book b;
    auto& m = b.sheet().print.write().margins;
    // Two margins of 324 points leave less than nothing of 612. They are reduced until 72 points
    // remain, and being equal they end equal, at (612 - 72) / 2 = 270 each.
    m.left = 4.5f;
    m.right = 4.5f;  // 648 points on a 612-point page
    // A margin that is not a number would spread through every later sum and make each comparison
    // false, so it is replaced by 36 points. The 99-inch header distance is capped at 20 inches,
    // or 1,440 points.
    m.top = NAN;
    m.header = 99;
    const PrintLayout l = b.compose();
    EXPECT_FLOAT_EQ(l.page_width - l.margin_left - l.margin_right, 72);
    EXPECT_FLOAT_EQ(l.margin_left, l.margin_right);
    EXPECT_FLOAT_EQ(l.margin_top, 36);
    EXPECT_FLOAT_EQ(l.header_distance, 20 * 72);
}

TEST(PageComposition, StoredScaleIsClamped) {
    // The stored scale is a percentage, held between 10 and 400: 75 becomes 0.75, while 0 and 5
    // both become 0.1 and 500 becomes 4.
    const std::pair<std::uint16_t, float> cases[] = {{0, 0.1f}, {5, 0.1f}, {75, 0.75f}, {500, 4}};
    for (const auto& [stored, scale] : cases) {
        Book b;
        b.sheet().print.write().scale = stored;
        EXPECT_FLOAT_EQ(b.compose().scale, scale) << stored;
    }
}

TEST(PageComposition, TitleRowsRepeatBelowThemselves) {
    Book b;
    b.fill(200, 2);
    b.sheet().print.write().title_rows = std::pair{1u, 0u};  // 2:1 reads as 1:2
    PrintLayout l = b.compose();
    ASSERT_TRUE(l.has_title_rows);
    EXPECT_EQ(l.title_rows, (LineSpan{0, 1}));
    ASSERT_GE(l.row_pages.size(), 2u);
    // The first page already holds rows 0 and 1 as part of its body, so repeating them there would
    // print them twice.
    EXPECT_FALSE(repeated_title_rows(l, l.row_pages[0].first));
    EXPECT_EQ(repeated_title_rows(l, l.row_pages[1].first), (LineSpan{0, 1}));
    // The body of later pages is two rows shorter.
    const std::uint32_t first_len = l.row_pages[0].second - l.row_pages[0].first + 1;
    const std::uint32_t second_len = l.row_pages[1].second - l.row_pages[1].first + 1;
    // This holds because the filled rows are all of one height; the two repeated rows take the
    // place of exactly two body rows.
    EXPECT_EQ(first_len, second_len + 2);
    EXPECT_EQ(l.row_pages, literal_row_split(b.sheet(), l));

    // A print range below the titles repeats them on its first page too.
    b.sheet().print.write().print_area = rng(4, 0, 199, 1);
    l = b.compose();
    EXPECT_EQ(repeated_title_rows(l, l.row_pages[0].first), (LineSpan{0, 1}));

    // Title rows are cut to the first 500, so a band of 900 rows ends at index 499.
    b.sheet().print.write().title_rows = std::pair{0u, 899u};
    EXPECT_EQ(b.compose().title_rows, (LineSpan{0, 499}));
}

TEST(PageComposition, TallRowPrintsAloneAndBreaksStartPages) {
    Book b;
    b.fill(60, 1);
    // The row is far taller than the page, so it must close the page before it and fill one alone,
    // giving the span {10, 10}.
    b.sheet().rows.write()[10].size = 5'000;
    // The breaks are out of order on purpose, and row 5,000 lies past the last filled row, 59,
    // where it must have no effect.
    b.sheet().print.write().row_breaks = {40, 20, 5'000};
    const PrintLayout l = b.compose();
    const Spans expected = literal_row_split(b.sheet(), l);
    EXPECT_EQ(l.row_pages, expected);
    EXPECT_NE(std::find(l.row_pages.begin(), l.row_pages.end(), LineSpan{10, 10}),
              l.row_pages.end());
    EXPECT_NE(std::find_if(l.row_pages.begin(), l.row_pages.end(),
                           [](const LineSpan& p) { return p.first == 20; }),
              l.row_pages.end());
    EXPECT_NE(std::find_if(l.row_pages.begin(), l.row_pages.end(),
                           [](const LineSpan& p) { return p.first == 40; }),
              l.row_pages.end());
}

TEST(PageComposition, PositionLookupsSplitAsTheRowWalkDoes) {
    // The fixed seed and plain remainders, rather than a standard distribution, give the same
    // books on every platform, so a failing round number can be reproduced.
    std::mt19937 rng_engine(7);
    for (int round = 0; round < 60; ++round) {
        Book b;
        const std::uint32_t rows = 50 + rng_engine() % 400;
        b.fill(rows, 1);
        auto& map = b.sheet().rows.write();
        for (int i = 0; i < 40; ++i) {
            const std::uint32_t r = rng_engine() % rows;
            if (rng_engine() % 3 == 0)
                map[r].hidden = true;
            else
                map[r].size = static_cast<float>(rng_engine() % 300) + 0.5f;
        }
        auto& s = b.sheet().print.write();
        s.scale = static_cast<std::uint16_t>(10 + rng_engine() % 200);
        s.headings = round % 2 == 0;
        // The two title rows may come in either order, as in 2:1, so this also exercises their
        // sorting.
        if (round % 3 == 0) s.title_rows = std::pair{rng_engine() % 5, rng_engine() % 5};
        // Breaks may repeat, fall on row 0 or land inside the title rows; both ways of splitting
        // must agree on those too.
        for (int i = 0; i < 4; ++i) s.row_breaks.push_back(rng_engine() % rows);
        const PrintLayout l = b.compose();
        EXPECT_EQ(l.row_pages, literal_row_split(b.sheet(), l)) << "round " << round;
    }
}

TEST(PageComposition, FittingShrinksButNeverEnlarges) {
    Book b;
    b.fill(3, 3);
    // The pair is pages across, then pages down. Nine cells already fit on one page, so the scale
    // must stay at 1.
    b.sheet().print.write().fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 1};
    EXPECT_FLOAT_EQ(b.compose().scale, 1);

    Book wide;
    wide.fill(300, 40);
    // Zero leaves that axis free: one page across, as many down as the height needs.
    wide.sheet().print.write().fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 0};
    wide.sheet().print.write().row_breaks = {3};
    const PrintLayout l = wide.compose();
    EXPECT_EQ(l.col_pages.size(), 1u);
    EXPECT_LT(l.scale, 1);
    EXPECT_FALSE(l.manual_breaks);
    EXPECT_EQ(l.row_pages, literal_row_split(wide.sheet(), l));  // rows break by height only
    EXPECT_GT(l.row_pages.size(), 1u);
    // The stored break at row 3 would end the first page at row 2; any other end shows that the
    // break was ignored while fitting.
    EXPECT_NE(l.row_pages.front().second, 2u);

    // The job's fit choice overrides the sheet's.
    PrintArgs no_fit;
    // False prints at the stored scale although the sheet asks to be fitted; true asks for a
    // single page in both directions although the sheet limits only the width.
    no_fit.fit_to_page = false;
    EXPECT_FLOAT_EQ(wide.compose(no_fit).scale, 1);
    PrintArgs one_page;
    one_page.fit_to_page = true;
    const PrintLayout fitted = wide.compose(one_page);
    EXPECT_EQ(fitted.pages.size(), 1u);
}

// Fitting as the text spells it out: both axes split on every pass.
PrintLayout literal_fit(const model::Sheet& sheet, PrintLayout l, std::uint16_t wide, std::uint16_t tall) {
    double content_w = l.heading_width, content_h = l.heading_height;
    for (std::uint32_t c = l.range.start.col; c <= l.range.end.col; ++c) content_w += sheet.col_width(c);
    for (std::uint32_t r = l.range.start.row; r <= l.range.end.row; ++r) content_h += sheet.row_height(r);
    const float pw = std::max(l.page_width - l.margin_left - l.margin_right, 36.0f);
    const float ph = std::max(l.page_height - l.margin_top - l.margin_bottom, 36.0f);
    // A free axis stays infinite and so drops out of the minimum; the upper clamp of 1 then
    // prevents enlarging.
    float sx = INFINITY, sy = INFINITY;
    // For one page 540 points wide and 1,440 pixels of columns, 540 / (1,440 × 0.75) gives a scale
    // of 0.5. The floor of 1 avoids dividing by zero when all widths are zero.
    if (wide > 0) sx = static_cast<float>(wide * pw / std::max(content_w * 0.75, 1.0));
    if (tall > 0) sy = static_cast<float>(tall * ph / std::max(content_h * 0.75, 1.0));
    l.scale = std::clamp(std::min(sx, sy), 0.1f, 1.0f);
    l.manual_breaks = false;
    // The first scale assumes content can be cut anywhere, but a row or column moves whole to the
    // next page, which can leave one page too many. Each pass shrinks by 3% until the split fits,
    // the scale reaches 0.1 or the 40th pass ends.
    for (int pass = 1;; ++pass) {
        PageSplit split = split_pages(sheet, l, kMaxPrintPages);
        l.row_pages = split.rows;
        l.col_pages = split.cols;
        const bool fits = (wide == 0 || l.col_pages.size() <= wide) && (tall == 0 || l.row_pages.size() <= tall);
        if (fits || l.scale <= 0.1f || pass == 40) break;
        l.scale = std::max(l.scale * 0.97f, 0.1f);
    }
    return l;
}

TEST(PageComposition, FittingOneAxisAtATimeMatchesSplittingBoth) {
    std::mt19937 rng_engine(5);
    const std::pair<std::uint16_t, std::uint16_t> fits[] = {{1, 0}, {0, 1}, {2, 3}, {1, 1}, {0, 4}};
    for (int round = 0; round < 30; ++round) {
        Book b;
        b.fill(40 + rng_engine() % 400, 5 + rng_engine() % 60);
        auto& cols = b.sheet().cols.write();
        // Widths include zero, and some of the chosen columns may lie beyond the filled ones.
        for (int i = 0; i < 10; ++i) cols[rng_engine() % 60].size = static_cast<float>(rng_engine() % 200);
        const auto fit = fits[round % std::size(fits)];
        b.sheet().print.write().fit_to = fit;
        b.sheet().print.write().headings = round % 2 == 1;
        const PrintLayout fast = b.compose();
        const PrintLayout slow = literal_fit(b.sheet(), fast, fit.first, fit.second);
        // The comparison is exact, so both sides must take the same float steps in the same order,
        // not merely land close together.
        EXPECT_EQ(fast.scale, slow.scale) << "round " << round;
        EXPECT_EQ(fast.row_pages, slow.row_pages) << "round " << round;
        EXPECT_EQ(fast.col_pages, slow.col_pages) << "round " << round;
    }
}

TEST(PageComposition, FittingThatCannotSucceedStopsAtTheLowestScale) {
    Book b;
    b.fill(1, 1);
    // The area stops one column short of the last, 16,383, so it does not count as whole rows and
    // is not clipped to the single filled cell.
    b.sheet().print.write().print_area = rng(0, 0, 0, 16'382);  // not whole rows
    b.sheet().print.write().fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 1};
    const PrintLayout l = b.compose();
    EXPECT_GE(l.scale, 0.1f);
    EXPECT_LT(l.scale, 0.11f);
    EXPECT_GT(l.col_pages.size(), 1u);
}

TEST(PageComposition, PagesRunDownThenOver) {
    Book b;
    b.fill(120, 30);
    const PrintLayout l = b.compose();
    ASSERT_GE(l.row_pages.size(), 2u);
    ASSERT_GE(l.col_pages.size(), 2u);
    // A page is a pair of row-page index and column-page index. The row index runs fastest, so the
    // second column page starts at position row_pages.size().
    EXPECT_EQ(l.pages[0], (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(l.pages[1], (std::pair<std::size_t, std::size_t>{1, 0}));
    EXPECT_EQ(l.pages[l.row_pages.size()], (std::pair<std::size_t, std::size_t>{0, 1}));
    EXPECT_EQ(l.pages.size(), l.row_pages.size() * l.col_pages.size());
}

TEST(PageComposition, HeadingsTakeRoomByTheLastRowsDigits) {
    Book b;
    b.fill(1'234, 1);
    b.sheet().print.write().headings = true;
    const PrintLayout l = b.compose();
    // The last row number, 1234, has four digits, so the heading column is 7 × 4 + 10 = 38 pixels
    // wide.
    EXPECT_EQ(l.heading_width, 7 * 4 + 10);
    EXPECT_EQ(l.heading_height, 20);
}

TEST(PageComposition, AllSheetsSkipsEmptyAndHiddenSheets) {
    Book b;
    ASSERT_TRUE(b.wb.add_sheet("Two"));
    ASSERT_TRUE(b.wb.add_sheet("Three"));
    ASSERT_TRUE(b.wb.add_sheet("Four"));
    b.fill(2, 2, 1);
    b.fill(2, 2, 2);
    // Sheets 0 and 3 are empty and sheet 2 is filled but hidden, which leaves only sheet 1.
    b.sheet(2).visibility = model::SheetVisibility::Hidden;
    PrintArgs all;
    all.all_sheets = true;
    auto layouts = compose_print_pages(b.wb, all);
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0].sheet, 1u);

    // Nothing to print anywhere: the active sheet still prints its blank page.
    Book empty;
    ASSERT_TRUE(empty.wb.add_sheet("Two"));
    empty.wb.active_sheet.set(1);
    layouts = compose_print_pages(empty.wb, all);
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0].sheet, 1u);
    EXPECT_EQ(layouts[0].pages.size(), 1u);
}

TEST(PageComposition, TheJobStopsAtTwoThousandPages) {
    Book b;
    ASSERT_TRUE(b.wb.add_sheet("Two"));
    for (std::size_t i = 0; i < 2; ++i) {
        (void)b.sheet(i).set_cell(0, 0, number_cell(1));
        auto& s = b.sheet(i).print.write();
        s.print_area = rng(0, 0, 1'499, 0);
        // A break before every row but the first gives 1,500 one-row pages per sheet. The limit
        // counts over the whole job, so the second sheet gets only 2,000 - 1,500 = 500.
        for (std::uint32_t r = 1; r < 1'500; ++r) s.row_breaks.push_back(r);
    }
    PrintArgs all;
    all.all_sheets = true;
    const auto layouts = compose_print_pages(b.wb, all);
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[0].pages.size(), 1'500u);
    EXPECT_EQ(layouts[1].pages.size(), 500u);

    // One sheet: at most 2,000 row pages.
    Book one;
    (void)one.sheet().set_cell(0, 0, number_cell(1));
    auto& s = one.sheet().print.write();
    s.print_area = rng(0, 0, 2'999, 0);
    for (std::uint32_t r = 1; r < 3'000; ++r) s.row_breaks.push_back(r);
    const PrintLayout l = one.compose();
    EXPECT_EQ(l.row_pages.size(), 2'000u);
    // Rows past the limit are dropped, not gathered on the last page: the final span still holds
    // one row.
    EXPECT_EQ(l.row_pages.back(), (LineSpan{1'999, 1'999}));
}

TEST(PageComposition, RangeOverrideAppliesToTheActiveSheetOnly) {
    Book b;
    ASSERT_TRUE(b.wb.add_sheet("Two"));
    b.fill(5, 5, 0);
    b.fill(5, 5, 1);
    PrintArgs args;
    args.all_sheets = true;
    // Sheet 0 is active by default and takes the override; sheet 1 keeps its own used range.
    args.range = rng(1, 1, 2, 2);
    const auto layouts = compose_print_pages(b.wb, args);
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[0].range, rng(1, 1, 2, 2));
    EXPECT_EQ(layouts[1].range, rng(0, 0, 4, 4));
    // No sheet has index 9, so the result is empty rather than a layout.
    EXPECT_FALSE(compose_sheet_pages(b.wb, 9, args, std::nullopt));
}

}  // namespace
}  // namespace calvix::engine
