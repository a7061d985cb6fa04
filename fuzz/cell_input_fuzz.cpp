// fuzz/cell_input_fuzz.cpp — typed cell input on arbitrary bytes, in both date
// systems, checking the promises the readers make about their results.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/cell_input.h"
#include "core/date_serial.h"
#include "core/unicode.h"

namespace {

using calvix::CellInput;
using calvix::Value;

// Aborts whether or not NDEBUG is set, so code after a call may rely on the condition, such as
// dereferencing an optional just checked.
void check(bool ok) {
    if (!ok) std::abort();
}

// Folds only a to z, byte by byte, so "tRuE" equals "TRUE" while bytes outside ASCII must match
// exactly.
bool equals_ascii_ci(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) {
            return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
        };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// A format listed here makes check_input test the serial's range and calendar round trip;
// time-only formats belong in is_other_format, which gets neither test.
bool is_date_format(std::string_view f) {
    return f == "yyyy-mm-dd" || f == "m/d/yyyy" || f == "d-mmm-yy" || f == "mmm-yy" ||
           f == "d-mmm" || f == "m/d/yyyy h:mm";
}
bool is_other_format(std::string_view f) {
    return f == "#,##0" || f == "#,##0.00" || f == "0.00E+00" || f == "0%" || f == "0.00%" ||
           f == "# ?/?" || f == "\"$\"#,##0" || f == "\"$\"#,##0.00" || f == "[h]:mm:ss" ||
           f == "h:mm:ss AM/PM" || f == "h:mm:ss" || f == "h:mm AM/PM" || f == "h:mm";
}

// The shortest text of a number reads back as the same number.
void check_number_round_trip(double x, bool date1904, const calvix::Clock& clock) {
    // to_chars writes no terminating NUL, so the view below takes its length from the returned
    // end.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
    check(ec == std::errc{});
    const auto back = calvix::parse_number_text(std::string_view(buf, end - buf), date1904, clock);
    check(back && back->number == x);
}

void check_input(std::string_view text, bool date1904, const calvix::Clock& clock) {
    const CellInput in = calvix::parse_cell_input(text, date1904, clock);
    const std::string_view trimmed = calvix::trim_white_space(text);
    if (text.empty()) {
        check(in.value.is_empty() && !in.format);
        return;
    }
    check(!in.value.is_empty() && !in.value.is_array());
    if (!in.value.is_number()) check(!in.format);
    // This must return before the switch: "'12" becomes the text "12", while the Text case expects
    // the input whole, apostrophe included.
    if (text.front() == '\'') {
        check(in.value.is_text() && in.value.as_text() == text.substr(1));
        return;
    }
    switch (in.value.kind()) {
        case calvix::ValueKind::Text:
            // Text that is not a number keeps every byte as typed.
            check(in.value.as_text() == text);
            // Typing " 12 " must therefore give a number: a Text result is accepted only when the
            // number reader refuses the trimmed input.
            check(!calvix::parse_number_text(trimmed, date1904, clock));
            break;
        case calvix::ValueKind::Bool:
            check(equals_ascii_ci(trimmed, in.value.as_bool() ? "TRUE" : "FALSE"));
            break;
        case calvix::ValueKind::Error:
            check(equals_ascii_ci(trimmed, calvix::error_literal(in.value.as_error())));
            break;
        case calvix::ValueKind::Number: {
            const double x = in.value.as_number();
            // Negative zero compares equal to 0, so only signbit can tell it apart.
            check(std::isfinite(x) && !(x == 0 && std::signbit(x)));
            check_number_round_trip(x, date1904, clock);
            if (in.format && is_date_format(*in.format)) {
                // The upper bound reaches 10,000 / 24, about 416.67 days, beyond the end of the
                // last valid day, so x may exceed max_serial here.
                check(x >= 0 &&
                      x < static_cast<double>(calvix::max_serial(date1904) + 1) + 10'000.0 / 24);
                const double day = std::floor(x);
                // Serials in that extra stretch skip the calendar round trip. For the others floor
                // has dropped the time of day, so 45306.75 is compared as 45306.
                if (day <= static_cast<double>(calvix::max_serial(date1904))) {
                    const auto parts = calvix::serial_to_datetime(date1904, day);
                    check(parts.has_value());
                    check(calvix::date_to_serial(date1904, parts->year, parts->month, parts->day) ==
                          day);
                }
            } else if (in.format) {
                check(is_other_format(*in.format));
            }
            break;
        }
        default:
            // Empty and array values were ruled out above, so any kind without a case of its own
            // aborts.
            check(false);
    }

    // The reduced reader agrees with the full one wherever it reads at all.
    if (const auto plain = calvix::parse_plain_number(text)) {
        // Agreement is required one way only: when the plain reader refuses the text, nothing is
        // asked of the full one.
        const auto full = calvix::parse_number_text(trimmed, date1904, clock);
        check(full && full->number == *plain);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A fixed moment keeps runs reproducible: 2024-06-15 12:00.
    static const calvix::FixedClock clock(19'889 * 86'400'000.0 + 43'200'000.0);
    // Both date systems get the same bytes, as max_serial and the serial conversions take the
    // system as an argument.
    check_input(text, false, clock);
    check_input(text, true, clock);
    return 0;
}
