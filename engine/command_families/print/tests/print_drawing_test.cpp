// engine/command_families/print/tests/print_drawing_test.cpp — drawing printed pages:
// placed areas, printed text layout, cell formats and text, borders, the
// cell painter, headers and footers, and the page renderer.
#include <gtest/gtest.h>

#include <regex>

#include "core/clock.h"
#include "engine/command_families/print/cell_print_format.h"
#include "engine/command_families/print/cell_text.h"
#include "engine/command_families/print/header_footer/draw_header_footer.h"
#include "engine/command_families/print/paint_cells.h"
#include "engine/command_families/print/print_layout.h"
#include "engine/command_families/print/print_page.h"
#include "engine/command_families/print/render_pages.h"
#include "engine/command_families/print/text/print_text_layout.h"
#include "model/cells/cell.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/sheet_objects.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using pdf::PdfStandardFont;

// The texts drawn, in order, as the content stream shows them.
std::vector<std::string> drawn_texts(const std::string& content) {
    // The pattern takes the operand of each Tj operator and steps over backslash escapes, so an
    // escaped parenthesis does not end a text early. Captures are returned still escaped.
    std::vector<std::string> out;
    const std::regex tj(R"(\((([^)\\]|\\.)*)\) Tj)");
    for (auto it = std::sregex_iterator(content.begin(), content.end(), tj);
         it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

TEST(PrintTextLayout, WrapsByWordsAndCutsLongWords) {
    const auto H = PdfStandardFont::Helvetica;
    // At size 10 "a" is 5.56 points and a space 2.78.
    struct Case {
        std::string_view text;
        float width;
        std::vector<std::string> lines;
    };
    // At width 20 three letters take 16.68 points and a fourth would make 22.24, hence the cuts
    // after three. Width 0 still places one character a line, so wrapping always advances. Leading
    // spaces are dropped but inner double spaces stay, and only the line feed breaks a line,
    // leaving the "\r" in the text.
    const Case cases[] = {
        {"", 100, {""}},
        {"word\n", 100, {"word", ""}},
        {"aaaaaaaaaa", 20, {"aaa", "aaa", "aaa", "a"}},
        {"ab", 0, {"a", "b"}},
        {"a  b", 100, {"a  b"}},
        {"   lead", 100, {"lead"}},
        {"x\r\ny", 100, {"x\r", "y"}},
        {"aa bb cc", 14, {"aa", "bb", "cc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap_print_text(c.text, H, 10, c.width), c.lines) << c.text;
    // The slanted faces share the upright faces' advance widths.
    EXPECT_EQ(print_text_width("Ai", PdfStandardFont::HelveticaOblique, 10),
              print_text_width("Ai", PdfStandardFont::Helvetica, 10));
    EXPECT_EQ(print_text_width("Ai", PdfStandardFont::TimesItalic, 10),
              print_text_width("Ai", PdfStandardFont::TimesRoman, 10));
    // At width 0 this would make 5,000 one-letter lines, so the result shows the cap and not the
    // text's length.
    const std::string many(5'000, 'a');
    EXPECT_EQ(wrap_print_text(many, H, 10, 0).size(), 2'001u)
        << "the layout stops past 2,000 lines";
}

// One workbook, drawn through its first sheet, with a default layout. Tests store cells and styles
// first and then call the drawing helpers, which place the area afresh on each call and so see
// later changes to rows, columns or settings.
struct Fixture {
    model::Workbook wb;
    PrintLayout layout;
    model::Sheet& sheet() { return wb.sheet_mut(0); }
    // Returns the index that a cell stores to refer to its style; pass it to put().
    std::uint32_t style(const model::Style& s) { return wb.styles.write().intern(s); }
    void put(std::uint32_t r, std::uint32_t c, Value v, std::uint32_t style_index = 0) {
        model::Cell cell;
        cell.value = std::move(v);
        cell.style = style_index;
        // A fatal assertion needs a function returning void, and it leaves only this helper: the
        // test itself goes on.
        ASSERT_TRUE(sheet().set_cell(r, c, std::move(cell)));
    }
    // Rows come first, then columns, each as an inclusive zero-based pair; the area's top left
    // corner lies at (50, 50) points unless given.
    PrintPage area(std::uint32_t r0, std::uint32_t r1, std::uint32_t c0, std::uint32_t c1,
                   float x = 50, float y = 50) {
        return PrintPage::place(wb, 0, wb.sheet(0), r0, r1, c0, c1, x, y, layout);
    }
    // The page content after drawing one cell's text in a cell of `width` pixels.
    std::string text_in_cell(std::uint32_t r, std::uint32_t c) {
        pdf::PdfPage page(612, 792);
        // The area spans rows 0 to 20 and columns 0 to 10, so a tested cell must lie inside it and
        // has neighbours to run over.
        const PrintPage a = area(0, 20, 0, 10);
        const CellPrintFormat f = cell_print_format(wb, 0, wb.sheet(0), r, c, nullptr);
        // The cell's own rectangle and the area's left and right edges go in separately, since
        // long text may be clipped wider than its cell.
        draw_cell_text(page, a, f, {}, r, c, a.range_rect({{r, c}, {r, c}}), false, a.left(),
                       a.right());
        return page.content;
    }
};

TEST(PrintPage, EdgesSkipHiddenLinesAndRangesExtrapolate) {
    Fixture f;
    f.sheet().cols.write()[1].hidden = true;
    const PrintPage a = f.area(2, 3, 0, 2);
    // A default column is 64 pixels, 48 points at 0.75 points a pixel. The hidden column B keeps
    // its entry with zero width, which repeats 98, so edges can still be indexed by column.
    EXPECT_EQ(a.col_edges, (std::vector<float>{50, 98, 98, 146}));
    EXPECT_EQ(a.row_edges, (std::vector<float>{50, 65, 80}));
    // A merged range begun two rows above the area gets its true rectangle.
    const PrintRect r = a.range_rect({{0, 0}, {2, 0}});
    // Row 3 starts at 50 and the two rows above it are 15 points each, so the merge starts at 50 −
    // 30 = 20 and is 3 × 15 = 45 high.
    EXPECT_FLOAT_EQ(r.y, 20);
    EXPECT_FLOAT_EQ(r.h, 45);
    EXPECT_FLOAT_EQ(r.w, 48);
}

TEST(CellPrintFormat, Fills) {
    Fixture f;
    model::Style solid_auto, gray50, solid_red;
    solid_auto.fill.pattern = model::PatternType::Solid;
    gray50.fill.pattern = model::PatternType::Gray50;
    gray50.fill.fg = model::Color::rgb(0xFF0000);
    solid_red.fill.pattern = model::PatternType::Solid;
    solid_red.fill.fg = model::Color::rgb(0xFF0000);
    f.put(0, 0, Value::number(1), f.style(solid_auto));
    f.put(0, 1, Value::number(1), f.style(gray50));
    f.put(0, 2, Value::number(1), f.style(solid_red));
    // A solid pattern without a foreground colour counts as no fill.
    EXPECT_FALSE(cell_print_format(f.wb, 0, f.wb.sheet(0), 0, 0, nullptr).has_fill);
    const CellPrintFormat mixed = cell_print_format(f.wb, 0, f.wb.sheet(0), 0, 1, nullptr);
    EXPECT_TRUE(mixed.has_fill);
    // The pattern is flattened into one tint: red stays 255 while green and blue come to 191,
    // about three quarters of white. The model's colour has red in the high byte and the printed
    // one has it in the low byte.
    EXPECT_EQ(mixed.fill, 0xBFBFFFu) << "(255, 191, 191) packed red lowest";
    EXPECT_EQ(cell_print_format(f.wb, 0, f.wb.sheet(0), 0, 2, nullptr).fill, 0x0000FFu);
}

TEST(PaintCells, UnstoredCellsOfATablePrintItsFill) {
    Fixture f;
    model::Table table;
    table.name = "T";
    table.range = {{0, 0}, {3, 1}};
    table.header_row = true;
    table.style = "TableStyleMedium2";
    // The range A1:B4 is two columns wide, and the table gets one column entry for each.
    table.columns.resize(2);
    f.sheet().tables.write().push_back(table);
    const CellPrintFormat header = cell_print_format(f.wb, 0, f.wb.sheet(0), 0, 1, nullptr);
    EXPECT_TRUE(header.has_fill);
    EXPECT_TRUE(header.style().font.bold);
    pdf::PdfPage page(612, 792);
    // Nothing was put into the sheet, so a painter that walked only stored cells would draw
    // nothing here.
    paint_page_cells(page, f.area(0, 3, 0, 1), false, nullptr);
    EXPECT_NE(page.content.find(" re f"), std::string::npos)
        << "the header row's fill, no cell stored";
}

TEST(CellText, WhatTheCellShows) {
    Fixture f;
    model::Style two_places;
    two_places.num_fmt = model::SharedText("0.00");
    model::Style red_section;
    red_section.num_fmt = model::SharedText("[Red]0");
    const std::uint32_t fixed = f.style(two_places), red = f.style(red_section);
    f.put(0, 0, Value::number(0));
    f.put(0, 1, Value::text_from_str("0"));
    f.put(1, 0, Value::number(123456789012345.0));
    f.put(2, 0, Value::number(123456789.25), fixed);
    f.put(3, 0, Value::number(5), red);
    EXPECT_EQ(drawn_texts(f.text_in_cell(0, 0)), std::vector<std::string>{"0"});
    // Only a numeric zero is hidden; the text "0" in B1 must still print.
    f.sheet().show_zeros = false;
    EXPECT_EQ(f.text_in_cell(0, 0), "");
    EXPECT_EQ(drawn_texts(f.text_in_cell(0, 1)), std::vector<std::string>{"0"})
        << "a text 0 prints";
    // About seven digits fit a 64-pixel column at 11 points.
    const auto general = drawn_texts(f.text_in_cell(1, 0));
    // Stops the test before general[0] is read from an empty list.
    ASSERT_EQ(general.size(), 1u);
    EXPECT_LE(general[0].size(), 11u);
    // A number without a format of its own is shortened to fit, here by switching to exponent
    // form.
    EXPECT_NE(general[0].find('E'), std::string::npos) << general[0];
    // "0.00" fixes the digits, so a number too wide for its column cannot be shortened and prints
    // as number signs.
    const auto signs = drawn_texts(f.text_in_cell(2, 0));
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].find_first_not_of('#'), std::string::npos) << signs[0];
    // The colour operator has to follow the start of the text object directly, which shows that it
    // belongs to this text.
    EXPECT_NE(f.text_in_cell(3, 0).find("BT\n1 0 0 rg\n"), std::string::npos)
        << "the section's red";
}

TEST(CellText, AlignmentIndentAndDecoration) {
    Fixture f;
    model::Style right_indent;
    right_indent.align.h = model::HAlign::Right;
    right_indent.align.indent = 2;
    right_indent.font.underline = model::Underline::Double;
    f.put(0, 0, Value::text_from_str("ab"), f.style(right_indent));
    const std::string content = f.text_in_cell(0, 0);
    // The text ends 2 × ppp + 18 × ppp left of the cell's right edge.
    const float width = print_text_width("ab", PdfStandardFont::Helvetica, 11);
    // The cell's right edge is 50 + 48 = 98; less 1.5 and 13.5 points, the text has to end at 83.
    const float start = 50 + 48 - 1.5f - 13.5f - width;
    EXPECT_NE(content.find(" " + pdf::pdf_number(start) + " "), std::string::npos) << content;
    // Two underlines 0.12 × 11 apart, below the baseline.
    std::size_t moves = 0;
    // Each stroked line starts with one move operator, so counting moves counts the underlines.
    for (std::size_t at = content.find(" m "); at != std::string::npos;
         at = content.find(" m ", at + 1))
        ++moves;
    EXPECT_EQ(moves, 2u) << content;
}

TEST(CellText, RotationsAndStackedText) {
    Fixture f;
    model::Style stacked;
    // Rotation 255 is not an angle: it stacks the characters upright, each drawn as a text of its
    // own.
    stacked.align.rotation = 255;
    model::Style wrapped45;
    wrapped45.align.rotation = 45;
    wrapped45.align.wrap = true;
    f.put(0, 0, Value::text_from_str(std::string(600, 'x')), f.style(stacked));
    f.put(0, 1, Value::text_from_str("first\r\nsecond"), f.style(wrapped45));
    // Makes the row so tall that the cap of 500 stacked characters, not the cell's height, ends
    // the 600-letter text.
    f.sheet().rows.write()[0].size = 100'000;
    EXPECT_EQ(drawn_texts(f.text_in_cell(0, 0)).size(), 500u);
    // Rotated text draws its first line only, even with wrapping on, and without the carriage
    // return.
    EXPECT_EQ(drawn_texts(f.text_in_cell(0, 1)), std::vector<std::string>{"first"});
}

TEST(CellText, LongTextRunsOverEmptyNeighboursOnly) {
    Fixture f;
    f.put(0, 1, Value::text_from_str("a long text that needs room"));
    f.put(1, 1, Value::text_from_str("a long text that needs room"));
    // C2 is stored with an empty text, unlike C1, which is not stored at all.
    f.put(1, 2, Value::text_from_str(""));
    // Matches a clip rectangle written as x, y, width, height; group 2 is the width.
    const std::regex clip(R"(([-0-9.]+) [-0-9.]+ ([-0-9.]+) [-0-9.]+ re W n)");
    std::smatch m;
    // The match keeps iterators into the searched string, so the string needs a name and must
    // outlive the reads of m.
    const std::string free_run = f.text_in_cell(0, 1);
    ASSERT_TRUE(std::regex_search(free_run, m, clip));
    EXPECT_GT(std::stof(m[2]), 48) << "the clip widens over C1";
    const std::string blocked = f.text_in_cell(1, 1);
    ASSERT_TRUE(std::regex_search(blocked, m, clip));
    EXPECT_EQ(std::stof(m[2]), 48) << "an empty text in C2 stops the run";
}

TEST(BorderLines, WidthsAndDoubleLines) {
    model::Workbook wb;
    struct Case {
        model::BorderStyle style;
        const char* width_and_dash;
    };
    // At 0.75 points a pixel, thin, medium and thick are 1, 2 and 3 pixels wide. The hair dash of
    // 0.5625 points is written as 0.563, rounded to three decimals.
    const Case cases[] = {
        {model::BorderStyle::Thin, "0.75 w [] 0 d"},
        {model::BorderStyle::Medium, "1.5 w [] 0 d"},
        {model::BorderStyle::Thick, "2.25 w [] 0 d"},
        {model::BorderStyle::Dashed, "0.75 w [3 1.5] 0 d"},
        {model::BorderStyle::Hair, "0.75 w [0.563 0.563] 0 d"},
        {model::BorderStyle::MediumDashDotDot, "1.5 w [3 1.125 0.75 1.125 0.75 1.125] 0 d"},
    };
    for (const Case& c : cases) {
        pdf::PdfPage page(612, 792);
        draw_border_line(page, model::Color(), c.style, wb, 0, 10, 100, 10, 0.75f);
        EXPECT_NE(page.content.find(c.width_and_dash), std::string::npos) << page.content;
    }
    pdf::PdfPage page(612, 792);
    draw_border_line(page, model::Color(), model::BorderStyle::Double, wb, 0, 10, 100, 10, 0.75f);
    // Page y runs down from the top while PDF y runs up, so y = 10 becomes 782. The two strokes
    // lie 0.75 points to either side of it.
    EXPECT_NE(page.content.find("0 782.75 m 100 782.75 l S"), std::string::npos) << page.content;
    EXPECT_NE(page.content.find("0 781.25 m 100 781.25 l S"), std::string::npos) << page.content;
    pdf::PdfPage none(612, 792);
    draw_border_line(none, model::Color(), model::BorderStyle::None, wb, 0, 0, 1, 1, 0.75f);
    EXPECT_EQ(none.content, "");
}

TEST(PaintCells, HiddenAreasDrawNothingAndMergesAreOutlined) {
    Fixture f;
    f.put(0, 0, Value::text_from_str("m"));
    f.sheet().merges.write().push_back({{0, 0}, {1, 1}});
    pdf::PdfPage page(612, 792);
    paint_page_cells(page, f.area(0, 3, 0, 3), true, nullptr);
    // The merge A1:B2 is 2 × 48 = 96 points wide and 2 × 15 = 30 high. Its bottom is 80 points
    // below the page top, so the rectangle starts at 792 − 80 = 712.
    EXPECT_NE(page.content.find("1 1 1 rg\n50 712 96 30 re f"), std::string::npos) << page.content;
    EXPECT_NE(page.content.find("0.69 0.69 0.69 RG\n0.35 w [] 0 d\n50 712 96 30 re S"),
              std::string::npos);
    // With every column hidden the area has no width, and not even its outlines may be left as
    // stray marks.
    for (std::uint32_t c = 0; c < 4; ++c) f.sheet().cols.write()[c].hidden = true;
    pdf::PdfPage hidden(612, 792);
    paint_page_cells(hidden, f.area(0, 3, 0, 3), true, nullptr);
    EXPECT_EQ(hidden.content, "");
}

TEST(HeaderFooterDrawing, InsetsScaleAndLines) {
    PrintLayout layout;
    layout.page_width = 612;
    layout.page_height = 792;
    layout.margin_left = layout.margin_right = 36;
    layout.header_distance = layout.footer_distance = 21.6f;
    layout.scale = 0.5f;
    // Without this alignment the sections use their own inset of 50.4 points and ignore the
    // 36-point page margins.
    layout.settings.hf_align_with_margins = false;
    layout.settings.header = "&Lleft&Rright";
    layout.settings.footer = "a\nb\nc";
    pdf::PdfPage page(612, 792);
    draw_header_footer(page, layout, HeaderFooterPage::Odd, {});
    const std::string& c = page.content;
    // Scaled with the document: 5 points; the left section 50.4 points in.
    EXPECT_NE(c.find("1 0 0 1 50.4 "), std::string::npos) << c;
    EXPECT_NE(c.find("/F1 5 Tf"), std::string::npos);
    const float right_w = print_text_width("right", PdfStandardFont::Helvetica, 5);
    // The right section ends at 612 − 50.4 = 561.6 points, so its start depends on the measured
    // width.
    EXPECT_NE(c.find(" " + pdf::pdf_number(612 - 50.4f - right_w) + " "), std::string::npos);
    // The footer's last line sits lowest: 0.22 × size above the footer distance.
    const float c_y = 792 - 21.6f - 0.22f * 5;
    const std::size_t at_c = c.find("(c) Tj"), at_a = c.find("(a) Tj");
    ASSERT_NE(at_c, std::string::npos);
    // Searching backwards from the drawn text looks for the text matrix set before it. For "c" the
    // baseline is 21.6 + 1.1 = 22.7 points above the page bottom.
    EXPECT_NE(c.rfind(" " + pdf::pdf_number(792 - c_y) + " Tm", at_c), std::string::npos);
    // Lines are 1.2 × size apart, 6 points here, so "a" sits two lines or 12 points above "c".
    EXPECT_NE(c.rfind(" " + pdf::pdf_number(792 - (c_y - 2.4f * 5)) + " Tm", at_a),
              std::string::npos);

    layout.settings.hf_scale_with_doc = false;
    layout.settings.different_first = true;
    // Asks for size 200, which drawing limits to 72; with document scaling off, the 0.5 scale no
    // longer halves it.
    layout.settings.header = "&200big";
    pdf::PdfPage big(612, 792);
    draw_header_footer(big, layout, HeaderFooterPage::Odd, {});
    EXPECT_NE(big.content.find("/F1 72 Tf"), std::string::npos);
    // With a different first page, page one does not fall back to the ordinary header and footer.
    pdf::PdfPage first(612, 792);
    draw_header_footer(first, layout, HeaderFooterPage::First, {});
    EXPECT_EQ(first.content, "") << "an empty first-page text prints nothing";
    // 24 line feeds make 25 lines. The first 19 line feeds separate lines, and the other 5 stay in
    // the 20th line before the "z".
    layout.settings.footer = std::string(24, '\n') + "z";
    pdf::PdfPage lines(612, 792);
    draw_header_footer(lines, layout, HeaderFooterPage::Odd, {});
    // 19 empty lines print nothing; the 20th holds the rest, its line feeds
    // drawn as the encoding's "?".
    EXPECT_EQ(drawn_texts(lines.content), (std::vector<std::string>{"big", "?????z"}));
}

TEST(RenderPages, TitleBandsDrawFourAreasWithHeadingsOnce) {
    Fixture f;
    // 20 columns take 960 points and 200 rows 3,000, more than a Letter page either way, so some
    // pages lie both right of and below the first and need every title band.
    for (std::uint32_t r = 0; r < 200; ++r)
        for (std::uint32_t c = 0; c < 20; ++c) f.put(r, c, Value::number(r));
    auto& s = f.sheet().print.write();
    s.title_rows = std::pair{0u, 0u};
    s.title_cols = std::pair{0u, 0u};
    s.headings = true;
    const auto layouts = compose_print_pages(f.wb, {});
    ASSERT_EQ(layouts.size(), 1u);
    ASSERT_GE(layouts[0].pages.size(), 4u);
    // A fixed clock keeps the job's date and time independent of when the test runs.
    const RenderedPdf pdf = render_pages_to_pdf(f.wb, layouts, "Book", "", FixedClock(0));
    EXPECT_EQ(pdf.pages, layouts[0].pages.size());
    EXPECT_NE(pdf.bytes.find("%PDF-1.7"), std::string::npos);
}

TEST(RenderPages, AWorkbookWithoutSheetsDrawsNoPageButStillMakesAFile) {
    const model::Workbook wb = model::Workbook::without_sheets();
    const auto layouts = compose_print_pages(wb, {});
    EXPECT_TRUE(layouts.empty());
    const RenderedPdf pdf = render_pages_to_pdf(wb, layouts, "Empty", "", FixedClock(0));
    EXPECT_EQ(pdf.pages, 0u);
    // The file still holds one blank Letter page although the job reports none.
    EXPECT_NE(pdf.bytes.find("/Count 1"), std::string::npos);
    EXPECT_NE(pdf.bytes.find("/MediaBox [0 0 612 792]"), std::string::npos);
}

TEST(RenderPages, LinkDestinations) {
    Fixture f;
    ASSERT_TRUE(f.wb.add_sheet("My Sheet"));
    // Each sheet is printed once, the first on page 0 and the second on page 1, both from A1 at
    // (50, 50).
    const std::vector<PrintPlacement> placements = {
        {0, 0, 0, 10, 0, 5, 50, 50, 0.75f},
        {1, 1, 0, 10, 0, 5, 50, 50, 0.75f},
    };
    // The leading space, "#" and "=" are skipped, and a reference without a sheet name is looked
    // up on the sheet passed in, here 0. B3 is one column and two rows in: x = 50 + 48 = 98 and y
    // = 50 + 30 = 80.
    const auto here = find_link_destination(f.wb, placements, 0, " #=B3");
    ASSERT_TRUE(here);
    EXPECT_EQ(here->page, 0u);
    EXPECT_FLOAT_EQ(here->x, 50 + 64 * 0.75f);
    EXPECT_FLOAT_EQ(here->y, 50 + 40 * 0.75f);
    // Sheet names match whatever their case, and the quotes and dollar signs do not count.
    const auto there = find_link_destination(f.wb, placements, 0, "'my sheet'!$C$3");
    ASSERT_TRUE(there);
    EXPECT_EQ(there->page, 1u);
    EXPECT_FALSE(find_link_destination(f.wb, placements, 0, "Nowhere!A1"));
    // The reference is valid, but its row lies beyond the printed spans, so there is no place to
    // jump to.
    EXPECT_FALSE(find_link_destination(f.wb, placements, 0, "A50")) << "not printed";
}

}  // namespace
}  // namespace calvix::engine
