// engine/command_families/print/header_footer/header_footer_text.cpp — the conversions,
// the section split and join, parsing for printing and the date and time
// texts of headers and footers.
#include "engine/command_families/print/header_footer/header_footer_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/clock.h"
#include "core/value.h"
#include "engine/limits.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/rendered_text.h"

namespace calvix::engine {

namespace {

// Converts header and footer texts between the stored codes and the words people type, splits and
// joins their sections, and expands the codes for one printed page. The scanners walk bytes and
// act only at '&', which works on UTF-8 because ASCII bytes never occur inside a multi-byte
// character. Sections are indexed 0 left, 1 centre and 2 right throughout, and text starts in the
// centre until a section code moves it. The table below serves both directions of the conversion,
// while parsing for print has its own switch.
struct FieldCode {
    char letter;
    std::string_view word;
};

// In the order display words are matched.
constexpr FieldCode kFieldCodes[] = {
    {'P', "&[Page]"}, {'N', "&[Pages]"}, {'D', "&[Date]"}, {'T', "&[Time]"},
    {'Z', "&[Path]"}, {'F', "&[File]"},  {'A', "&[Tab]"},  {'G', "&[Picture]"},
};

char upper_ascii(char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first 10,000 characters of UTF-8 `text`.
std::string_view first_chars(std::string_view text) {
    // No more bytes than the cap cannot hold more characters.
    if (text.size() <= kMaxHeaderFooterTextChars) return text;
    // Counts the bytes that begin a character, leaving out continuation bytes (10xxxxxx). The cut
    // falls just before the first character past the cap, so no character is split.
    std::size_t leads = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 &&
            ++leads > kMaxHeaderFooterTextChars)
            return text.substr(0, i);
    return text;
}

// The section index for a code letter of either case, or -1 for a letter that is no section code;
// callers test for that before indexing.
int section_code(char c) noexcept {
    switch (upper_ascii(c)) {
        case 'L':
            return 0;
        case 'C':
            return 1;
        case 'R':
            return 2;
        default:
            return -1;
    }
}

// Appends a whole number without a temporary text.
template <class Number>
void append_number(std::string& out, Number n) {
    // A 64-bit integer needs at most 20 characters, sign included, so the conversion cannot run
    // out of room.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

// Whether `word` (lower case) occurs in `text`, ignoring ASCII case.
bool contains_ascii_folded(std::string_view text, std::string_view word) noexcept {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           }) != text.end();
}

bool is_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}

}  // namespace

// Only codes with a display word change: "&p of &N" becomes "&[Page] of &[Pages]", while "&B",
// "&L" and "&&" are copied as they are.
std::string header_footer_display_codes(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != '&') {
            out += stored[i];
            continue;
        }
        // A lone '&' at the end is dropped.
        if (i + 1 == stored.size()) break;
        // Consumes both characters of the code, so in "&&P" the second '&' cannot pair with the P.
        const char next = stored[++i];
        const auto field =
            std::find_if(std::begin(kFieldCodes), std::end(kFieldCodes),
                         [&](const FieldCode& f) { return f.letter == upper_ascii(next); });
        if (field != std::end(kFieldCodes)) {
            out += field->word;
        } else {
            out += '&';
            out += next;
        }
    }
    return out;
}

std::string print_header_footer_codes(std::string_view display) {
    display = first_chars(display);
    std::string out;
    out.reserve(display.size());
    for (std::size_t i = 0; i < display.size(); ++i) {
        if (display[i] != '&') {
            out += display[i];
            continue;
        }
        // Tested before the words, so "&&[Page]" stays a literal ampersand followed by "[Page]".
        if (i + 1 < display.size() && display[i + 1] == '&') {
            out += "&&";
            ++i;
            continue;
        }
        // Twelve bytes are enough for the longest word, "&[Picture]", which has ten. The match is
        // case-sensitive.
        const std::string_view ahead = display.substr(i, 12);
        const auto field =
            std::find_if(std::begin(kFieldCodes), std::end(kFieldCodes),
                         [&](const FieldCode& f) { return ahead.starts_with(f.word); });
        if (field != std::end(kFieldCodes)) {
            out += '&';
            out += field->letter;
            // One less than the word's length, because the loop adds one more: "&[Page]" moves i
            // by 6 and then 1.
            i += field->word.size() - 1;
        } else if (i + 1 == display.size()) {
            out += "&&";
        } else {
            // Typed codes such as "&B" or "&L" pass through; the letter is copied on the next
            // turn.
            out += '&';
        }
    }
    return out;
}

// Codes other than section codes stay in the text. A section that is named again is continued, not
// replaced: "&La&Rb&Lc" gives "ac" on the left and "b" on the right.
HeaderFooterSections split_header_footer(std::string_view stored) {
    stored = first_chars(stored);
    HeaderFooterSections sections;
    int current = 1;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != '&') {
            sections[current] += stored[i];
            continue;
        }
        if (i + 1 == stored.size()) break;
        const char next = stored[i + 1];
        if (const int s = section_code(next); s >= 0) {
            current = s;
            ++i;
        } else if (next == '"') {
            // A quoted font name is copied whole, so an '&' inside it cannot start a section.
            // Without a closing quote it runs to the end of the text.
            const std::size_t close = stored.find('"', i + 2);
            const std::size_t end = close == std::string_view::npos ? stored.size() : close + 1;
            sections[current] += stored.substr(i, end - i);
            i = end - 1;
        } else {
            // Copies the pair together, so "&&L" stays a literal ampersand and an L and does not
            // switch sections.
            sections[current] += stored.substr(i, 2);
            ++i;
        }
    }
    return sections;
}

// The centre gets its code too, so splitting "Hi" and joining it again gives "&CHi".
std::string join_header_footer(const HeaderFooterSections& sections) {
    static constexpr std::string_view kCodes[] = {"&L", "&C", "&R"};
    std::string out;
    for (int i = 0; i < 3; ++i)
        if (!sections[i].empty()) {
            out += kCodes[i];
            out += sections[i];
        }
    return out;
}

ParsedHeaderFooter parse_header_footer(std::string_view stored,
                                       const HeaderFooterContext& context) {
    stored = first_chars(stored);
    ParsedHeaderFooter parsed;
    int current = 1;
    const std::size_t n = stored.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Taken afresh on each turn, because a section code changes which section receives the
        // text.
        HeaderFooterSection& section = parsed[current];
        if (stored[i] != '&') {
            // The literal run up to the next code, at once.
            const std::size_t amp = stored.find('&', i);
            const std::size_t end = amp == std::string_view::npos ? n : amp;
            section.text.append(stored.substr(i, end - i));
            // Leaves i on the run's last byte; the loop then steps onto the '&' or past the end.
            i = end - 1;
            continue;
        }
        if (i + 1 == n) break;
        const char code = stored[++i];
        if (const int s = section_code(code); s >= 0) {
            current = s;
            continue;
        }
        switch (upper_ascii(code)) {
            case '&':
                section.text += '&';
                break;
            case 'A':
                section.text += context.sheet_name;
                break;
            case 'D':
                section.text += context.date;
                break;
            case 'T':
                section.text += context.time;
                break;
            case 'F':
                section.text += context.file_name;
                break;
            case 'Z':
                section.text += context.path;
                break;
            case 'N':
                append_number(section.text, context.pages);
                break;
            case 'P': {
                // Signed, because an offset can take the number below zero: "&P-3" on page 1
                // prints -2.
                std::int64_t shown = static_cast<std::int64_t>(context.page);
                // A sign belongs to the code only when a digit follows; otherwise it prints as
                // ordinary text after the page number.
                if (i + 2 < n && (stored[i + 1] == '+' || stored[i + 1] == '-') &&
                    is_digit(stored[i + 2])) {
                    const bool minus = stored[i + 1] == '-';
                    std::size_t j = i + 2;
                    std::int64_t offset = 0;
                    // Reads at most six digits, so the offset cannot overflow. On page 1,
                    // "&P+1234567" prints 123457 and then the leftover 7.
                    for (int digits = 0; j < n && digits < 6 && is_digit(stored[j]); ++j, ++digits)
                        offset = offset * 10 + (stored[j] - '0');
                    shown += minus ? -offset : offset;
                    i = j - 1;
                }
                append_number(section.text, shown);
                break;
            }
            case 'B':
                // A toggle whose final state covers the whole section: "&Bx&B" prints x in regular
                // weight.
                section.bold = !section.bold;
                break;
            case 'I':
                section.italic = !section.italic;
                break;
            case '"': {
                // The family name is not kept; only style words in it count, and they switch bold
                // or italic on but never off.
                const std::size_t close = stored.find('"', i + 1);
                const std::size_t end = close == std::string_view::npos ? n : close;
                const std::string_view font = stored.substr(i + 1, end - i - 1);
                if (contains_ascii_folded(font, "bold")) section.bold = true;
                if (contains_ascii_folded(font, "italic") || contains_ascii_folded(font, "oblique"))
                    section.italic = true;
                i = close == std::string_view::npos ? n : close;
                break;
            }
            case 'K':
                // Skips the six characters of the colour, so "&KFF0000Hi" prints "Hi"; a shorter
                // tail ends the text.
                i = std::min(i + 6, n);
                break;
            default:
                if (is_digit(code)) {
                    // Takes up to three digits in all: "&1234" sets size 123 and prints 4. The
                    // clamp raises 0 to 1 and lowers 999 to 409.
                    int size = code - '0';
                    for (int more = 0; more < 2 && i + 1 < n && is_digit(stored[i + 1]); ++more)
                        size = size * 10 + (stored[++i] - '0');
                    section.font_size = static_cast<float>(std::clamp(size, 1, 409));
                }
                break;
        }
    }
    return parsed;
}

std::pair<std::string, std::string> header_footer_date_time(const model::Workbook& wb,
                                                            const Clock& clock) {
    // Without a clock reading the time is 0, which is midnight on 1 January 1970.
    const double millis = std::floor(clock.now_millis().value_or(0.0));
    const bool date1904 = wb.date_system == model::DateSystem::D1904;
    // Milliseconds to days, counted from serial 25,569, which is 1 January 1970 in the 1900 date
    // system. A reading of 43,200,000 gives 25,569.5, noon on that day.
    double serial = millis / 86'400'000.0 + 25'569.0;
    // Serials in the 1904 system are 1,462 days lower for the same date.
    if (date1904) serial -= 1'462.0;
    // The date is rendered from the whole day and the time from the full serial, whose fraction
    // holds the hour.
    const auto date = numfmt::compile_number_format_cached("m/d/yyyy")
                          ->render(Value::number(std::floor(serial)), date1904);
    const auto time =
        numfmt::compile_number_format_cached("h:mm AM/PM")->render(Value::number(serial), date1904);
    return {date.text, time.text};
}

}  // namespace calvix::engine
