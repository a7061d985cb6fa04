// numfmt/text_function.cpp — the core of the TEXT worksheet function.
#include "numfmt/text_function.h"

#include <cmath>
#include <optional>

#include "core/cell_input.h"
#include "core/unicode.h"
#include "numfmt/format_cache.h"
#include "numfmt/number_format.h"
#include "numfmt/render_number.h"

namespace calvix::numfmt {

namespace {

// TEXT refuses codes of more than this many bytes that also have more than
// this many characters (a code of 256 characters or more would only show as
// General).
constexpr std::size_t kMaxTextCodeLength = 255;

bool too_long(std::string_view code) noexcept {
    if (code.size() <= kMaxTextCodeLength) return false;
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < code.size() && chars <= kMaxTextCodeLength; ++chars) {
        next_code_point(code, pos);
    }
    return chars > kMaxTextCodeLength;
}

// A number's rendering is bounded by the code's 255 characters (a few
// hundred digits at most), so it is checked once it is built.
[[nodiscard]] calvix::Expected<std::string, ErrorKind> format_number(const NumberFormat& format,
                                                                     double x, bool date1904) {
    if (!std::isfinite(x)) return std::unexpected(ErrorKind::Num);
    RenderedNumber shown = format.render_number(x, date1904);
    if (shown.date_overflow) return std::unexpected(ErrorKind::Value);
    if (count_lead_bytes_up_to(shown.rendered.text, kMaxFormattedChars) > kMaxFormattedChars)
        return std::unexpected(ErrorKind::Value);
    return std::move(shown.rendered.text);
}

// A text (or TRUE/FALSE) through the format's text section, or unchanged.
// Each '@' repeats the whole text, so the section renderer stops as soon as
// the result would pass the cap.
[[nodiscard]] calvix::Expected<std::string, ErrorKind> format_as_text(const NumberFormat& format,
                                                                      std::string_view text) {
    if (format.text_section && *format.text_section < format.sections.size()) {
        std::optional<SectionText> shown = render_text_section_within(
            format.sections[*format.text_section], text, kMaxFormattedChars);
        if (!shown) return std::unexpected(ErrorKind::Value);
        return std::move(shown->text);
    }
    if (count_lead_bytes_up_to(text, kMaxFormattedChars) > kMaxFormattedChars)
        return std::unexpected(ErrorKind::Value);
    return std::string(text);
}

[[nodiscard]] calvix::Expected<std::string, ErrorKind> format_scalar(const NumberFormat& format,
                                                                     const Value& value,
                                                                     bool date1904,
                                                                     const Clock& clock) {
    switch (value.kind()) {
        case ValueKind::Number:
            return format_number(format, value.as_number(), date1904);
        case ValueKind::Text: {
            const std::string_view text = value.as_text();
            // Numbers written as text are read the way typed input is, always
            // in the 1900 date system.
            if (const std::optional<NumberText> number =
                    parse_number_text(trim_white_space(text), false, clock)) {
                return format_number(format, number->number, date1904);
            }
            return format_as_text(format, text);
        }
        case ValueKind::Bool:
            return format_as_text(format, value.as_bool() ? "TRUE" : "FALSE");
        case ValueKind::Error:
            return std::unexpected(value.as_error());
        case ValueKind::Empty:
            return format_number(format, 0, date1904);
        case ValueKind::Array: {
            const Array& array = value.as_array();
            if (array.data.empty()) return format_number(format, 0, date1904);
            const Value& first = array.data.front();
            if (first.is_array()) return std::unexpected(ErrorKind::Value);
            return format_scalar(format, first, date1904, clock);
        }
    }
    return std::unexpected(ErrorKind::Value);
}

}  // namespace

calvix::Expected<std::string, ErrorKind> format_with_code(const Value& value, std::string_view code,
                                                          bool date1904, const Clock& clock) {
    if (code.empty()) return std::string();
    if (too_long(code)) return std::unexpected(ErrorKind::Value);
    const NumberFormatPtr format = compile_number_format_cached(code);
    return format_scalar(*format, value, date1904, clock);
}

}  // namespace calvix::numfmt
