// numfmt/number_format.cpp — compiling a code into a NumberFormat, and its
// category.
#include "numfmt/number_format.h"

#include <array>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "numfmt/limits.h"

namespace calvix::numfmt {

namespace {

// True when the code has at least `limit` characters (Unicode scalar values;
// an invalid byte counts as one). Only codes of at least `limit` bytes can.
bool has_at_least_chars(std::string_view code, std::size_t limit) {
    if (code.size() < limit) return false;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < code.size();) {
        next_code_point(code, pos);
        // Stopping at the limit keeps the cost of a huge code down to decoding `limit` characters.
        if (++count >= limit) return true;
    }
    return false;
}

NumberFormatPtr make_general(std::string_view code) {
    auto format = std::make_shared<NumberFormat>();
    format->code = std::string(code);
    format->is_general = true;
    return format;
}

// One year, month or day token is enough, so a section that mixes calendar and clock parts counts
// as a date.
bool has_calendar_part(const FormatSection& section) {
    for (const FormatToken& t : section.tokens) {
        if (t.is_date_part(DatePartKind::Year) || t.is_date_part(DatePartKind::Month) ||
            t.is_date_part(DatePartKind::Day)) {
            return true;
        }
    }
    return false;
}

constexpr std::array<std::string_view, 4> kSpecialCodes = {"00000", "00000-0000", "000-00-0000",
                                                           "[<=9999999]###-####;(###) ###-####"};

}  // namespace

NumberFormatPtr compile_number_format(std::string_view code) {
    const std::string_view t = trim_white_space(code);
    // The trimmed text serves this test only; the code is stored, measured and split with its
    // outer white space.
    if (t.empty() || eq_ignore_ascii_case(t, "general") || t == "checkbox")
        return make_general(code);
    // Checked before the split, so an over-long code is never parsed.
    if (has_at_least_chars(code, kMaxFormatCodeChars)) return make_general(code);

    auto format = std::make_shared<NumberFormat>();
    format->code = std::string(code);
    format->sections = split_format_sections(code);
    const std::size_t n = format->sections.size();
    // A fourth section takes text whatever its own kind; with fewer, the last one does so only if
    // its kind is Text. "0;-0;0;@" gives text_section 3 and number sections 0 to 2, while a lone
    // "@" gives text_section 0 and no number section.
    if (n == kMaxFormatSections) {
        format->text_section = n - 1;
        format->number_section_count = n - 1;
    } else if (format->sections.back().kind == SectionKind::Text) {
        format->text_section = n - 1;
        format->number_section_count = n - 1;
    } else {
        format->number_section_count = n;
    }
    return format;
}

// The tests run from special to general and the first match wins. Past the special codes, only the
// first section decides, whatever the later ones hold.
unsigned NumberFormat::category() const {
    if (is_general) return kCategoryGeneral;
    if (number_section_count == 0 && text_section) return kCategoryText;
    // The whole code must match exactly, outer blanks included. This has to precede the look at
    // the first section, which would judge "00000" by its tokens alone.
    for (std::string_view special : kSpecialCodes) {
        if (code == special) return kCategorySpecial;
    }
    if (sections.empty()) return kCategoryCustom;
    const FormatSection& first = sections.front();
    switch (first.kind) {
        case SectionKind::Number:
            if (first.is_fraction) return kCategoryFraction;
            if (first.has_exponent) return kCategoryScientific;
            if (first.percent_count > 0) return kCategoryPercentage;
            if (!first.has_digits) return kCategoryCustom;
            // Tested before the currency flag, so a section with both a fill and a currency is
            // Accounting.
            if (first.has_fill) return kCategoryAccounting;
            return first.has_currency ? kCategoryCurrency : kCategoryNumber;
        case SectionKind::DateTime:
            return has_calendar_part(first) ? kCategoryDate : kCategoryTime;
        case SectionKind::Text:
            return kCategoryText;
        case SectionKind::General:
            return kCategoryGeneral;
    }
    return kCategoryCustom;
}

}  // namespace calvix::numfmt
