// engine/command_families/print/header_footer/header_footer_text.h — header and footer
// texts: the stored code language ("&L&A&RPage &P of &N") and the display
// form people type ("&[Page]"), splitting into and joining from the left,
// centre and right sections, parsing for printing, and the date and time
// texts a print job shows.
//
// Stored field codes are '&' and a letter of either case (P page number,
// N page count, D date, T time, Z path, F file name, A sheet name, G picture);
// "&&" is a literal ampersand. None of these operations fails, and those that
// read a stored or typed text read at most its first 10,000 characters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace calvix {
class Clock;
}
namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

// Left, centre and right section texts, in the stored form without section
// codes.
using HeaderFooterSections = std::array<std::string, 3>;

// One parsed section, its field codes expanded; the font settings in effect
// at the section's end apply to all of it.
struct HeaderFooterSection {
    std::string text;
    std::optional<float> font_size;  // points
    bool bold = false;
    bool italic = false;

    friend bool operator==(const HeaderFooterSection&, const HeaderFooterSection&) = default;
};

using ParsedHeaderFooter = std::array<HeaderFooterSection, 3>;

// What the field codes of one page print.
struct HeaderFooterContext {
    std::string sheet_name;
    std::string file_name;
    std::string path;
    std::string date;
    std::string time;
    std::uint64_t page = 1;
    std::uint64_t pages = 1;
};

// Stored field codes to display words ("&p" to "&[Page]").
std::string header_footer_display_codes(std::string_view stored);
// Display words back to stored codes ("&[Page]" to "&P"); a final lone '&'
// becomes the literal "&&".
std::string print_header_footer_codes(std::string_view display);

// A stored text's sections; text before any section code is the centre's.
HeaderFooterSections split_header_footer(std::string_view stored);
// Each non-empty section after its code, left, centre, right.
std::string join_header_footer(const HeaderFooterSections& sections);

// The three sections of a stored text, ready to draw.
ParsedHeaderFooter parse_header_footer(std::string_view stored, const HeaderFooterContext& context);

// The date ("3/9/2025") and time ("2:05 PM") texts of the clock's local
// civil time, as TODAY() and NOW() see it, in the workbook's date system.
std::pair<std::string, std::string> header_footer_date_time(const model::Workbook& wb,
                                                            const Clock& clock);

}  // namespace calvix::engine
