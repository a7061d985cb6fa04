// Tests of the print-element readers: margins, paper, scaling and fit-to,
// print options, headers and footers, and page breaks.
#include "formats/xlsx/page_setup_reader.h"

#include <gtest/gtest.h>

#include "formats/xlsx/page_setup_names.h"
#include "formats/xlsx/tests/xml_fixture.h"

namespace calvix::xlsx {
namespace {

using testing::tree;

// The print settings of a worksheet holding `children`, read in order.
model::PrintSettings print_of(const std::string& children) {
    // The children are pasted in unchanged and unvalidated, so a test can repeat elements or put
    // them in unusual order to see which one takes effect.
    const XmlElement root = tree("<worksheet>" + children + "</worksheet>");
    model::Sheet sheet{"S"};
    for (const XmlElement& e : root.children) {
        // The reader gets the root as well as the element because one setting can depend on a
        // sibling: fit-to needs the flag inside sheetPr, wherever that stands.
        if (is_print_element(e.name)) read_print_element(root, e, sheet);
    }
    // Dereferenced without a check, so the input must hold at least one print element; each input
    // in these tests does.
    return *sheet.print;
}

TEST(PageSetupReader, Margins) {
    // Unreadable and out-of-range values part ways here: 'abc' and 'inf' give the defaults 0.7 and
    // 0.3, while -1 and 100 are clamped to 0 and 50. Blanks around a number are ignored.
    const model::PrintSettings p = print_of(
        "<pageMargins left='0.25' right='abc' top='-1' bottom='100' header=' 0.5 ' footer='inf'/>");
    EXPECT_EQ(p.margins.left, 0.25f);
    EXPECT_EQ(p.margins.right, 0.7f);
    EXPECT_EQ(p.margins.top, 0.0f);
    EXPECT_EQ(p.margins.bottom, 50.0f);
    EXPECT_EQ(p.margins.header, 0.5f);
    EXPECT_EQ(p.margins.footer, 0.3f);
    // When an attribute is repeated, the first one wins.
    EXPECT_EQ(print_of("<pageMargins left='1' left='2'/>").margins.left, 1.0f);
}

TEST(PageSetupReader, EveryListedPaperSizeAndTheOthers) {
    for (const PaperSize& size : paper_sizes()) {
        const auto p = print_of("<pageSetup paperSize='" + std::to_string(size.code) + "'/>");
        EXPECT_EQ(p.paper, size.name) << size.code;
    }
    // The loop above takes its codes from the table itself, so it would still pass if an entry
    // were dropped; the fixed count catches that.
    EXPECT_EQ(paper_sizes().size(), 23u);
    // Unlisted, non-numeric and negative codes all end as Letter. "-9" must not lose its sign,
    // since 9 is A4.
    for (const char* code : {"0", "2", "10", "89", "x", "-9"}) {
        EXPECT_EQ(print_of(std::string("<pageSetup paperSize='") + code + "'/>").paper, "Letter")
            << code;
    }
    // Code 2 is unlisted, and it must not reset the A4 already read to Letter.
    EXPECT_EQ(print_of("<pageSetup paperSize='9'/><pageSetup paperSize='2'/>").paper, "A4");
}

TEST(PageSetupReader, OrientationAndScale) {
    EXPECT_EQ(print_of("<pageSetup orientation='landscape'/>").orientation,
              model::PageOrientation::Landscape);
    // The value is matched with its case, so a capital L leaves the default Portrait.
    EXPECT_EQ(print_of("<pageSetup orientation='Landscape'/>").orientation,
              model::PageOrientation::Portrait);
    EXPECT_EQ(print_of("<pageSetup orientation='landscape'/><pageSetup orientation='portrait'/>")
                  .orientation,
              model::PageOrientation::Landscape);
    // Positive scales are clamped to 10..400, but -5 counts as unreadable and gives the default
    // 100, not the lower bound 10.
    const std::pair<const char*, std::uint16_t> scales[] = {
        {"5", 10}, {"1000", 400}, {"55", 55}, {"-5", 100}, {"x", 100}};
    for (const auto& [text, scale] : scales) {
        EXPECT_EQ(print_of(std::string("<pageSetup scale='") + text + "'/>").scale, scale) << text;
    }
}

TEST(PageSetupReader, FitToNeedsTheSheetsFitToPageFlag) {
    using Fit = std::optional<std::pair<std::uint16_t, std::uint16_t>>;
    // Pairs are width then height. Zero is kept as a value of its own, 40000 is capped at 32767,
    // and an unreadable or absent count becomes 1. The second case puts sheetPr after pageSetup,
    // so the flag has to be looked up from the root, not remembered from elements already read.
    const std::pair<const char*, Fit> cases[] = {
        {"<sheetPr><pageSetUpPr fitToPage='1'/></sheetPr>"
         "<pageSetup fitToWidth='1' fitToHeight='0'/>",
         Fit{{1, 0}}},
        {"<pageSetup fitToWidth='2' fitToHeight='3'/>"
         "<sheetPr><pageSetUpPr fitToPage='true'/></sheetPr>",
         Fit{{2, 3}}},
        {"<sheetPr><pageSetUpPr fitToPage='1'/></sheetPr>"
         "<pageSetup fitToWidth='40000' fitToHeight='x'/>",
         Fit{{32767, 1}}},
        {"<sheetPr><pageSetUpPr fitToPage='1'/></sheetPr><pageSetup/>", Fit{{1, 1}}},
        {"<pageSetup fitToWidth='2' fitToHeight='3'/>", std::nullopt},
        {"<sheetPr><pageSetUpPr fitToPage='0'/></sheetPr><pageSetup fitToWidth='2'/>",
         std::nullopt},
        // Only the first sheetPr counts.
        {"<sheetPr/><sheetPr><pageSetUpPr fitToPage='1'/></sheetPr><pageSetup fitToWidth='2'/>",
         std::nullopt},
    };
    for (const auto& [xml, fit] : cases) EXPECT_EQ(print_of(xml).fit_to, fit) << xml;
}

TEST(PageSetupReader, PrintOptionsSetAllFourFlags) {
    // The second printOptions replaces the first as a whole: verticalCentered was '1' but is
    // absent there, so it ends false. 'yes' does not count as true, which also turns gridLines
    // off.
    const auto p = print_of(
        "<printOptions gridLines='1' headings='true' horizontalCentered='on' "
        "verticalCentered='1'/><printOptions headings='1' gridLines='yes'/>");
    EXPECT_FALSE(p.gridlines);
    EXPECT_TRUE(p.headings);
    EXPECT_FALSE(p.center_h);
    EXPECT_FALSE(p.center_v);
}

TEST(PageSetupReader, HeadersAndFooters) {
    const auto p = print_of(
        "<headerFooter differentFirst='1' differentOddEven='t' scaleWithDoc='0' "
        "alignWithMargins='no'><oddHeader>&amp;L&amp;P of &amp;N</oddHeader>"
        "<oddFooter> foot </oddFooter><evenHeader>eh</evenHeader><evenFooter>ef</evenFooter>"
        "<firstHeader>fh</firstHeader><firstFooter>ff</firstFooter>"
        "<oddHeader>second</oddHeader></headerFooter>");
    // The entities are decoded by the XML layer, while codes such as &P stay in the text
    // uninterpreted. The repeated oddHeader is ignored, so within one headerFooter the first wins.
    EXPECT_EQ(p.header, "&L&P of &N");
    // Blanks are part of the text here, unlike in the margin numbers.
    EXPECT_EQ(p.footer, " foot ");
    EXPECT_EQ(p.even_header, "eh");
    EXPECT_EQ(p.even_footer, "ef");
    EXPECT_EQ(p.first_header, "fh");
    EXPECT_EQ(p.first_footer, "ff");
    EXPECT_TRUE(p.different_first && p.different_odd_even);
    EXPECT_FALSE(p.hf_scale_with_doc);
    // 'no' is not read as false, so the default true stands.
    EXPECT_TRUE(p.hf_align_with_margins);

    // A later headerFooter empties what it does not name.
    const auto later = print_of(
        "<headerFooter><oddHeader>h</oddHeader><firstFooter>f</firstFooter></headerFooter>"
        "<headerFooter><oddFooter>only</oddFooter></headerFooter>");
    EXPECT_EQ(later.header, "");
    EXPECT_EQ(later.first_footer, "");
    EXPECT_EQ(later.footer, "only");
}

TEST(PageSetupReader, HeaderTextsKeep255Characters) {
    std::string long_text;
    // The first 255 characters are 128 x and 127 é, which makes 128 + 254 = 382 bytes. A limit
    // counted in bytes would stop after 170 characters.
    for (int i = 0; i < 300; ++i) long_text += i % 2 ? "\xC3\xA9" : "x";  // é is two bytes
    const auto p =
        print_of("<headerFooter><oddHeader>" + long_text + "</oddHeader></headerFooter>");
    EXPECT_EQ(p.header, long_text.substr(0, 128 + 127 * 2));
}

TEST(PageSetupReader, BreaksKeepIdsInRangeAndReplaceTheList) {
    const auto p = print_of(
        "<rowBreaks><brk id='10'/><brk id='0'/><brk id='2000000'/><brk/><brk id='1048575'/>"
        "<other id='5'/></rowBreaks>"
        "<colBreaks><brk id='3'/></colBreaks><colBreaks><brk id='16384'/><brk id='16383'/>"
        "<brk id='1'/></colBreaks>");
    // Kept row ids run from 1 to 1048575; zero, a missing id, larger ids and elements other than
    // brk are dropped.
    EXPECT_EQ(p.row_breaks, (std::vector<std::uint32_t>{10, 1048575}));
    // The second colBreaks discards the 3 of the first. Ids stay in document order, unsorted.
    EXPECT_EQ(p.col_breaks, (std::vector<std::uint32_t>{16383, 1}));
}

TEST(PageSetupReader, UnsetFieldsKeepTheNewSheetValues) {
    // Present but empty elements must change nothing, so the whole settings object is compared
    // with the defaults.
    EXPECT_EQ(print_of("<pageSetup/><pageMargins/><rowBreaks/>"),
              model::PrintSettings::default_settings());
}

}  // namespace
}  // namespace calvix::xlsx
