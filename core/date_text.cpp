// core/date_text.cpp — reading times, dates and dates with times from text.
#include "core/date_text.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "core/date_serial.h"
#include "core/number_text_detail.h"

namespace calvix {

namespace {

constexpr std::string_view kFormatDuration = "[h]:mm:ss";
constexpr std::string_view kFormatTimeSecondsAmPm = "h:mm:ss AM/PM";
constexpr std::string_view kFormatTimeSeconds = "h:mm:ss";
constexpr std::string_view kFormatTimeAmPm = "h:mm AM/PM";
constexpr std::string_view kFormatTime = "h:mm";
constexpr std::string_view kFormatIsoDate = "yyyy-mm-dd";
constexpr std::string_view kFormatNumericDate = "m/d/yyyy";
constexpr std::string_view kFormatDayMonthYear = "d-mmm-yy";
constexpr std::string_view kFormatMonthYear = "mmm-yy";
constexpr std::string_view kFormatDayMonth = "d-mmm";
constexpr std::string_view kFormatDateTime = "m/d/yyyy h:mm";

// Longest time part that the date-with-time reading looks at.
constexpr std::size_t kMaxTimePartBytes = 36;

char ascii_lower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

// True when t ends with `lower` (lowercase letters), ignoring ASCII case.
bool ends_with_ascii_ci(std::string_view t, std::string_view lower) noexcept {
    if (t.size() < lower.size()) return false;
    t.remove_prefix(t.size() - lower.size());
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (ascii_lower(t[i]) != lower[i]) return false;
    }
    return true;
}

// Digits read as a whole number that stops growing past a bound far beyond
// any limit the readers test, so long runs of digits cannot overflow.
std::int64_t digits_value(std::string_view digits) noexcept {
    std::int64_t v = 0;
    for (char c : digits) {
        v = std::min<std::int64_t>(v * 10 + (c - '0'), 1'000'000'000);
    }
    return v;
}

// An integer inside a date: an optional sign and one or more ASCII digits.
std::optional<std::int64_t> parse_date_integer(std::string_view t) noexcept {
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    const std::string_view digits = (!t.empty() && t.front() == '-') ? t.substr(1) : t;
    if (!detail::all_ascii_digits(digits)) return std::nullopt;
    std::int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc{} || ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

// A year of at most two characters ("24", "99") is read in a window: below 30
// it is in the 2000s, otherwise in the 1900s.
std::int64_t widen_year(std::string_view part, std::int64_t year) noexcept {
    if (part.size() > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// The local calendar year of the clock's current day.
std::optional<std::int64_t> current_year(const Clock& clock) {
    const std::optional<double> ms = clock.now_millis();
    if (!ms || !std::isfinite(*ms)) return std::nullopt;
    const double days = std::floor(*ms / kMillisPerDay);
    if (std::fabs(days) > 1e7) return std::nullopt;  // far beyond any calendar the serials reach
    namespace chr = std::chrono;
    const chr::year_month_day ymd{chr::sys_days{chr::days{static_cast<std::int64_t>(days)}}};
    return static_cast<int>(ymd.year());
}

// The outcome of one arrangement of a date's parts: it did not match (try the
// next arrangement), or it matched and decided (a date, or no date at all).
struct Attempt {
    bool decided = false;
    std::optional<DateText> date;
};
constexpr Attempt kNoMatch{};

// The checks every candidate date passes, then its serial.
Attempt checked(bool date1904, std::optional<std::int64_t> year, std::int64_t month,
                std::int64_t day, std::string_view format) {
    Attempt decided{true, std::nullopt};
    if (!year || month < 1 || month > 12 || day < 1 || *year < 1900 || *year > 9999) return decided;
    int length = *days_in_month(static_cast<std::int32_t>(*year), static_cast<std::int32_t>(month));
    if (!date1904 && *year == 1900 && month == 2) length = 29;  // the 1900 system's 29 February
    if (day > length) return decided;
    const std::optional<double> serial = date_to_serial(date1904, *year, month, day);
    if (serial) decided.date = DateText{*serial, format};
    return decided;
}

bool is_date_separator(char c) noexcept {
    return c == '/' || c == '-' || c == '.';
}
bool is_word_separator(char c) noexcept {
    return c == ' ' || c == ',';
}

// Splits at every separator character, keeping empty parts; false when
// there are more than N parts.
template <std::size_t N, typename IsSeparator>
bool split_parts(std::string_view t, IsSeparator is_separator,
                 std::array<std::string_view, N>& parts, std::size_t& count) {
    count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = detail::find_char_if(t, is_separator, start);
        if (count == N) return false;
        parts[count++] = t.substr(start, at == std::string_view::npos ? at : at - start);
        if (at == std::string_view::npos) return true;
        start = at + 1;
    }
}

// Two parts: "1/15" and "15-Jan" in the current year, "1/2024", "Jan-2024".
Attempt read_two_parts(const std::array<std::string_view, 3>& p, bool date1904,
                       const Clock& clock) {
    const auto i0 = parse_date_integer(p[0]);
    const auto i1 = parse_date_integer(p[1]);
    if (i0 && i1 && *i0 >= 1 && *i0 <= 12) {
        if (*i1 >= 1 && *i1 <= 31)
            return checked(date1904, current_year(clock), *i0, *i1, kFormatDayMonth);
        if (p[1].size() == 4) return checked(date1904, *i1, *i0, 1, kFormatMonthYear);
    }
    if (const auto month = parse_month_name(p[1]); i0 && month) {
        return checked(date1904, current_year(clock), *month, *i0, kFormatDayMonth);
    }
    if (const auto month = parse_month_name(p[0]); month && i1) {
        return checked(date1904, widen_year(p[1], *i1), *month, 1, kFormatMonthYear);
    }
    return kNoMatch;
}

// Three parts: "2024-01-15", "1/15/2024", "15-Jan-2024".
Attempt read_three_parts(const std::array<std::string_view, 3>& p, bool date1904) {
    const auto i0 = parse_date_integer(p[0]);
    const auto i1 = parse_date_integer(p[1]);
    const auto i2 = parse_date_integer(p[2]);
    if (i0 && i1 && i2) {
        if (p[0].size() == 4) return checked(date1904, *i0, *i1, *i2, kFormatIsoDate);
        return checked(date1904, widen_year(p[2], *i2), *i0, *i1, kFormatNumericDate);
    }
    if (const auto month = parse_month_name(p[1]); i0 && month && i2) {
        return checked(date1904, widen_year(p[2], *i2), *month, *i0, kFormatDayMonthYear);
    }
    return kNoMatch;
}

// Pieces separated by blanks and commas: "January 15, 2024", "15 Jan 2024".
Attempt read_words(std::string_view t, bool date1904) {
    std::array<std::string_view, 3> w;
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < t.size()) {
        if (is_word_separator(t[i])) {
            ++i;
            continue;
        }
        const std::size_t end = std::min(detail::find_char_if(t, is_word_separator, i), t.size());
        if (count == 3) return kNoMatch;
        w[count++] = t.substr(i, end - i);
        i = end;
    }
    if (count != 3) return kNoMatch;
    const auto year = parse_date_integer(w[2]);
    if (!year) return kNoMatch;
    if (const auto month = parse_month_name(w[0])) {
        if (const auto day = parse_date_integer(w[1])) {
            return checked(date1904, widen_year(w[2], *year), *month, *day, kFormatDayMonthYear);
        }
    }
    if (const auto month = parse_month_name(w[1])) {
        if (const auto day = parse_date_integer(w[0])) {
            return checked(date1904, widen_year(w[2], *year), *month, *day, kFormatDayMonthYear);
        }
    }
    return kNoMatch;
}

}  // namespace

std::optional<TimeText> parse_time_text(std::string_view t) {
    t = detail::trim(t);

    enum class Suffix { None, Am, Pm };
    struct SuffixForm {
        std::string_view letters;
        Suffix suffix;
    };
    // Tried in this order: "am" before "a", so "12:30 am" loses both letters.
    static constexpr SuffixForm kSuffixes[] = {
        {"am", Suffix::Am}, {"a", Suffix::Am}, {"pm", Suffix::Pm}, {"p", Suffix::Pm}};
    Suffix suffix = Suffix::None;
    for (const SuffixForm& form : kSuffixes) {
        if (ends_with_ascii_ci(t, form.letters)) {
            suffix = form.suffix;
            t.remove_suffix(form.letters.size());
            break;
        }
    }
    if (suffix != Suffix::None) t = detail::trim(t);

    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
    if (!split_parts(
            t, [](char c) { return c == ':'; }, parts, count))
        return std::nullopt;
    if (count == 1 && suffix == Suffix::None) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        if (parts[i].empty() || parts[i].front() == '+') return std::nullopt;
    }

    if (!detail::all_ascii_digits(parts[0])) return std::nullopt;
    std::int64_t hours = digits_value(parts[0]);
    std::int64_t minutes = 0;
    if (count >= 2) {
        if (!detail::all_ascii_digits(parts[1])) return std::nullopt;
        minutes = digits_value(parts[1]);
    }
    double seconds = 0;
    if (count == 3) {
        const auto s = parse_seconds_text(parts[2]);
        if (!s) return std::nullopt;
        seconds = *s;
    }
    if (minutes >= 60 || seconds >= 60) return std::nullopt;

    if (suffix == Suffix::None) {
        if (hours >= 10'000) return std::nullopt;
    } else {
        if (hours > 12) return std::nullopt;
        if (hours == 12) hours = 0;
        if (suffix == Suffix::Pm) hours += 12;
    }

    TimeText time;
    time.fraction = (static_cast<double>(hours * 3'600 + minutes * 60) + seconds) / 86'400;
    time.seconds = count == 3;
    time.am_pm = suffix != Suffix::None;
    return time;
}

std::string_view time_text_format(const TimeText& time) noexcept {
    if (time.fraction >= 1) return kFormatDuration;
    if (time.seconds) return time.am_pm ? kFormatTimeSecondsAmPm : kFormatTimeSeconds;
    return time.am_pm ? kFormatTimeAmPm : kFormatTime;
}

std::optional<DateText> parse_date_text(std::string_view t, bool date1904, const Clock& clock) {
    t = detail::trim(t);
    while (!t.empty() && t.back() == ',') t.remove_suffix(1);

    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
    if (split_parts(t, is_date_separator, parts, count) && count >= 2) {
        for (std::size_t i = 0; i < count; ++i) parts[i] = detail::trim(parts[i]);
        const Attempt a =
            count == 2 ? read_two_parts(parts, date1904, clock) : read_three_parts(parts, date1904);
        if (a.decided) return a.date;
    }
    const Attempt a = read_words(t, date1904);
    return a.date;
}

std::optional<DateText> parse_date_time_text(std::string_view s, bool date1904,
                                             const Clock& clock) {
    s = detail::trim(s);
    for (std::size_t blank = detail::find_char(s, ' '); blank != std::string_view::npos;
         blank = detail::find_char(s, ' ', blank + 1)) {
        const std::string_view right = s.substr(blank + 1);
        if (right.empty() || right.size() > kMaxTimePartBytes ||
            !detail::is_ascii_digit(right.front()) ||
            detail::find_char(right, ':') == std::string_view::npos) {
            continue;
        }
        const auto date = parse_date_text(s.substr(0, blank), date1904, clock);
        if (!date) continue;
        const auto time = parse_time_text(right);
        if (!time) continue;
        return DateText{date->serial + time->fraction, kFormatDateTime};
    }
    return std::nullopt;
}

std::optional<int> parse_month_name(std::string_view t) noexcept {
    static constexpr std::string_view kMonths[12] = {
        "january", "february", "march",     "april",   "may",      "june",
        "july",    "august",   "september", "october", "november", "december"};
    if (t.size() < 3) return std::nullopt;
    for (int m = 0; m < 12; ++m) {
        const std::string_view name = kMonths[m];
        if (t.size() > name.size()) continue;
        bool match = true;
        for (std::size_t i = 0; i < t.size() && match; ++i) match = ascii_lower(t[i]) == name[i];
        if (match) return m + 1;
    }
    return std::nullopt;
}

std::optional<double> parse_seconds_text(std::string_view t) noexcept {
    const std::size_t dot = detail::find_char(t, '.');
    if (!detail::all_ascii_digits(t.substr(0, dot))) return std::nullopt;
    if (dot != std::string_view::npos && !detail::all_ascii_digits(t.substr(dot + 1)))
        return std::nullopt;
    return detail::read_float(t);
}

}  // namespace calvix
