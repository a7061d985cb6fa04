// engine/command_families/print/tests/header_footer_text_test.cpp — the header and footer
// code language: conversions, split and join, parsing for printing, the
// length caps and the job's date and time texts.
#include "engine/command_families/print/header_footer/header_footer_text.h"

#include <gtest/gtest.h>

#include "core/clock.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

// Each stored text goes through the whole chain: split into left, centre and right, each section
// turned into display words, turned back into codes, then joined. The two expectations therefore
// pin the display form and the normalised stored form separately.
TEST(HeaderFooterText, SplitConvertAndJoinBack) {
    struct Case {
        std::string_view stored;
        HeaderFooterSections display;
        std::string_view joined;  // the stored text written back
    };
    // Text before a section code belongs to the centre, so "Plain" comes back as "&CPlain". A
    // repeated code adds to its section: "&Lab&Ccd&Lef" gives "abef" on the left and is written
    // back with one &L. Inside an unclosed quoted font name, &L is not read as a section code.
    const Case cases[] = {
        {"&LLeft&CCenter&RRight", {"Left", "Center", "Right"}, "&LLeft&CCenter&RRight"},
        {"&L&P&RPage &N", {"&[Page]", "", "Page &[Pages]"}, "&L&P&RPage &N"},
        {"Plain", {"", "Plain", ""}, "&CPlain"},
        {"&C&A &D &T&R&Z&F", {"", "&[Tab] &[Date] &[Time]", "&[Path]&[File]"}, "&C&A &D &T&R&Z&F"},
        {"&lR&&D&B&c&g", {"R&&D&B", "&[Picture]", ""}, "&LR&&D&B&C&G"},
        {"&Lab&Ccd&Lef", {"abef", "cd", ""}, "&Labef&Ccd"},
        {"&\"Arial,Bold\"&Lx", {"x", "&\"Arial,Bold\"", ""}, "&Lx&C&\"Arial,Bold\""},
        {"&\"Ari&Lal", {"", "&\"Ari&Lal", ""}, "&C&\"Ari&Lal"},
        {"ab&", {"", "ab", ""}, "&Cab"},
        {"", {"", "", ""}, ""},
    };
    for (const Case& c : cases) {
        const HeaderFooterSections split = split_header_footer(c.stored);
        HeaderFooterSections display, back;
        for (int i = 0; i < 3; ++i) {
            display[i] = header_footer_display_codes(split[i]);
            // Built from the display form, not from the split text, so lower-case codes such as
            // "&c&g" return as "&C&G".
            back[i] = print_header_footer_codes(display[i]);
        }
        EXPECT_EQ(display, c.display) << c.stored;
        EXPECT_EQ(join_header_footer(back), c.joined) << c.stored;
    }
    // Empty sections write no code at all.
    EXPECT_EQ(join_header_footer({"", "Page &P", ""}), "&CPage &P");
}

TEST(HeaderFooterText, DisplayWordsToStoredCodes) {
    // Only exact words convert, so "&[page]" stays as typed. A lone "&" at the end is doubled to
    // stay literal, while an "&&" already there keeps the following "[Page]" from becoming a code.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Page &[Page] of &[Pages]", "Page &P of &N"},
        {"&[page]", "&[page]"},
        {"&[Date] &[Time] &[Path] &[File] &[Tab] &[Picture]", "&D &T &Z &F &A &G"},
        {"a &", "a &&"},
        {"&&[Page]", "&&[Page]"},
        {"&P &B &14", "&P &B &14"},
        {"&[Nope] x", "&[Nope] x"},
    };
    for (const auto& [display, stored] : cases)
        EXPECT_EQ(print_header_footer_codes(display), stored) << display;
    EXPECT_EQ(header_footer_display_codes("&p&"), "&[Page]");
}

HeaderFooterContext page_context(std::uint64_t page, std::uint64_t pages) {
    // Designated initialisers must follow the order in which the fields are declared.
    return {.sheet_name = "Sales",
            .file_name = "book.json",
            .path = "/tmp/book.json",
            .date = "3/9/2025",
            .time = "2:05 PM",
            .page = page,
            .pages = pages};
}

// The defaults describe a section without font codes, so a case names only what its codes change.
HeaderFooterSection sec(std::string text, std::optional<float> size = std::nullopt,
                        bool bold = false, bool italic = false) {
    return {std::move(text), size, bold, italic};
}

TEST(HeaderFooterText, ParsingExpandsFieldsAndFontCodes) {
    struct Case {
        std::string_view stored;
        HeaderFooterSection center;
    };
    // On page 3 of 7, "&P+10" prints 3 + 10 = 13, but "&P+x" has no digits to add and keeps its
    // plus. "&1000" takes three digits as size 100 and prints the last 0; size 0 is raised to 1.
    // &B toggles, whereas a quoted font name containing "Bold" sets bold, so the two together stay
    // bold.
    const Case cases[] = {
        {"&P+10", sec("13")},
        {"&P-5", sec("-2")},
        {"&P+x", sec("3+x")},
        {"&p of &N", sec("3 of 7")},
        {"&A &F &Z &D &T", sec("Sales book.json /tmp/book.json 3/9/2025 2:05 PM")},
        {"&B&Bx", sec("x")},
        {"&Bab&Bcd", sec("abcd")},
        {"&B&\"Arial,Bold\"x", sec("x", std::nullopt, true)},
        {"&\"Boldface Sans,Regular\"x", sec("x", std::nullopt, true)},
        {"&\"Times,Oblique\"x", sec("x", std::nullopt, false, true)},
        {"&14Title", sec("Title", 14.0f)},
        {"&1000", sec("0", 100.0f)},
        {"&0x", sec("x", 1.0f)},
        {"&KFF0000Red", sec("Red")},
        {"&G&U&S&Xz", sec("z")},
        {"a&&b", sec("a&b")},
        {"&K12", sec("")},
        {"tail&", sec("tail")},
    };
    for (const Case& c : cases) {
        const ParsedHeaderFooter parsed = parse_header_footer(c.stored, page_context(3, 7));
        EXPECT_EQ(parsed[1], c.center) << c.stored;
        EXPECT_EQ(parsed[0], sec("")) << c.stored;
    }
    const ParsedHeaderFooter three =
        parse_header_footer("&L&Bleft&C&12mid&Rright", page_context(1, 1));
    // Font codes last only to the end of their section: the left part's bold does not reach "mid".
    EXPECT_EQ(three[0], sec("left", std::nullopt, true));
    EXPECT_EQ(three[1], sec("mid", 12.0f));
    EXPECT_EQ(three[2], sec("right"));
}

TEST(HeaderFooterText, TextsReadAtMostTenThousandCharacters) {
    // Two-byte characters: the cap counts characters, not bytes.
    std::string long_text;
    for (int i = 0; i < 10'005; ++i) long_text += "é";
    const std::string cut = [] {
        std::string s;
        for (int i = 0; i < 10'000; ++i) s += "é";
        return s;
    }();
    // With no section code the text is all centre, index 1. A cap on bytes would keep only 5,000
    // of these characters.
    EXPECT_EQ(parse_header_footer(long_text, page_context(1, 1))[1].text, cut);
    EXPECT_EQ(split_header_footer(long_text)[1], cut);
    EXPECT_EQ(print_header_footer_codes(long_text), cut);
    // Display conversion has no cap.
    EXPECT_EQ(header_footer_display_codes(long_text), long_text);
}

TEST(HeaderFooterText, DateAndTimeFollowTheLocalClock) {
    // 8 p.m. on 1 March 2025 on the user's wall clock stays 1 March.
    const double millis = (45'717.0 - 25'569.0) * 86'400'000.0 + 20.0 * 3'600'000.0;
    // 45,717 − 25,569 is 20,148 days, which counted from 1 January 1970 reach 1 March 2025; the 20
    // hours add 72,000,000 milliseconds.
    const FixedClock clock(millis);
    model::Workbook wb;
    EXPECT_EQ(header_footer_date_time(wb, clock),
              (std::pair<std::string, std::string>{"3/1/2025", "8:00 PM"}));
    // The date text must not shift when the workbook counts its serial dates from another epoch.
    wb.date_system = model::DateSystem::D1904;
    EXPECT_EQ(header_footer_date_time(wb, clock).first, "3/1/2025");
}

}  // namespace
}  // namespace calvix::engine
