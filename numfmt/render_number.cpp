// numfmt/render_number.cpp — rendering values and numbers through a compiled
// format: section choice by sign and condition, the minus-sign rule, date
// overflow, and the Text and General section renderers.
#include "numfmt/render_number.h"

#include <cmath>
#include <optional>
#include <string>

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
RenderedNumber render_general_number(double x) {
    RenderedNumber out;
    std::optional<std::string> text = format_general_fit(x, kGeneralWidth);
    out.rendered.text = text ? std::move(*text) : std::string(kNumberSigns);
    out.rendered.is_number = true;
    return out;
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

}  // namespace

SectionText render_text_section(const FormatSection& section, std::string_view text) {
    SectionText out;
    for (const FormatToken& token : section.tokens) {
        switch (token.kind) {
            case TokenKind::TextPlaceholder: out.text.append(text); break;
            case TokenKind::FillChar: record_fill(out, token.ch); break;
            default: append_literal_text(out.text, token); break;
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
            case TokenKind::FillChar: record_fill(out, token.ch); break;
            default: append_literal_text(out.text, token); break;
        }
    }
    return out;
}

RenderedNumber NumberFormat::render_number(double x, bool date1904) const {
    const std::size_t n = number_section_count;
    if (is_general || n == 0 || n > sections.size()) return render_general_number(x);

    const std::size_t index = choose_section(*this, n, x);
    if (index >= n) return render_general_number(x);
    const FormatSection& section = sections[index];

    const bool minus = n == 1 && x < 0;
    const double magnitude = std::fabs(x);
    SectionText shown;
    switch (section.kind) {
        case SectionKind::Number: shown = render_number_section(section, magnitude); break;
        case SectionKind::DateTime: {
            std::optional<SectionText> date;
            if (!minus) date = render_date_section(section, magnitude, date1904);
            if (!date) {
                RenderedNumber overflow;
                overflow.rendered.text = kNumberSigns;
                overflow.rendered.colour = section.colour;
                overflow.rendered.is_number = true;
                overflow.date_overflow = true;
                return overflow;
            }
            shown = std::move(*date);
            break;
        }
        case SectionKind::Text: {
            const std::optional<std::string> general = format_general_fit(x, kGeneralWidth);
            shown = render_text_section(section, general ? std::string_view(*general) : std::string_view{});
            break;
        }
        case SectionKind::General:
            shown = render_general_section(section, magnitude, minus ? kGeneralWidth - 1 : kGeneralWidth);
            break;
    }
    if (minus && section.kind != SectionKind::Text && !shown.all_zero) {
        shown.text.insert(shown.text.begin(), '-');
        if (shown.fill_char != -1) ++shown.fill_pos;
    }
    RenderedNumber out;
    out.rendered = from_section(std::move(shown), section.colour, true);
    return out;
}

RenderedText NumberFormat::render(const Value& value, bool date1904) const {
    switch (value.kind()) {
        case ValueKind::Number: {
            const double x = value.as_number();
            if (!std::isfinite(x)) return plain_text(error_literal(ErrorKind::Num));
            return render_number(x, date1904).rendered;
        }
        case ValueKind::Text:
            if (text_section && *text_section < sections.size()) {
                const FormatSection& section = sections[*text_section];
                return from_section(render_text_section(section, value.as_text()), section.colour, false);
            }
            return plain_text(value.as_text());
        case ValueKind::Bool: return plain_text(value.as_bool() ? "TRUE" : "FALSE");
        case ValueKind::Error: return plain_text(error_literal(value.as_error()));
        case ValueKind::Array: {
            const Array& array = value.as_array();
            if (array.data.empty() || array.data.front().is_array()) return plain_text("");
            return render(array.data.front(), date1904);
        }
        case ValueKind::Empty: break;
    }
    return plain_text("");
}

}  // namespace calvix::numfmt
