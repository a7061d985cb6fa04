// The HTML flavour read back: the table grid, spans, recorded numbers,
// character references and white space, the tags that hide text, and the
// limits; then the comparison and format inference that honour the numbers.
#include "engine/command_families/edit/html_reader.h"

#include <gtest/gtest.h>

#include "engine/command_families/edit/html_numbers.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

// The grid as text: rows joined by "|", cells by ",", a number as "=n".
std::string shape(const HtmlGrid& grid) {
    std::string out;
    for (std::size_t r = 0; r < grid.size(); ++r) {
        // An empty cell adds nothing but its comma, so a span of three followed by b reads a,,,b.
        // A grid without rows and a grid with one empty row both read as an empty string.
        if (r) out += '|';
        for (std::size_t c = 0; c < grid[r].size(); ++c) {
            if (c) out += ',';
            out += grid[r][c].cell_text;
            if (grid[r][c].has_number) {
                // %g gives at most six significant digits and drops trailing zeros, so 7 prints as
                // 7, and the longest result fits the buffer easily.
                char buf[32];
                std::snprintf(buf, sizeof buf, "=%g", grid[r][c].number);
                out += buf;
            }
        }
    }
    return out;
}

TEST(HtmlReaderTest, TablesBecomeGridsAlignedWithTheText) {
    struct Case {
        const char* html;
        const char* grid;
    };
    // Spanned places stay in the grid as empty cells: a rowspan of 2 makes the next row start with
    // one, a,b|,c. The first table with a row is the one read, even if that row is empty. A
    // colspan of 0, -2 or x counts as 1. A bare x:num falls back to sdval, but an empty x:num does
    // not. 1,234.5 and 1e400 give no number: one has a comma, the other is beyond a double's
    // range.
    const Case cases[] = {
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a,b|c"},
        {"<TABLE><TR><TD>x</TD></TR></TABLE>", "x"},
        {"<table><td>no row tag</td></table>", "no row tag"},
        {"<td>outside</td><table><tr><td>in</td></tr></table>", "in"},
        {"<table></table><table><tr><td>second</td></tr></table>", "second"},
        {"<table><tr></tr></table><table><tr><td>later</td></tr></table>", ""},
        {"<table><tr><td>a</td><table><tr><td>nested</td></tr></table>", "a"},
        {"<table><tr><td colspan=3>a</td><td>b</td></tr></table>", "a,,,b"},
        {"<table><tr><td colspan=0>a</td><td colspan=\"-2\">b</td><td "
         "colspan=x>c</td></tr></table>",
         "a,b,c"},
        {"<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a,b|,c"},
        {"<table><tr><td x:num=\"1234.5\">1,234.50</td><td X:NUM=7>7</td></tr></table>",
         "1,234.50=1234.5,7=7"},
        {"<table><tr><td x:num sdval=\"7\">a</td><td x:num=\"\" sdval=\"7\">b</td></tr></table>",
         "a=7,b"},
        {"<table><tr><td x:num=\"1,234.5\">a</td><td x:num=\"1e400\">b</td></tr></table>", "a,b"},
        {"<table><tr><td>a&amp;b &AMP; &#65;&#x41;&#+65; &#xD800; &unknown; &lt;&gt;</td></tr>"
         "</table>",
         "a&b &AMP; AAA &#xD800; &unknown; <>"},
        {"<table><tr><td>\n  a   \n b  </td><td>a&nbsp;&nbsp;b</td><td>a<br>b</td></tr></table>",
         "a b,a\u00A0\u00A0b,a b"},
        {"<table><tr><td>a<style>b</style><script>c</SCRIPT><!-- d -->e<span>f</span></td></tr>"
         "</table>",
         "aef"},
        {"<table><tr><td title=\"x>y\">q</td></tr></table>", "q"},
        {"<table><tr><td>1 < 2</td><td>x</td></tr></table>", "1,x"},
        {"<table><tr><td>a</ td><td>b</td></tr></table>", "a,b"},
        {"<table><tr><td>cut off <!-- never closed", "cut off"},
        {"no table at all", ""},
    };
    // Ten rows and ten columns are more than any of these tables needs, so the limits do not shape
    // the results.
    for (const Case& c : cases)
        EXPECT_EQ(shape(parse_clipboard_html(c.html, 10, 10)), c.grid) << c.html;
}

TEST(HtmlReaderTest, TheGridStaysWithinTheTextAndTheLimits) {
    const std::string three_rows =
        "<table><tr><td>1</td></tr><tr><td>2</td></tr><tr><td>3</td></tr></table>";
    // The arguments after the text are the most rows and then the most columns to keep, here two
    // of three rows.
    EXPECT_EQ(shape(parse_clipboard_html(three_rows, 2, 5)), "1|2");
    EXPECT_EQ(shape(parse_clipboard_html(three_rows, 0, 5)), "");
    // The span is cut at the column limit: one cell with text and three empty ones.
    EXPECT_EQ(shape(parse_clipboard_html("<table><tr><td colspan=99999>a</td></tr></table>", 1, 4)),
              "a,,,");
    EXPECT_EQ(
        shape(parse_clipboard_html("<table><tr><td>a</td><td>b</td><td>c</td></tr></table>", 1, 2)),
        "a,b");

    std::string big = "<table><tr><td x:num=1>1</td></tr></table>";
    // Padded with blanks to exactly kHtmlBytesMax bytes, which is still read. One byte more gives
    // an empty grid, not a table read from the shortened text.
    const std::string ok = big + std::string(kHtmlBytesMax - big.size(), ' ');
    EXPECT_EQ(parse_clipboard_html(ok, 1, 1).size(), 1u);
    EXPECT_TRUE(parse_clipboard_html(ok + " ", 1, 1).empty());

    // A hostile span cannot outgrow the cell budget.
    std::string spans = "<table>";
    // The colspans alone ask for 2000 x 16,384 = 32,768,000 cells, with rowspans reaching far
    // below on top of that. The row and column limits passed here allow all of it, so only the
    // cell budget can hold the grid down.
    for (int r = 0; r < 2000; ++r) spans += "<tr><td colspan=16384 rowspan=1048576>x</td></tr>";
    const HtmlGrid grid = parse_clipboard_html(spans, 1'048'576, 16'384);
    std::uint64_t cells = 0;
    for (const auto& row : grid) cells += row.size();
    EXPECT_LE(cells, kHtmlCellsMax);
}

TEST(HtmlReaderTest, AttributesAreFoundByNameWithoutCase) {
    EXPECT_EQ(html_attribute(" a=1 B='two words' c", "b"), "two words");
    // An attribute without a value reads as absent.
    EXPECT_EQ(html_attribute(" a=1 c", "c"), std::nullopt);
    // Blanks around the equals sign are allowed, and of two attributes with the same name the
    // first is taken.
    EXPECT_EQ(html_attribute(" a = \"x\" a=y", "a"), "x");
    // A stray slash is passed over, and a quote that is never closed runs to the end of the text.
    EXPECT_EQ(html_attribute(" / a=\"unclosed", "a"), "unclosed");
    EXPECT_EQ(html_count_attribute(" colspan=\"+3\"", "colspan", 16384), 3u);
    // A number too long to read counts as 1, while 5000000 on the next line can be read and is
    // lowered to the given maximum.
    EXPECT_EQ(html_count_attribute(" colspan=99999999999999999999999", "colspan", 16384), 1u);
    EXPECT_EQ(html_count_attribute(" rowspan=5000000", "rowspan", 1048576), 1048576u);
}

TEST(HtmlNumbersTest, NormalizedTextsAndQuotedLiterals) {
    // Tabs, runs of blanks and the no-break space become single blanks, and the ends are trimmed.
    // The grid reader keeps no-break spaces in its cells, so texts are normalized before they are
    // compared.
    EXPECT_EQ(normalize_cell_text("\ta  \u00A0b"), "a b");
    EXPECT_EQ(normalize_cell_text(" \u3000 "), "");
    EXPECT_EQ(quote_format_literal("kg"), "\"kg\"");
    // Quotes inside the text are dropped, since they would end the literal early.
    EXPECT_EQ(quote_format_literal("say \"hi\""), "\"say hi\"");
    // An empty text gives no literal at all, not an empty pair of quotes.
    EXPECT_EQ(quote_format_literal(""), "");
}

TEST(HtmlNumbersTest, FormatsAreInferredOnlyWhenTheyPrintTheTextBack) {
    struct Case {
        const char* shown;
        double number;
        const char* code;  // empty: none
    };
    // Text around the digits becomes a quoted literal, and the digits decide grouping and
    // decimals. In -12.5 kg the number brings its own sign, so the code has none; -5 shown for a
    // positive 5 needs the minus as a literal. The last five cases get no code.
    const Case cases[] = {
        {"$1,234.50", 1234.5, "\"$\"#,##0.00"},
        {"1234", 1234, "0"},
        {"-12.5 kg", -12.5, "0.0\" kg\""},
        {"-5", 5, "\"-\"0"},
        {"12%", 0.12, ""},
        {"(1,234)", -1234, ""},
        {"abc", 1, ""},
        {"1 234", 1234, ""},
        {"1.2.3", 1.23, ""},
    };
    for (const Case& c : cases) {
        const auto code = infer_number_format(c.shown, c.number);
        EXPECT_EQ(code.value_or(""), c.code) << c.shown;
    }
}

TEST(HtmlNumbersTest, TextCellsTakeTheRecordedNumberWhenTheTextsAgree) {
    model::Workbook book;
    // Style 0 with the format @, which marks a cell as text; such a cell must stay text even when
    // the texts agree.
    const std::uint32_t text_style = book.styles.write().with_num_fmt_text(0, "@");
    // The recorded text has two blanks where the cell has one. They still agree, because white
    // space is normalized before the comparison.
    HtmlCell html{true, 12.5, "12.5  kg"};
    struct Case {
        const char* what;
        model::Cell cell;
        const char* field;
        bool becomes_number;
    };
    // A cell becomes a number if it holds text, is not formatted as text, and its field agrees
    // with the HTML text. 12.50 kg has the same value as 12.5 kg but differs as text, so it is
    // left alone.
    const Case cases[] = {
        {"matching text", {Value::text_from_str("12.5 kg"), {}, 0}, "12.5 kg", true},
        {"other text", {Value::text_from_str("12.50 kg"), {}, 0}, "12.50 kg", false},
        {"text format", {Value::text_from_str("12.5 kg"), {}, text_style}, "12.5 kg", false},
        {"already a number", {Value::number(3), {}, 0}, "12.5 kg", false},
    };
    for (const Case& c : cases) {
        // A copy, because the table is const and the call changes the cell in place.
        model::Cell cell = c.cell;
        apply_html_number(cell, html, c.field, book);
        // Compares with 12.5 instead of only asking for a number, so the cell that already held 3
        // shows that it was not overwritten.
        EXPECT_EQ(cell.value.is_number() && cell.value.as_number() == 12.5, c.becomes_number)
            << c.what;
    }
}

}  // namespace
}  // namespace calvix::engine
