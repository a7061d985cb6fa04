// formats/xlsx/write/tests/page_layout_xml_test.cpp — print options, margins, page
// setup with paper codes, header and footer, page breaks.
#include "formats/xlsx/write/page_layout_xml.h"

#include <gtest/gtest.h>

#include "formats/xlsx/write/tests/rules_test_support.h"

namespace calvix::xlsx {
namespace {

using model::PrintSettings;

// Compares the XML text that the page layout writers append for a PrintSettings with exact
// expected strings, so attribute order, omitted defaults and number formatting all count. The
// writers append to the string they are given, which lets layout_text chain five of them into one
// fragment; the order of its calls is the order in which a worksheet holds these elements. It
// parses the joined text before returning it. Cases about a single element call that writer
// directly with a fresh string.
std::string layout_text(const PrintSettings& print) {
    std::string out;
    write_print_options(out, print);
    write_page_margins(out, print);
    write_page_setup(out, print);
    write_header_footer(out, print);
    write_page_breaks(out, print);
    testing::parse_fragment(out);
    return out;
}

// Spelling variants meet in one normalized form: letter case, outer blanks, inner spaces and
// punctuation do not count, so " B4 (JIS) " becomes "b4jis". A name without a code yields nullopt,
// and so does the empty name.
TEST(PaperSizeCode, NamesAliasesAndUnknownSizes) {
    const std::pair<std::string, std::optional<std::uint16_t>> cases[] = {
        {"A4", 9},
        {"  a4 ", 9},
        {"Letter", 1},
        {"Chou #3", 73},
        {"chou#4", 74},
        {"B5 (JIS)", 13},
        {"B4 (ISO)", 42},
        {"Kaku #2", 71},
        {"Japanese Double Postcard", 69},
        {"Postcard", 43},
        {"envelope-dl", 27},
        {"B6_JIS", 88},
        {"A2", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(paper_size_code(name), code) << name;
    EXPECT_EQ(normalize_paper_name(" B4 (JIS) "), "b4jis");
}

TEST(PageLayoutXml, DefaultSettingsWriteOnlyMarginsAndSetup) {
    // The long decimals are single-precision margins widened to double: 0.7 and 0.3 have no exact
    // binary form, while 0.75 has one and prints short. Print options, header and footer, and
    // breaks leave no empty element behind when nothing is set.
    EXPECT_EQ(layout_text(PrintSettings::default_settings()),
              R"(<pageMargins left="0.699999988079071" right="0.699999988079071" top="0.75" )"
              R"(bottom="0.75" header="0.30000001192092896" footer="0.30000001192092896"/>)"
              R"(<pageSetup orientation="portrait"/>)");
}

TEST(PageLayoutXml, PageSetupAttributes) {
    struct Case {
        std::string paper;
        std::uint16_t scale;
        std::optional<std::pair<std::uint16_t, std::uint16_t>> fit_to;
        model::PageOrientation orientation;
        std::string setup;
    };
    // A scale is written from 10 to 400 and left out at 100; 9 and 401 fall just outside and
    // vanish without touching the other attributes. A zero in fit_to is written as it stands, and
    // fit_to does not suppress the scale, as the 400 case shows.
    const Case cases[] = {
        {"A4", 100, std::nullopt, model::PageOrientation::Landscape,
         R"(<pageSetup paperSize="9" orientation="landscape"/>)"},
        {"Letter", 9, std::nullopt, model::PageOrientation::Portrait,
         R"(<pageSetup orientation="portrait"/>)"},
        {"Legal", 10, std::nullopt, model::PageOrientation::Portrait,
         R"(<pageSetup paperSize="5" scale="10" orientation="portrait"/>)"},
        {"Folio", 400, std::pair<std::uint16_t, std::uint16_t>{1, 0},
         model::PageOrientation::Portrait,
         R"(<pageSetup scale="400" fitToWidth="1" fitToHeight="0" orientation="portrait"/>)"},
        {"A3", 401, std::pair<std::uint16_t, std::uint16_t>{0, 3}, model::PageOrientation::Portrait,
         R"(<pageSetup paperSize="8" fitToWidth="0" fitToHeight="3" orientation="portrait"/>)"},
    };
    for (const Case& c : cases) {
        PrintSettings print;
        print.paper = c.paper;
        print.scale = c.scale;
        print.fit_to = c.fit_to;
        print.orientation = c.orientation;
        std::string out;
        write_page_setup(out, print);
        EXPECT_EQ(out, c.setup) << c.paper;
    }
    // The third argument is a relationship id, which ends up as the last attribute of the element.
    std::string kept;
    write_page_setup(kept, PrintSettings{}, "rId3");
    EXPECT_EQ(kept, R"(<pageSetup orientation="portrait" r:id="rId3"/>)");
}

TEST(PageLayoutXml, PrintOptionsHeaderFooterAndBreaks) {
    PrintSettings print;
    print.gridlines = true;
    print.center_v = true;
    print.margins.left = 0.3f;
    // The "&L" code gets no special treatment: its ampersand is escaped like the literal one, and
    // a reader gets the code back when it unescapes the text.
    print.header = "&LLeft & <b>";
    print.first_footer = "Page &P";
    print.different_first = true;
    print.hf_scale_with_doc = false;
    // Break 0 is dropped, while the repeated 10 is kept twice, so both counts are 2: they count
    // what is written, not the three entries given. For columns the lone 0 leaves nothing, and the
    // colBreaks element is absent altogether. The max of 16383 is the zero-based index of the last
    // column.
    print.row_breaks = {0, 10, 10};
    print.col_breaks = {0};
    const std::string out = layout_text(print);
    EXPECT_EQ(out,
              R"(<printOptions verticalCentered="1" gridLines="1"/>)"
              R"(<pageMargins left="0.30000001192092896" right="0.699999988079071" top="0.75" )"
              R"(bottom="0.75" header="0.30000001192092896" footer="0.30000001192092896"/>)"
              R"(<pageSetup orientation="portrait"/>)"
              R"(<headerFooter differentFirst="1" scaleWithDoc="0">)"
              R"(<oddHeader>&amp;LLeft &amp; &lt;b&gt;</oddHeader>)"
              R"(<firstFooter>Page &amp;P</firstFooter></headerFooter>)"
              R"(<rowBreaks count="2" manualBreakCount="2"><brk id="10" max="16383" man="1"/>)"
              R"(<brk id="10" max="16383" man="1"/></rowBreaks>)");
}

TEST(PageLayoutXml, HeaderFooterElementOrderAndFlagsAlone) {
    PrintSettings align_only;
    // One flag that differs from its default is enough to produce the element, even with no text
    // inside.
    align_only.hf_align_with_margins = false;
    std::string out;
    write_header_footer(out, align_only);
    EXPECT_EQ(out, R"(<headerFooter alignWithMargins="0"></headerFooter>)");

    PrintSettings all;
    all.header = "h";
    all.footer = "f";
    all.even_header = "eh";
    all.even_footer = "ef";
    all.first_header = "fh";
    all.first_footer = "ff";
    // The texts come out odd, even, first, with header before footer in each pair. The first-page
    // texts are written although different_first is not set, so the flag and the texts are
    // independent.
    all.different_odd_even = true;
    std::string texts;
    write_header_footer(texts, all);
    EXPECT_EQ(texts,
              R"(<headerFooter differentOddEven="1"><oddHeader>h</oddHeader>)"
              R"(<oddFooter>f</oddFooter><evenHeader>eh</evenHeader><evenFooter>ef</evenFooter>)"
              R"(<firstHeader>fh</firstHeader><firstFooter>ff</firstFooter></headerFooter>)");

    PrintSettings columns;
    // A column break runs down the rows, so its max is the last zero-based row index, 1048575.
    columns.col_breaks = {3};
    std::string breaks;
    write_page_breaks(breaks, columns);
    EXPECT_EQ(breaks,
              R"(<colBreaks count="1" manualBreakCount="1"><brk id="3" max="1048575" man="1"/>)"
              R"(</colBreaks>)");
}

}  // namespace
}  // namespace calvix::xlsx
