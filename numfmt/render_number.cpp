// numfmt/render_number.cpp — rendering values and numbers through a compiled
// format: section choice by sign and condition, the minus-sign rule, date
// overflow, and the Text and General section renderers.
#include "numfmt/render_number.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/unicode.h"
#include "core/value.h"
#include "numfmt/general_fit.h"
#include "numfmt/number_section.h"
#include "numfmt/render_date.h"
#include "numfmt/section_fill.h"

namespace calvix::numfmt {

namespace {

// A text shown without any section: no fill, no colour, not a number.
RenderedText plain_text(std::string_view text) {
    RenderedText out;
    out.text = text;
    return out;
}

RenderedText from_section(SectionText&& section_text, FormatColor colour, bool is_number) {
    RenderedText out;
    out.text = std::move(section_text.text);
    out.fill_char = section_text.fill_char;
    out.fill_pos = section_text.fill_pos;
    out.colour = colour;
    out.is_number = is_number;
    return out;
}

// A number shown by the General format: the whole number with its sign in
// the General width, no colour.
RenderedText render_general_number(double x) {
    RenderedText out;
    std::optional<std::string> text = format_general_fit(x, kGeneralWidth);
    out.text = text ? std::move(*text) : std::string(kNumberSigns);
    out.is_number = true;
    return out;
}

// What a date section shows for a number it cannot show.
RenderedText date_overflow(FormatColor colour, bool& overflow) {
    overflow = true;
    RenderedText out;
    out.text = kNumberSigns;
    out.colour = colour;
    out.is_number = true;
    return out;
}

// x through a Number, Text or General section, without the minus sign.
SectionText render_plain_section(const FormatSection& section, double x, bool minus) {
    switch (section.kind) {
        case SectionKind::Number:
            return render_number_section(section, std::fabs(x));
        case SectionKind::Text: {
            // '@' shows the number's General text, sign included.
            const std::optional<std::string> general = format_general_fit(x, kGeneralWidth);
            return render_text_section(section,
                                       general ? std::string_view(*general) : std::string_view{});
        }
        case SectionKind::General:
            return render_general_section(section, std::fabs(x),
                                          minus ? kGeneralWidth - 1 : kGeneralWidth);
        case SectionKind::DateTime:
            break;
    }
    return {};
}

// The index of the section that shows x among the n number sections (it may
// be n or more: a condition chose a section that does not exist).
std::size_t choose_section(const NumberFormat& format, std::size_t n, double x) noexcept {
    const std::optional<FormatCondition>& c0 = format.sections[0].condition;
    const std::optional<FormatCondition> no_condition;
    const std::optional<FormatCondition>& c1 = n >= 2 ? format.sections[1].condition : no_condition;
    if (!c0 && !c1) {
        if (n == 1) return 0;
        if (x < 0) return 1;
        if (x == 0 && n == 3) return 2;
        return 0;
    }
    if (c0) {
        if (c0->holds(x)) return 0;
        if (n == 1 || !c1) return 1;
        return c1->holds(x) ? 1 : 2;
    }
    return c1->holds(x) ? 1 : 0;
}

// A finite number through the format; `overflow` is set when a date section
// could not show it. Shared by render and render_number so that render
// builds its result in place.
RenderedText render_finite(const NumberFormat& format, double x, bool date1904, bool& overflow) {
    const std::size_t n = format.number_section_count;
    if (format.is_general || n == 0 || n > format.sections.size()) return render_general_number(x);

    const std::size_t index = choose_section(format, n, x);
    if (index >= n) return render_general_number(x);
    const FormatSection& section = format.sections[index];

    // Only a lone number section shows a minus sign; with several, the
    // section written for the value carries its own.
    const bool minus = n == 1 && x < 0;
    if (section.kind == SectionKind::DateTime) {
        // A date or time has no minus sign: a negative number cannot show.
        if (minus) return date_overflow(section.colour, overflow);
        std::optional<SectionText> date = render_date_section(section, std::fabs(x), date1904);
        if (!date) return date_overflow(section.colour, overflow);
        return from_section(std::move(*date), section.colour, true);
    }
    SectionText shown = render_plain_section(section, x, minus);
    // No minus sign before digits that are all zero ("-0.00").
    if (minus && section.kind != SectionKind::Text && !shown.all_zero) {
        shown.text.insert(shown.text.begin(), '-');
        if (shown.fill_char != -1) ++shown.fill_pos;
    }
    return from_section(std::move(shown), section.colour, true);
}

}  // namespace

SectionText render_text_section(const FormatSection& section, std::string_view text) {
    return *render_text_section_within(section, text, std::numeric_limits<std::size_t>::max());
}

std::optional<SectionText> render_text_section_within(const FormatSection& section,
                                                      std::string_view text,
                                                      std::size_t max_chars) {
    // The text's characters are counted once, and only as far as the cap.
    const std::size_t text_chars = count_lead_bytes_up_to(text, max_chars);
    std::size_t chars = 0;
    SectionText out;
    for (const FormatToken& token : section.tokens) {
        switch (token.kind) {
            case TokenKind::TextPlaceholder:
                if (text_chars > max_chars - chars) return std::nullopt;
                chars += text_chars;
                out.text.append(text);
                break;
            case TokenKind::FillChar:
                record_fill(out, token.ch);
                break;
            default: {
                const std::size_t before = out.text.size();
                append_literal_text(out.text, token);
                const std::size_t added =
                    count_lead_bytes_up_to(std::string_view(out.text).substr(before), max_chars);
                if (added > max_chars - chars) return std::nullopt;
                chars += added;
                break;
            }
        }
    }
    return out;
}

SectionText render_general_section(const FormatSection& section, double x, std::size_t budget) {
    SectionText out;
    for (const FormatToken& token : section.tokens) {
        switch (token.kind) {
            case TokenKind::General:
                if (std::optional<std::string> general = format_general_fit(x, budget)) {
                    out.text.append(*general);
                } else {
                    std::size_t signs = budget == 0 ? 1 : budget;
                    if (signs > kGeneralWidth) signs = kGeneralWidth;
                    out.text.append(signs, '#');
                }
                break;
            case TokenKind::FillChar:
                record_fill(out, token.ch);
                break;
            default:
                append_literal_text(out.text, token);
                break;
        }
    }
    return out;
}

RenderedNumber NumberFormat::render_number(double x, bool date1904) const {
    bool overflow = false;
    RenderedNumber out{render_finite(*this, x, date1904, overflow), false};
    out.date_overflow = overflow;
    return out;
}

RenderedText NumberFormat::render(const Value& value, bool date1904) const {
    switch (value.kind()) {
        case ValueKind::Number: {
            const double x = value.as_number();
            if (!std::isfinite(x)) return plain_text(error_literal(ErrorKind::Num));
            bool overflow = false;
            return render_finite(*this, x, date1904, overflow);
        }
        case ValueKind::Text:
            if (text_section && *text_section < sections.size()) {
                const FormatSection& section = sections[*text_section];
                return from_section(render_text_section(section, value.as_text()), section.colour,
                                    false);
            }
            return plain_text(value.as_text());
        case ValueKind::Bool:
            return plain_text(value.as_bool() ? "TRUE" : "FALSE");
        case ValueKind::Error:
            return plain_text(error_literal(value.as_error()));
        case ValueKind::Array: {
            const Array& array = value.as_array();
            if (array.data.empty() || array.data.front().is_array()) return plain_text("");
            return render(array.data.front(), date1904);
        }
        case ValueKind::Empty:
            break;
    }
    return plain_text("");
}

}  // namespace calvix::numfmt
