// engine/command_families/print/tests/print_layout_test.cpp — page composition: print
// ranges, paper and margins, titles, scaling and fitting, breaks, the page
// order and the job's sheets and limits.
#include "engine/command_families/print/print_layout.h"

#include <gtest/gtest.h>

#include <functional>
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

// Takes the two corners in turn, row before column, all zero-based and inclusive.
RangeRef rng(std::uint32_t r0, std::uint32_t c0, std::uint32_t r1, std::uint32_t c1) {
    return {{r0, c0}, {r1, c1}};
}

// A workbook for one case, set up through sheet() and fill() and then composed. Composition reads
// the sheet as it stands, so all settings must be made before it.
struct Book {
    model::Workbook wb;
    model::Sheet& sheet(std::size_t i = 0) { return wb.sheet_mut(i); }
    // Each cell holds its row number, but only where the cells lie matters to composition: they
    // decide the range that prints.
    void fill(std::uint32_t rows, std::uint32_t cols, std::size_t i = 0) {
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < cols; ++c) (void)sheet(i).set_cell(r, c, number_cell(r));
    }
    // For jobs that yield a single layout; a job with several has to call compose_print_pages
    // itself.
    PrintLayout compose(PrintArgs args = {}) {
        auto layouts = compose_print_pages(wb, args);
        EXPECT_EQ(layouts.size(), 1u);
        return layouts.front();
    }
};

// The rows split the way the text describes it: row by row, summing heights.
Spans literal_row_split(const model::Sheet& sheet, const PrintLayout& l) {
    // The body height in sheet pixels: points divided by 0.75 and by the scale, with at least 36
    // points kept. For example, 720 free points hold 960 pixels at scale 1 and 1,920 at 0.5.
    const double avail =
        std::max(l.page_height - l.margin_top - l.margin_bottom, 36.0f) / (0.75 * l.scale);
    std::vector<std::uint32_t> breaks =
        l.manual_breaks ? l.settings.row_breaks : std::vector<std::uint32_t>{};
    // The stored breaks may be in any order, and the binary search below needs them sorted.
    std::sort(breaks.begin(), breaks.end());
    Spans pages;
    // The room depends on the page's first row, because a title band is repeated above some pages
    // only. The floor of 1 keeps the room positive when headings and titles take more than the
    // page has.
    auto body_for = [&](std::uint32_t first) {
        double body = avail - l.heading_height;
        if (const auto band = repeated_title_rows(l, first))
            for (std::uint32_t r = band->first; r <= band->second; ++r) body -= sheet.row_height(r);
        return std::max(body, 1.0);
    };
    std::uint32_t start = l.range.start.row;
    // The first row is counted without a test, so a row taller than the body still gets a page and
    // no page is ever empty.
    double used = sheet.row_height(start), body = body_for(start);
    for (std::uint32_t r = start + 1; r <= l.range.end.row; ++r) {
        const double h = sheet.row_height(r);
        const bool brk = std::binary_search(breaks.begin(), breaks.end(), r);
        // A break before row r makes r the first row of the next page. The 0.01 pixel of slack
        // keeps rounding in the sum from pushing out a row that just fits.
        if (brk || used + h > body + 0.01) {
            pages.emplace_back(start, r - 1);
            start = r;
            used = h;
            // The new page may repeat title rows where the last did not, so its room is worked out
            // again.
            body = body_for(r);
        } else {
            used += h;
        }
    }
    // No later row closes the last page, so it is added after the loop.
    pages.emplace_back(start, l.range.end.row);
    return pages;
}

using Layouts = std::vector<PrintLayout>;

// Every edge case of composition: a sheet set up, a job composed, a check.
TEST(PageComposition, EdgeCases) {
    // The steps run in field order: setup fills a fresh book, args shapes the job, and check sees
    // the layouts together with the book they came from.
    struct Case {
        const char* edge;
        std::function<void(Book&)> setup;
        PrintArgs args;
        std::function<void(const Layouts&, Book&)> check;
    };
    auto all = [] {
        PrintArgs a;
        a.all_sheets = true;
        return a;
    };
    auto fit_to = [](Book& b, std::uint16_t w, std::uint16_t t) {
        // Width comes first, then height, in pages; 0 leaves that axis free.
        b.sheet().print.write().fit_to = std::pair<std::uint16_t, std::uint16_t>{w, t};
    };
    auto fit_choice = [](bool on) {
        PrintArgs a;
        // Either value overrides the sheet's own fit setting; arguments without it follow the
        // sheet.
        a.fit_to_page = on;
        return a;
    };
    // The written return type keeps this a reference into the caller's layouts; a plain auto would
    // copy the layout.
    auto one = [](const Layouts& l) -> const PrintLayout& {
        EXPECT_EQ(l.size(), 1u);
        return l.front();
    };
    const Case cases[] = {
        {"title rows 1:2 from row 1: once on the first page, above every later one",
         [](Book& b) {
             b.fill(200, 2);
             b.sheet().print.write().title_rows = std::pair{0u, 1u};
         },
         {},
         [&](const Layouts& ls, Book& b) {
             const PrintLayout& l = one(ls);
             ASSERT_GE(l.row_pages.size(), 2u);
             // The first page already shows rows 1 and 2 as part of its body, so repeating them
             // would print them twice.
             EXPECT_FALSE(repeated_title_rows(l, l.row_pages[0].first));
             EXPECT_EQ(repeated_title_rows(l, l.row_pages[1].first), (LineSpan{0, 1}));
             // The repeated band takes the room of two rows, and all rows are equally high, so a
             // later page holds two fewer rows of its own.
             EXPECT_EQ(l.row_pages[0].second - l.row_pages[0].first,
                       l.row_pages[1].second - l.row_pages[1].first + 2);
             EXPECT_EQ(l.row_pages, literal_row_split(b.sheet(), l));
         }},
        {"title rows 1:2 on a print range from row 5: every page repeats them",
         [](Book& b) {
             b.fill(200, 2);
             b.sheet().print.write().title_rows = std::pair{0u, 1u};
             // The titles lie above the printed range, so no page has them in its body and even
             // the first needs the band.
             b.sheet().print.write().print_area = rng(4, 0, 199, 1);
         },
         {},
         [&](const Layouts& ls, Book&) {
             EXPECT_EQ(repeated_title_rows(one(ls), one(ls).row_pages[0].first), (LineSpan{0, 1}));
         }},
        {"title rows 3:1 read as 1:3",
         [](Book& b) {
             b.sheet().print.write().title_rows = std::pair{2u, 0u};
         },
         {},
         [&](const Layouts& ls, Book&) {
             EXPECT_EQ(one(ls).title_rows, (LineSpan{0, 2}));
         }},
        {"title rows 1:900 repeat rows 1 to 500",
         [](Book& b) {
             b.sheet().print.write().title_rows = std::pair{0u, 899u};
         },
         {},
         [&](const Layouts& ls, Book&) {
             // A band stops at 500 rows, which are indices 0 to 499.
             EXPECT_EQ(one(ls).title_rows, (LineSpan{0, 499}));
         }},
        {"a row taller than the body prints alone, unsplit",
         [](Book& b) {
             b.fill(60, 1);
             // 5,000 pixels are 3,750 points at full scale, far over the height of a Letter page.
             b.sheet().rows.write()[10].size = 5'000;
         },
         {},
         [&](const Layouts& ls, Book& b) {
             const auto& pages = one(ls).row_pages;
             // Row 11 is index 10: the rows before it end their page early, and the next row
             // starts another.
             EXPECT_NE(std::find(pages.begin(), pages.end(), LineSpan{10, 10}), pages.end());
             EXPECT_EQ(pages, literal_row_split(b.sheet(), one(ls)));
         }},
        {"fit 1 wide and 0 tall fits the width; rows break by height",
         [&](Book& b) {
             b.fill(300, 40);
             fit_to(b, 1, 0);
         },
         {},
         [&](const Layouts& ls, Book& b) {
             const PrintLayout& l = one(ls);
             EXPECT_EQ(l.col_pages.size(), 1u);
             // 40 columns of 48 points need 1,920 points, so one page across is possible only
             // below full scale.
             EXPECT_LT(l.scale, 1);
             EXPECT_GT(l.row_pages.size(), 1u);
             EXPECT_EQ(l.row_pages, literal_row_split(b.sheet(), l));
         }},
        {"the job's fit choice true fits one page whatever the sheet asks",
         [&](Book& b) { b.fill(300, 40); }, fit_choice(true),
         [&](const Layouts& ls, Book&) { EXPECT_EQ(one(ls).pages.size(), 1u); }},
        {"the job's fit choice false prints at the sheet's own scale",
         [&](Book& b) {
             b.fill(300, 40);
             // This would shrink the sheet to one page if the job's own choice did not win.
             fit_to(b, 1, 1);
         },
         fit_choice(false), [&](const Layouts& ls, Book&) { EXPECT_FLOAT_EQ(one(ls).scale, 1); }},
        {"a fitted sheet never prints above 100%",
         [&](Book& b) {
             b.fill(3, 3);
             // Nine cells would fit one page even when enlarged, so only the upper limit keeps the
             // scale at 1.
             fit_to(b, 1, 1);
         },
         {},
         [&](const Layouts& ls, Book&) { EXPECT_FLOAT_EQ(one(ls).scale, 1); }},
        {"a sheet that never fits prints more pages at the last pass's scale, never below 10%",
         [&](Book& b) {
             b.fill(1, 1);
             b.sheet().print.write().print_area = rng(0, 0, 0, 16'382);  // not whole rows
             fit_to(b, 1, 1);
         },
         {},
         [&](const Layouts& ls, Book&) {
             // 16,383 columns of 48 points are 786,384 points, still about 78,600 at the 10%
             // floor. No allowed scale fits that on one page, so fitting gives up and leaves
             // several.
             EXPECT_GE(one(ls).scale, 0.1f);
             EXPECT_LT(one(ls).scale, 0.11f);
             EXPECT_GT(one(ls).col_pages.size(), 1u);
         }},
        {"a stored scale of 0 prints at 10%",
         [](Book& b) { b.sheet().print.write().scale = 0; },
         {},
         [&](const Layouts& ls, Book&) { EXPECT_FLOAT_EQ(one(ls).scale, 0.1f); }},
        {"a stored scale of 5 prints at 10%",
         [](Book& b) { b.sheet().print.write().scale = 5; },
         {},
         [&](const Layouts& ls, Book&) { EXPECT_FLOAT_EQ(one(ls).scale, 0.1f); }},
        {"a stored scale of 500 prints at 400%",
         [](Book& b) { b.sheet().print.write().scale = 500; },
         {},
         [&](const Layouts& ls, Book&) { EXPECT_FLOAT_EQ(one(ls).scale, 4); }},
        {"with fitting, manual breaks are ignored",
         [&](Book& b) {
             b.fill(300, 40);
             fit_to(b, 1, 0);
             b.sheet().print.write().row_breaks = {3};
         },
         {},
         [&](const Layouts& ls, Book&) {
             EXPECT_FALSE(one(ls).manual_breaks);
             // An honoured break before index 3 would end the first page at index 2.
             EXPECT_NE(one(ls).row_pages.front().second, 2u);
         }},
        {"without fitting a break starts a page even with room left",
         [](Book& b) {
             b.fill(20, 1);
             // The breaks are stored unsorted on purpose, and the last lies beyond the data, where
             // it must not add a page.
             b.sheet().print.write().row_breaks = {12, 5, 9'999};
         },
         {},
         [&](const Layouts& ls, Book&) {
             EXPECT_EQ(one(ls).row_pages, (std::vector<LineSpan>{{0, 4}, {5, 11}, {12, 19}}));
         }},
        {"Foolscap prints on US Letter",
         [](Book& b) { b.sheet().print.write().paper = "Foolscap"; },
         {},
         [&](const Layouts& ls, Book&) {
             // A paper name that is not found falls back to Letter and does not fail the job.
             EXPECT_EQ(one(ls).page_width, 612);
             EXPECT_EQ(one(ls).page_height, 792);
         }},
        {"Ledger in portrait is 1224 by 792",
         [](Book& b) { b.sheet().print.write().paper = "Ledger"; },
         {},
         [&](const Layouts& ls, Book&) {
             // Ledger is listed wider than high, and portrait takes the listed sides as they are.
             EXPECT_EQ(one(ls).page_width, 1224);
             EXPECT_EQ(one(ls).page_height, 792);
         }},
        {"Ledger in landscape is 792 by 1224",
         [](Book& b) {
             b.sheet().print.write().paper = "Ledger";
             b.sheet().print.write().orientation = model::PageOrientation::Landscape;
         },
         {},
         [&](const Layouts& ls, Book&) {
             // Landscape swaps the two sides whatever their proportions, so this paper turns out
             // upright.
             EXPECT_EQ(one(ls).page_width, 792);
             EXPECT_EQ(one(ls).page_height, 1224);
         }},
        {"margins leaving under an inch shrink so that exactly 72 points remain",
         [](Book& b) {
             auto& m = b.sheet().print.write().margins;
             // Two margins of 4.5 inches are 648 points, more than the whole width of a 612-point
             // page, so they cannot be used as given.
             m.left = m.right = 4.5f;
             m.top = NAN;
             m.header = 99;
         },
         {},
         [&](const Layouts& ls, Book&) {
             const PrintLayout& l = one(ls);
             EXPECT_FLOAT_EQ(l.page_width - l.margin_left - l.margin_right, 72);
             EXPECT_FLOAT_EQ(l.margin_top, 36) << "a margin that is not finite is half an inch";
             // 99 inches are cut to 20. Unlike the side margins, this distance is not shrunk to
             // leave room on the page.
             EXPECT_FLOAT_EQ(l.header_distance, 20 * 72) << "header and footer are only clamped";
         }},
        {"an empty sheet prints A1 on one page",
         [](Book&) {},
         {},
         [&](const Layouts& ls, Book&) {
             EXPECT_EQ(one(ls).range, rng(0, 0, 0, 0));
             EXPECT_EQ(one(ls).pages.size(), 1u);
         }},
        {"all sheets skip the empty and the hidden ones",
         [](Book& b) {
             for (const char* name : {"Two", "Three", "Four"}) ASSERT_TRUE(b.wb.add_sheet(name));
             b.fill(2, 2, 1);
             // Sheet 2 has data too, so only its being hidden can keep it out; sheets 0 and 3 are
             // left empty.
             b.fill(2, 2, 2);
             b.sheet(2).visibility = model::SheetVisibility::Hidden;
         },
         all(),
         [](const Layouts& ls, Book&) {
             ASSERT_EQ(ls.size(), 1u);
             EXPECT_EQ(ls[0].sheet, 1u);
         }},
        {"all sheets empty: the active sheet prints one page",
         [](Book& b) {
             ASSERT_TRUE(b.wb.add_sheet("Two"));
             b.wb.active_sheet.set(1);
         },
         all(),
         [](const Layouts& ls, Book&) {
             ASSERT_EQ(ls.size(), 1u);
             // The fallback takes the active sheet, index 1, and not simply the first one.
             EXPECT_EQ(ls[0].sheet, 1u);
             EXPECT_EQ(ls[0].pages.size(), 1u);
         }},
        {"whole columns A:C print to the data's last row",
         [](Book& b) {
             for (std::uint32_t r = 4; r < 10; ++r) (void)b.sheet().set_cell(r, 2, number_cell(r));
             // Reaching the last row of the sheet is what makes this whole columns. Only the end
             // is clipped, to index 9; the empty rows 1 to 4 above the data still print.
             b.sheet().print.write().print_area = rng(0, 0, 1'048'575, 2);
         },
         {},
         [&](const Layouts& ls, Book&) { EXPECT_EQ(one(ls).range, rng(0, 0, 9, 2)); }},
        {"whole columns E:G right of the data print E1 alone",
         [](Book& b) {
             b.fill(10, 3);
             // The data ends at column C, so nothing inside E:G can set an end, and the range
             // shrinks to its first cell.
             b.sheet().print.write().print_area = rng(0, 4, 1'048'575, 6);
         },
         {},
         [&](const Layouts& ls, Book&) { EXPECT_EQ(one(ls).range, rng(0, 4, 0, 4)); }},
        {"whole rows clip to the data's last column",
         [](Book& b) {
             b.fill(10, 4);
             // Column index 16,383 is the last one, which makes these whole rows; only the columns
             // are clipped and the row span stays as asked.
             b.sheet().print.write().print_area = rng(2, 0, 5, 16'383);
         },
         {},
         [&](const Layouts& ls, Book&) { EXPECT_EQ(one(ls).range, rng(2, 0, 5, 3)); }},
        {"a picture beyond the data widens the range to the cell under its far corner",
         [](Book& b) {
             b.fill(2, 2);
             model::Image image;
             // Row 6, column D, counted from 1. The cells themselves end at B2, so the picture
             // alone sets the range's far corner.
             image.anchor.cell = {5, 3};
             image.anchor.dx = 10;
             image.anchor.dy = 5;
             image.anchor.width = 100;  // from 202 to 302 pixels: column 4
             image.anchor.height = 30;  // from 105 to 135 pixels: row 6
             b.sheet().images.write().push_back(image);
         },
         {},
         [&](const Layouts& ls, Book&) { EXPECT_EQ(one(ls).range, rng(0, 0, 6, 4)); }},
        {"a job stops at 2,000 pages; later sheets print nothing more",
         [](Book& b) {
             ASSERT_TRUE(b.wb.add_sheet("Two"));
             ASSERT_TRUE(b.wb.add_sheet("Three"));
             for (std::size_t i = 0; i < 3; ++i) {
                 (void)b.sheet(i).set_cell(0, 0, number_cell(1));
                 auto& s = b.sheet(i).print.write();
                 s.print_area = rng(0, 0, 1'499, 0);
                 // A break before every row but the first gives each sheet 1,500 one-row pages.
                 for (std::uint32_t r = 1; r < 1'500; ++r) s.row_breaks.push_back(r);
             }
         },
         all(),
         [](const Layouts& ls, Book&) {
             // The first sheet uses 1,500 of the 2,000 pages and the second gets the 500 left. The
             // third has no layout at all, not one with zero pages.
             ASSERT_EQ(ls.size(), 2u);
             EXPECT_EQ(ls[0].pages.size(), 1'500u);
             EXPECT_EQ(ls[1].pages.size(), 500u);
         }},
        {"one sheet splits into at most 2,000 row pages",
         [](Book& b) {
             (void)b.sheet().set_cell(0, 0, number_cell(1));
             auto& s = b.sheet().print.write();
             s.print_area = rng(0, 0, 2'999, 0);
             for (std::uint32_t r = 1; r < 3'000; ++r) s.row_breaks.push_back(r);
         },
         {},
         [&](const Layouts& ls, Book&) {
             EXPECT_EQ(one(ls).row_pages.size(), 2'000u);
             // The rows past the limit are dropped and not gathered into the last page, which
             // still holds its single row.
             EXPECT_EQ(one(ls).row_pages.back(), (LineSpan{1'999, 1'999}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        // A new book for every case, so no setting carries over to the next.
        Book b;
        c.setup(b);
        Layouts layouts = compose_print_pages(b.wb, c.args);
        c.check(layouts, b);
    }
}

// A print area of `rows` by `cols` cells with a manual break before every
// row and column but the first: one cell a page.
void cell_per_page(Book& b, std::uint32_t rows, std::uint32_t cols, std::size_t i = 0) {
    (void)b.sheet(i).set_cell(0, 0, number_cell(1));
    auto& s = b.sheet(i).print.write();
    // The range ends are inclusive, hence the − 1.
    s.print_area = rng(0, 0, rows - 1, cols - 1);
    // A break at r starts a page with r, so breaks 1 to rows − 1 make exactly `rows` pages. The
    // job then has rows × cols pages: 50 by 50 makes 2,500, over the limit although neither axis
    // is.
    for (std::uint32_t r = 1; r < rows; ++r) s.row_breaks.push_back(r);
    for (std::uint32_t c = 1; c < cols; ++c) s.col_breaks.push_back(c);
}

TEST(PageComposition, AJobKnowsWhetherTheLimitsCutIt) {
    PrintArgs all;
    all.all_sheets = true;
    struct Case {
        const char* job;
        std::function<void(Book&)> setup;
        PrintArgs args;
        // Whether a page the job asked for was left out because of the limits; reaching 2,000
        // exactly is not a cut.
        bool cut;
    } cases[] = {
        {"an ordinary sheet", [](Book& b) { b.fill(200, 30); }, {}, false},
        {"exactly 2,000 pages", [](Book& b) { cell_per_page(b, 2'000, 1); }, {}, false},
        {"2,001 row pages", [](Book& b) { cell_per_page(b, 2'001, 1); }, {}, true},
        {"2,001 column pages", [](Book& b) { cell_per_page(b, 1, 2'001); }, {}, true},
        {"50 by 50 pages, each axis within its limit",
         [](Book& b) { cell_per_page(b, 50, 50); },
         {},
         true},
        {"a later sheet past the job's 2,000 pages",
         [](Book& b) {
             ASSERT_TRUE(b.wb.add_sheet("Two"));
             cell_per_page(b, 2'000, 1);
             // One filled cell is enough: the first sheet has used up all 2,000 pages, so this
             // sheet's only page is lost.
             b.fill(1, 1, 1);
         },
         all, true},
        {"the second sheet cut to the pages left",
         [](Book& b) {
             ASSERT_TRUE(b.wb.add_sheet("Two"));
             cell_per_page(b, 1'500, 1, 0);
             // 1,500 + 1,500 pages are asked for and only 500 are left for this sheet, so it has a
             // layout but an incomplete one.
             cell_per_page(b, 1'500, 1, 1);
         },
         all, true},
        {"after 2,000 pages only an empty and a hidden sheet",
         [](Book& b) {
             ASSERT_TRUE(b.wb.add_sheet("Two"));
             ASSERT_TRUE(b.wb.add_sheet("Three"));
             cell_per_page(b, 2'000, 1);
             b.fill(1, 1, 2);
             // Sheet 2 has data but is hidden and sheet 1 is empty. Neither would have printed
             // anyway, so nothing was lost.
             b.sheet(2).visibility = model::SheetVisibility::Hidden;
         },
         all, false},
        {"the active sheet alone, another sheet not asked",
         [](Book& b) {
             ASSERT_TRUE(b.wb.add_sheet("Two"));
             cell_per_page(b, 2'000, 1);
             // This sheet has data, but the job prints the active sheet only, so its absence is no
             // cut.
             b.fill(1, 1, 1);
         },
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        Book b;
        c.setup(b);
        const Layouts layouts = compose_print_pages(b.wb, c.args);
        // Needs the layouts composed from the same workbook and arguments, since it judges what
        // that job left out.
        EXPECT_EQ(print_job_cut(b.wb, c.args, layouts), c.cut);
    }
}

TEST(PageComposition, PositionLookupsSplitAsTheRowWalkDoes) {
    // The fixed seed gives the same books on every run, so a failing round can be repeated.
    std::mt19937 rng_engine(7);
    for (int round = 0; round < 60; ++round) {
        Book b;
        const std::uint32_t rows = 50 + rng_engine() % 400;
        b.fill(rows, 1);
        auto& map = b.sheet().rows.write();
        // Up to 40 rows are hidden or given heights from 0.5 to 299.5 pixels, so pages end at
        // uneven places. The same row may be drawn twice.
        for (int i = 0; i < 40; ++i) {
            const std::uint32_t r = rng_engine() % rows;
            if (rng_engine() % 3 == 0)
                map[r].hidden = true;
            else
                map[r].size = static_cast<float>(rng_engine() % 300) + 0.5f;
        }
        auto& s = b.sheet().print.write();
        // Scales run from 10% to 209%.
        s.scale = static_cast<std::uint16_t>(10 + rng_engine() % 200);
        s.headings = round % 2 == 0;
        // The two title rows may come in reverse order, which composition has to sort out.
        if (round % 3 == 0) s.title_rows = std::pair{rng_engine() % 5, rng_engine() % 5};
        // These may repeat, be unsorted or be 0; a break before the first row of the range has no
        // effect.
        for (int i = 0; i < 4; ++i) s.row_breaks.push_back(rng_engine() % rows);
        const PrintLayout l = b.compose();
        EXPECT_EQ(l.row_pages, literal_row_split(b.sheet(), l)) << "round " << round;
    }
}

// Fitting as the text spells it out: both axes split on every pass.
PrintLayout literal_fit(const model::Sheet& sheet, PrintLayout l, std::uint16_t wide,
                        std::uint16_t tall) {
    // Both sums are in sheet pixels and include the headings, which take up room on the page as
    // well.
    double content_w = l.heading_width, content_h = l.heading_height;
    for (std::uint32_t c = l.range.start.col; c <= l.range.end.col; ++c)
        content_w += sheet.col_width(c);
    for (std::uint32_t r = l.range.start.row; r <= l.range.end.row; ++r)
        content_h += sheet.row_height(r);
    const float pw = std::max(l.page_width - l.margin_left - l.margin_right, 36.0f);
    const float ph = std::max(l.page_height - l.margin_top - l.margin_bottom, 36.0f);
    // An axis with a page count of 0 keeps infinity, so it never wins the minimum below.
    float sx = INFINITY, sy = INFINITY;
    // The factor 0.75 turns pixels into points, and the floor of 1 keeps a range without width
    // from dividing by zero.
    if (wide > 0) sx = static_cast<float>(wide * pw / std::max(content_w * 0.75, 1.0));
    if (tall > 0) sy = static_cast<float>(tall * ph / std::max(content_h * 0.75, 1.0));
    l.scale = std::clamp(std::min(sx, sy), 0.1f, 1.0f);
    l.manual_breaks = false;
    // The first scale is only an estimate: pages end between rows and columns, and the room left
    // over there can add a page. Each further pass shrinks by 3%, so 1 becomes 0.97 and then
    // 0.9409, for at most 40 passes.
    for (int pass = 1;; ++pass) {
        PageSplit split = split_pages(sheet, l, kMaxPrintPages);
        l.row_pages = split.rows;
        l.col_pages = split.cols;
        const bool fits =
            (wide == 0 || l.col_pages.size() <= wide) && (tall == 0 || l.row_pages.size() <= tall);
        // Tested before shrinking, so the returned scale is the one the page spans were split
        // with.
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
        // 40 to 439 rows and 5 to 64 columns, so both small and large sheets occur.
        b.fill(40 + rng_engine() % 400, 5 + rng_engine() % 60);
        auto& cols = b.sheet().cols.write();
        for (int i = 0; i < 10; ++i)
            cols[rng_engine() % 60].size = static_cast<float>(rng_engine() % 200);
        // Five fits over 30 rounds give each fit six turns. Since five is odd, each meets rounds
        // both with and without headings.
        const auto fit = fits[round % std::size(fits)];
        b.sheet().print.write().fit_to = fit;
        b.sheet().print.write().headings = round % 2 == 1;
        const PrintLayout fast = b.compose();
        // Starts from the composed layout for its range, margins and headings only; the scale and
        // both splits are worked out anew.
        const PrintLayout slow = literal_fit(b.sheet(), fast, fit.first, fit.second);
        // Compared exactly, without tolerance: both ways must pass through the same float scales.
        EXPECT_EQ(fast.scale, slow.scale) << "round " << round;
        EXPECT_EQ(fast.row_pages, slow.row_pages) << "round " << round;
        EXPECT_EQ(fast.col_pages, slow.col_pages) << "round " << round;
    }
}

TEST(PageComposition, PagesRunDownThenOver) {
    Book b;
    b.fill(120, 30);
    const PrintLayout l = b.compose();
    ASSERT_GE(l.row_pages.size(), 2u);
    ASSERT_GE(l.col_pages.size(), 2u);
    // A page is a pair of row span index and column span index. The row index moves first, so with
    // R row pages the second strip of columns begins at position R.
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
    // The last row, 1,234, has four digits, which gives 7 × 4 + 10 = 38 pixels.
    EXPECT_EQ(l.heading_width, 7 * 4 + 10);
    EXPECT_EQ(l.heading_height, 20);
}

TEST(PageComposition, RangeOverrideAppliesToTheActiveSheetOnly) {
    Book b;
    ASSERT_TRUE(b.wb.add_sheet("Two"));
    b.fill(5, 5, 0);
    b.fill(5, 5, 1);
    PrintArgs args;
    args.all_sheets = true;
    // B2:C3, inside the data of both sheets, so either could have taken it; only the active sheet,
    // index 0, does.
    args.range = rng(1, 1, 2, 2);
    const auto layouts = compose_print_pages(b.wb, args);
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[0].range, rng(1, 1, 2, 2));
    EXPECT_EQ(layouts[1].range, rng(0, 0, 4, 4));
    // There is no sheet 9, and the call returns nothing instead of a layout.
    EXPECT_FALSE(compose_sheet_pages(b.wb, 9, args, std::nullopt));
}

}  // namespace
}  // namespace calvix::engine
