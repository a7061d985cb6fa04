// ui/paper_view/header_footer_text.cpp — splitting, joining and converting
// header and footer codes.
#include "ui/paper_view/header_footer_text.h"

namespace calvix::ui::paper_view {

namespace {

// Turns a stored header or footer into three section texts with bracket codes, and turns edited
// sections back into one stored text with letter codes. Both code conversions read one table, so a
// field added there works in both directions. The scans go byte by byte but take an '&' together
// with the byte after it, which keeps "&&P" a literal ampersand followed by P. Nothing is
// rejected: a code the table lacks, or a lone '&' at the end, is copied as it stands.
struct FieldCode {
    char letter;
    std::string_view bracket;
};

constexpr FieldCode kFields[] = {
    {'P', "&[Page]"}, {'N', "&[Pages]"}, {'D', "&[Date]"}, {'T', "&[Time]"},
    {'Z', "&[Path]"}, {'F', "&[File]"},  {'A', "&[Tab]"},  {'G', "&[Picture]"},
};

int section_of(char c) noexcept {
    switch (c) {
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

}  // namespace

HeaderFooterSections split_header_footer(std::string_view stored) {
    HeaderFooterSections sections;
    // Starting at the centre puts text before any section code there: "A&LB&RC" gives "B", "A",
    // "C". A section code that comes twice appends to what its section already holds.
    int current = 1;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '&' && i + 1 < stored.size()) {
            if (const int s = section_of(stored[i + 1]); s >= 0) {
                current = s;
                ++i;
                continue;
            }
            // Any other code, "&&" included, stays whole in its section.
            sections[current] += stored.substr(i, 2);
            ++i;
            continue;
        }
        sections[current] += stored[i];
    }
    return sections;
}

std::string join_header_footer(const HeaderFooterSections& sections) {
    static constexpr std::string_view kCodes[] = {"&L", "&C", "&R"};
    std::string out;
    for (int i = 0; i < 3; ++i)
        if (!sections[i].empty()) out += std::string(kCodes[i]) + sections[i];
    return out;
}

std::string header_footer_codes_for_editing(std::string_view section) {
    std::string out;
    for (std::size_t i = 0; i < section.size(); ++i) {
        if (section[i] == '&' && i + 1 < section.size()) {
            const char next = section[i + 1];
            std::string_view replacement = section.substr(i, 2);
            for (const FieldCode& f : kFields)
                if (next == f.letter) replacement = f.bracket;
            out += replacement;
            ++i;
            continue;
        }
        out += section[i];
    }
    return out;
}

std::string print_header_footer_codes(std::string_view section) {
    std::string out;
    for (std::size_t i = 0; i < section.size(); ++i) {
        if (section[i] != '&') {
            out += section[i];
            continue;
        }
        // The pair is consumed whole. Otherwise the second '&' of "&&[Page]" would begin a match
        // and the literal text would come out as "&&P".
        if (i + 1 < section.size() && section[i + 1] == '&') {
            out += "&&";
            ++i;
            continue;
        }
        bool matched = false;
        for (const FieldCode& f : kFields)
            if (section.substr(i).starts_with(f.bracket)) {
                out += '&';
                out += f.letter;
                // The loop's own ++i adds the last step: "&[Page]" has 7 bytes, so i moves 6 here
                // and 1 there.
                i += f.bracket.size() - 1;
                matched = true;
                break;
            }
        if (!matched) out += '&';
    }
    return out;
}

}  // namespace calvix::ui::paper_view
