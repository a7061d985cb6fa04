// numfmt/render_date.cpp — showing a number through a date and time section:
// time rounding, the calendar fields, the 12-hour clock, elapsed times and
// sub-second digits.
#include "numfmt/render_date.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/date_serial.h"
#include "numfmt/section_fill.h"

namespace calvix::numfmt {

namespace {

// Entry 0 is January, so month_name subtracts one before indexing. append_name cuts the short name
// and the initial from the front of these texts by bytes, which works because the names are plain
// ASCII.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};
// Indexed by the weekday number without a shift: 0 gives Sunday and 6 gives Saturday.
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
};

// The units are 64-bit because day products soon outgrow 32 bits: 25 days are already
// 2,160,000,000 ms.
constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr std::int64_t kMsPerHour = 3'600'000;
constexpr std::int64_t kMsPerMinute = 60'000;
constexpr std::int64_t kMsPerSecond = 1'000;
constexpr std::int64_t kNoonMs = kMsPerDay / 2;

// Zero padding never goes beyond this many digits, whatever the count.
constexpr unsigned kMaxPadDigits = 20;
// Sub-second digits come from the milliseconds: at most three are real.
constexpr unsigned kSubSecondDigits = 3;

// A month outside 1 to 12 gives an empty name instead of an index outside the table; append_name
// then appends nothing.
std::string_view month_name(std::int32_t month) noexcept {
    return month >= 1 && month <= 12 ? kMonthNames[static_cast<std::size_t>(month - 1)]
                                     : std::string_view{};
}

std::string_view weekday_name(std::int32_t weekday) noexcept {
    return weekday >= 0 && weekday <= 6 ? kWeekdayNames[static_cast<std::size_t>(weekday)]
                                        : std::string_view{};
}

// What the section's tokens ask of the clock and the calendar, found in one
// pass before rendering.
struct SectionNeeds {
    unsigned max_sub_second = 0;  // the largest SubSecond count, 0 without one
    bool calendar = false;        // a Year, Month or Day part
    bool twelve_hour = false;     // an AmPm or AP part
};

// The whole section is scanned before any text is written because a late token can change an
// earlier one: an AmPm at the end changes the hour shown at the start, and a SubSecond part sets
// the rounding of every field.
SectionNeeds section_needs(const FormatSection& section) noexcept {
    SectionNeeds needs;
    for (const FormatToken& token : section.tokens) {
        if (token.kind != TokenKind::DatePart) continue;
        switch (token.date_kind) {
            case DatePartKind::Year:
            case DatePartKind::Month:
            case DatePartKind::Day:
                needs.calendar = true;
                break;
            case DatePartKind::AmPm:
            case DatePartKind::AP:
                needs.twelve_hour = true;
                break;
            case DatePartKind::SubSecond:
                // The largest count wins, so the time is rounded once, to the finest unit shown,
                // and all fields come from that same rounded time.
                if (token.count > needs.max_sub_second) needs.max_sub_second = token.count;
                break;
            default:
                break;
        }
    }
    return needs;
}

// The rounding unit of the time in milliseconds.
std::int64_t time_unit_ms(unsigned max_sub_second) noexcept {
    switch (max_sub_second) {
        case 0:
            return 1000;
        case 1:
            return 100;
        case 2:
            return 10;
        // Three or more digits round to the millisecond; append_sub_second fills the places beyond
        // the third with zeros.
        default:
            return 1;
    }
}

std::int64_t saturating_total_ms(std::int64_t days, std::int64_t ms) noexcept {
    std::int64_t product = 0;
    std::int64_t total = 0;
    // The builtins return true on overflow, and the sum is tried only when the product fitted. On
    // overflow the sign of days picks the end of the range to return.
    if (__builtin_mul_overflow(days, kMsPerDay, &product) ||
        __builtin_add_overflow(product, ms, &total)) {
        return days < 0 ? std::numeric_limits<std::int64_t>::min()
                        : std::numeric_limits<std::int64_t>::max();
    }
    return total;
}

// A month or weekday name written with `count` (3 or more) letters: three
// letters give the short name, five the initial (months only), others the
// full name.
void append_name(std::string& out, std::string_view name, unsigned count, bool has_initial_form) {
    if (count == 3) {
        out.append(name.substr(0, 3));
    } else if (count == 5 && has_initial_form) {
        // Five letters of a month give its initial, "M" for March. Weekdays pass false and fall
        // through to the full name.
        out.append(name.substr(0, 1));
    } else {
        out.append(name);
    }
}

// The year as two digits, 00 to 99.
void append_two_digit_year(std::string& out, std::int32_t year) {
    // The remainder takes the sign of the year, so a negative one is moved up by 100: -1 becomes
    // 99. 2005 gives 5, written "05".
    std::int32_t yy = year % 100;
    if (yy < 0) yy += 100;
    append_padded_integer(out, yy, 2);
}

// Expects millis from 0 to 999, so that each division yields one decimal digit. 47 gives the
// digits 0, 4, 7: a count of 2 writes ".04", cut and not rounded, and a count of 5 writes
// ".04700".
void append_sub_second(std::string& out, std::int64_t millis, unsigned count) {
    const char digits[kSubSecondDigits] = {
        static_cast<char>('0' + millis / 100),
        static_cast<char>('0' + millis / 10 % 10),
        static_cast<char>('0' + millis % 10),
    };
    out.push_back('.');
    out.append(digits, count < kSubSecondDigits ? count : kSubSecondDigits);
    if (count > kSubSecondDigits) out.append(count - kSubSecondDigits, '0');
}

}  // namespace

void append_padded_integer(std::string& out, std::int64_t value, unsigned count) {
    // Clock and calendar fields are small: write them without <charconv>.
    if (value >= 0 && value < 100 && count <= 2) {
        const char pair[2] = {static_cast<char>('0' + value / 10),
                              static_cast<char>('0' + value % 10)};
        // Both digits are prepared and the leading zero is skipped unless asked for: 7 gives "7"
        // with a count of 1 and "07" with a count of 2.
        const bool two = value >= 10 || count == 2;
        out.append(two ? pair : pair + 1, two ? 2 : 1);
        return;
    }
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;  // 24 characters hold any 64-bit integer
    std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
    // The sign is written before the padding and does not count towards the width: -5 with a count
    // of 3 gives "-005".
    if (!digits.empty() && digits.front() == '-') {
        out.push_back('-');
        digits.remove_prefix(1);
    }
    const unsigned width = count < kMaxPadDigits ? count : kMaxPadDigits;
    // The comparison also guards the unsigned subtraction, which would wrap for a number longer
    // than the width. Such a number is written in full.
    if (width > digits.size()) out.append(width - digits.size(), '0');
    out.append(digits);
}

std::string pad_integer(std::int64_t value, unsigned count) {
    std::string out;
    append_padded_integer(out, value, count);
    return out;
}

std::optional<SectionText> render_date_section(const FormatSection& section, double x,
                                               bool date1904) {
    // The limit is the midnight after the last day, so every time of day on that last day is still
    // accepted.
    const double limit = static_cast<double>(max_serial(date1904) + 1);
    // NaN fails both comparisons, so only the isfinite test stops it from reaching the integer
    // casts below.
    if (!std::isfinite(x) || x < 0 || x >= limit) return std::nullopt;

    const SectionNeeds needs = section_needs(section);
    const std::int64_t unit = time_unit_ms(needs.max_sub_second);

    const double whole_days = std::floor(x);
    auto days = static_cast<std::int64_t>(whole_days);
    // The day fraction is rounded as a count of units and then scaled back to milliseconds. With
    // whole seconds, 1.999999 gives 86399.9136, rounded to 86400, which is a full day.
    auto ms = static_cast<std::int64_t>(std::round(
                  (x - whole_days) * static_cast<double>(kMsPerDay) / static_cast<double>(unit))) *
              unit;
    // Rounding can reach exactly 24 hours. The carry must come before the total, the calendar and
    // the clock fields are derived, so that they agree: 1.999999 becomes day 2 at 00:00:00.
    if (ms >= kMsPerDay) {
        days += 1;
        ms -= kMsPerDay;
    }
    const std::int64_t total_ms = saturating_total_ms(days, ms);

    DateTimeParts date;
    if (needs.calendar) {
        // The carry may have moved days past the last serial, in which case the conversion gives
        // nothing. Sections without a Year, Month or Day part skip this step and never read date.
        const std::optional<DateTimeParts> parts =
            serial_to_datetime(date1904, static_cast<double>(days));
        if (!parts) return std::nullopt;
        date = *parts;
    }

    std::int64_t hour = ms / kMsPerHour;
    // Needs the 24-hour value of hour, so it must stay ahead of the 12-hour change below. For
    // 13:05:09, ms is 47,109,000: 785 whole minutes less 780 leave 5.
    const std::int64_t minute = ms / kMsPerMinute - 60 * hour;
    const std::int64_t second = ms / kMsPerSecond - 60 * (ms / kMsPerMinute);
    const std::int64_t millis = ms % kMsPerSecond;
    // Taken from ms because the 12-hour form of hour no longer tells morning from afternoon.
    const bool before_noon = ms < kNoonMs;
    if (needs.twelve_hour) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        hour %= 12;
        if (hour == 0) hour = 12;
    }

    SectionText out;
    std::string& text = out.text;
    for (const FormatToken& token : section.tokens) {
        switch (token.kind) {
            case TokenKind::Literal:
                text.append(token.text);
                break;
            case TokenKind::FillChar:
                record_fill(out, token.ch);
                break;
            case TokenKind::DatePart: {
                const unsigned count = token.count;
                switch (token.date_kind) {
                    case DatePartKind::Year:
                        // Three or more letters give at least four digits; one or two give the
                        // last two digits.
                        if (count >= 3) {
                            append_padded_integer(text, date.year, 4);
                        } else {
                            append_two_digit_year(text, date.year);
                        }
                        break;
                    case DatePartKind::Month:
                        if (count <= 2) {
                            append_padded_integer(text, date.month, count);
                        } else {
                            append_name(text, month_name(date.month), count, true);
                        }
                        break;
                    case DatePartKind::Day:
                        if (count <= 2) {
                            append_padded_integer(text, date.day, count);
                        } else {
                            append_name(text, weekday_name(date.weekday), count, false);
                        }
                        break;
                    case DatePartKind::Hour:
                        append_padded_integer(text, hour, count);
                        break;
                    case DatePartKind::Minute:
                        append_padded_integer(text, minute, count);
                        break;
                    case DatePartKind::Second:
                        append_padded_integer(text, second, count);
                        break;
                    case DatePartKind::SubSecond:
                        append_sub_second(text, millis, count);
                        break;
                    case DatePartKind::ElapsedHours:
                        // Elapsed parts use the total since serial 0, so they do not wrap at 24 or
                        // 60 and ignore the 12-hour clock: 1.5 shows 36 hours. The division drops
                        // any unfinished unit.
                        append_padded_integer(text, total_ms / kMsPerHour, count);
                        break;
                    case DatePartKind::ElapsedMinutes:
                        append_padded_integer(text, total_ms / kMsPerMinute, count);
                        break;
                    case DatePartKind::ElapsedSeconds:
                        append_padded_integer(text, total_ms / kMsPerSecond, count);
                        break;
                    case DatePartKind::AmPm:
                        text.append(before_noon ? "AM" : "PM");
                        break;
                    case DatePartKind::AP:
                        // The letters come from the token itself, unlike the fixed "AM" and "PM"
                        // above.
                        text.push_back(before_noon ? token.ap_a : token.ap_p);
                        break;
                }
                break;
            }
            default:
                // Section analysis leaves only literals, fills and date parts
                // here; anything else shows as its literal text.
                append_literal_text(text, token);
                break;
        }
    }
    return out;
}

}  // namespace calvix::numfmt
