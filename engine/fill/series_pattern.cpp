// engine/fill/series_pattern.cpp — detecting a fill series and stepping it.
#include "engine/fill/series_pattern.h"

#include <unicode/uchar.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/date_serial.h"
#include "core/general_format.h"
#include "core/unicode.h"
#include "functions/text/case_map.h"
#include "numfmt/format_cache.h"

namespace calvix::engine {

namespace {

using Pattern = SeriesPattern;

// The built-in name lists, English whatever the interface language; the short
// lists come first, so a lone "May" continues as "Jun".
const std::vector<std::vector<std::string>>& builtin_lists() {
    // Built on the first call and shared afterwards. Positions count from 0, and list order
    // decides ties: "May" alone is found in the short list, while "May" and "June" together match
    // only the long one.
    static const std::vector<std::vector<std::string>> lists = {
        {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
        {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        {"January", "February", "March", "April", "May", "June", "July", "August", "September",
         "October", "November", "December"},
        {"Q1", "Q2", "Q3", "Q4"},
    };
    return lists;
}

char ascii_lower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

// Folds A to Z only; other bytes must be identical. The size check counts bytes and keeps b[i] in
// range.
bool equal_ascii_fold(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

// Gives the first match, so a name repeated in a list is always taken at its earliest position.
std::optional<std::int64_t> list_position(const std::vector<std::string>& list,
                                          std::string_view text) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (equal_ascii_fold(list[i], text)) return static_cast<std::int64_t>(i);
    return std::nullopt;
}

// What letter_case saw anywhere in a text. The flags are independent: mixed case sets both
// has_lower and has_upper, and digits set none.
struct LetterCase {
    bool has_lower = false;
    bool has_upper = false;
    bool has_letter = false;
};

LetterCase letter_case(std::string_view text) {
    LetterCase out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = next_code_point(text, pos);
        const auto cp = static_cast<UChar32>(c);
        // Values above the Unicode range are skipped, not classified.
        if (c <= 0x10FFFF) {
            out.has_lower = out.has_lower || u_isULowercase(cp);
            out.has_upper = out.has_upper || u_isUUppercase(cp);
            out.has_letter = out.has_letter || is_alphabetic(c);
        }
    }
    return out;
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return out;
}

std::string ascii_lower_text(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

// One list must hold all the texts; the custom lists are tried before the built-in ones, so they
// win when a name is in both. `texts` must not be empty, which detect_series ensures.
std::optional<Pattern> name_list_pattern(std::span<const std::string_view> texts,
                                         std::span<const std::vector<std::string>> custom) {
    auto try_list = [&](const std::vector<std::string>& list) -> std::optional<Pattern> {
        std::vector<std::int64_t> positions;
        positions.reserve(texts.size());
        for (const std::string_view t : texts) {
            auto p = list_position(list, t);
            if (!p) return std::nullopt;
            positions.push_back(*p);
        }
        Pattern::NameList names;
        names.names = list;
        names.first = positions.front();
        names.last = positions.back();
        // Only the first two positions set the step, and a lone name steps by 1. "Sat", "Sun"
        // gives 0 - 6 = -6, which name_list_value reduces modulo 7 to 1, so "Mon" follows.
        names.step = positions.size() >= 2 ? positions[1] - positions[0] : 1;
        const LetterCase lc = letter_case(texts.front());
        // The first text decides the letter case of the results: "MON" continues as "TUE" and
        // "mon" as "tue". A single-byte text never forces upper case, as one capital does not tell
        // "all capitals" from "capitalized".
        names.upper = !lc.has_lower && lc.has_letter && texts.front().size() > 1;
        names.lower = !lc.has_upper;
        return Pattern{std::move(names)};
    };
    for (const auto& list : custom)
        if (auto p = try_list(list)) return p;
    for (const auto& list : builtin_lists())
        if (auto p = try_list(list)) return p;
    return std::nullopt;
}

Pattern text_pattern(std::span<const std::string_view> texts,
                     std::span<const std::vector<std::string>> custom) {
    // Names go first, so "Q4" is followed by "Q1" from the built-in list instead of being counted
    // on as a number.
    if (auto names = name_list_pattern(texts, custom)) return std::move(*names);
    std::vector<TrailingNumber> parts;
    parts.reserve(texts.size());
    for (const std::string_view t : texts) {
        auto split = split_trailing_number(t);
        if (!split) return {};
        // The text around the number must match exactly, including case; "1st" and "2nd" selected
        // together differ in suffix and form no series.
        if (!parts.empty() &&
            (split->prefix != parts.front().prefix || split->suffix != parts.front().suffix))
            return {};
        parts.push_back(*split);
    }
    Pattern::TextNumber out;
    // The split parts are views into the cell texts, so they are copied for the pattern to outlive
    // the cells.
    out.prefix = std::string(parts.front().prefix);
    out.suffix = std::string(parts.front().suffix);
    out.first = parts.front().number;
    out.last = parts.back().number;
    std::int64_t step = 1;
    // As with names, the first two numbers set the step and later ones are not checked against it;
    // the last one only serves as the base for filling forward.
    if (parts.size() >= 2 && __builtin_sub_overflow(parts[1].number, parts[0].number, &step))
        return {};
    out.step = step;
    out.width = parts.front().width;
    return Pattern{std::move(out)};
}

// Recognizes dates a whole number of months apart: Jan 15, 2023 and Mar 15, 2024 give 14. The day
// must be equal, so Jan 31 and Feb 28 do not qualify, and two dates within one month are left to
// the linear fit. `months` is set only on success and is negative when the second date is earlier.
bool same_day_other_month(double x1, double x2, bool date1904, std::int64_t& months) {
    auto d1 = serial_to_datetime(date1904, x1);
    auto d2 = serial_to_datetime(date1904, x2);
    if (!d1 || !d2 || d1->day != d2->day) return false;
    if (d1->year == d2->year && d1->month == d2->month) return false;
    months = (12 * std::int64_t{d2->year} + d2->month) - (12 * std::int64_t{d1->year} + d1->month);
    return true;
}

Pattern numeric_pattern(std::span<const double> x, model::DateSystem system,
                        std::string_view code) {
    // The letters of the format code decide how numbers step. A month letter counts as a date only
    // without an hour letter, since in "hh:mm" it means minutes.
    const bool d = code.find_first_of("dy") != std::string_view::npos;
    const bool m = !d && code.find('m') != std::string_view::npos;
    const bool h = code.find('h') != std::string_view::npos;
    const bool datelike = d || (m && !h);
    const std::size_t k = x.size();
    // A lone number has no step of its own: a date moves by one day, a time by one hour (1/24 of a
    // day), and any other number gives no series.
    if (k == 1) {
        if (datelike) return Pattern{Pattern::Linear{x[0], x[0], 1}};
        if (numfmt::compile_number_format_cached(code)->category() == numfmt::kCategoryTime)
            return Pattern{Pattern::Linear{x[0], x[0], 1.0 / 24.0}};
        return {};
    }
    std::int64_t months = 0;
    if (datelike && same_day_other_month(x[0], x[1], model::is_1904(system), months))
        return Pattern{Pattern::MonthStep{x[k - 1], x[0], months, system}};
    // The least-squares line through (i, x_i).
    const double mid = static_cast<double>(k - 1) / 2.0;
    double mean = 0;
    for (const double v : x) mean += v;
    mean /= static_cast<double>(k);
    double num = 0, den = 0;
    for (std::size_t i = 0; i < k; ++i) {
        const double di = static_cast<double>(i) - mid;
        num += (x[i] - mean) * di;
        den += di * di;
    }
    // The ends stored are those of the fitted line, not the cells. For 1, 2, 4 the mean is 7/3 and
    // the slope 1.5, so the line ends at 3.8333 and the next value is 5.3333. Evenly spaced
    // numbers lie on the line and simply continue.
    const double slope = den == 0 ? 0 : num / den;
    return Pattern{Pattern::Linear{mean + (static_cast<double>(k - 1) - mid) * slope,
                                   mean - mid * slope, slope}};
}

// base + d·n·step without overflow.
std::optional<std::int64_t> stepped(std::int64_t base, std::int64_t n, std::int64_t step,
                                    bool forward) {
    std::int64_t by = 0;
    if (__builtin_mul_overflow(n, step, &by)) return std::nullopt;
    // Negation is checked too, because the smallest 64-bit value has no positive counterpart.
    if (!forward && __builtin_mul_overflow(by, -1, &by)) return std::nullopt;
    std::int64_t v = 0;
    if (__builtin_add_overflow(base, by, &v)) return std::nullopt;
    return v;
}

// Tells whether a letter or digit follows directly, so that "st" is an ordinal ending in "1st
// place" but not in "1stop".
bool is_word_char_after(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return false;
    const char32_t c = decode_utf8_at(text, pos).cp;
    return is_alphanumeric(c);
}

std::optional<Value> text_number_value(const Pattern::TextNumber& p, std::int64_t n, bool forward) {
    // Filling forward counts on from the last source number, filling backward counts down from the
    // first.
    const std::int64_t base = forward ? p.last : p.first;
    auto v = stepped(base, n, p.step, forward);
    if (!v) return std::nullopt;
    const std::string trimmed = ascii_lower_text(trim_white_space_end(p.prefix));
    std::string suffix = p.suffix;
    // Quarters wrap within 1 to 4 if nothing follows the number: "Qtr 4" is followed by "Qtr 1",
    // and "Qtr 1" is preceded by "Qtr 4". With a base outside 1 to 4 the number counts on
    // normally.
    if (p.suffix.empty() && base >= 1 && base <= 4 &&
        (trimmed == "quarter" || trimmed == "qtr" || trimmed == "q")) {
        // The base is at least 1 here, so *v lies above the smallest value and the subtraction
        // cannot overflow. The remainder can be negative: for *v = 0 it is -1, which becomes 3 and
        // then quarter 4.
        const std::int64_t r = (*v - 1) % 4;
        *v = (r < 0 ? r + 4 : r) + 1;
    } else {
        if (*v == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
        // The sign is dropped, so filling backward from "Item 1" gives 0, 1, 2 and so on. The
        // check before it excludes the one value that cannot be negated.
        if (*v < 0) *v = -*v;
        if (suffix.size() >= 2) {
            const std::string two = ascii_lower_text(std::string_view(suffix).substr(0, 2));
            if ((two == "st" || two == "nd" || two == "rd" || two == "th") &&
                !is_word_char_after(suffix, 2)) {
                // The ending follows the new number: 21 gets "st" and 22 "nd", but 11, 12 and 13,
                // also as in 111, keep "th". Only the two ending letters are replaced, so "1st
                // place" becomes "2nd place".
                const std::int64_t r100 = *v % 100, r10 = *v % 10;
                std::string_view ending = "th";
                if (!(r100 == 11 || r100 == 12 || r100 == 13)) {
                    if (r10 == 1) ending = "st";
                    if (r10 == 2) ending = "nd";
                    if (r10 == 3) ending = "rd";
                }
                // Both letters must be capitals for a capital ending: "1ST" leads to "2ND", "1St"
                // to "2nd".
                const bool upper =
                    suffix[0] >= 'A' && suffix[0] <= 'Z' && suffix[1] >= 'A' && suffix[1] <= 'Z';
                suffix.replace(0, 2, upper ? ascii_upper(ending) : std::string(ending));
            }
        }
    }
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), *v).ptr;
    const auto count = static_cast<std::size_t>(end - digits.data());
    std::string out = p.prefix;
    // Leading zeros are restored up to the first source number's width: "007" leads to "008".
    // Longer numbers are never cut.
    if (p.width > count) out.append(p.width - count, '0');
    out.append(digits.data(), count);
    out += suffix;
    return Value::text_from_string(std::move(out));
}

std::optional<Value> name_list_value(const Pattern::NameList& p, std::int64_t n, bool forward) {
    if (p.names.empty()) return std::nullopt;
    const std::int64_t base = forward ? p.last : p.first;
    // Positions are taken modulo the list length at every step, so nothing
    // overflows however far the fill goes.
    const auto len = static_cast<std::int64_t>(p.names.size());
    auto mod = [len](std::int64_t a) {
        const std::int64_t r = a % len;
        return r < 0 ? r + len : r;
    };
    // Both factors are below the list length and multiplied in 128 bits. Reducing first gives the
    // same position as the full product would.
    const std::int64_t by =
        static_cast<std::int64_t>((static_cast<__int128>(mod(n)) * mod(p.step)) % len);
    std::int64_t pos = mod(base) + (forward ? by : -by);
    pos = mod(pos);
    const std::string& name = p.names[static_cast<std::size_t>(pos)];
    // With neither flag set the name is written as spelled in the list, so "mOn" continues as
    // "Tue".
    if (p.upper) return Value::text_from_string(functions::upper_text(name));
    if (p.lower) return Value::text_from_string(functions::lower_text(name));
    return Value::text_from_str(name);
}

}  // namespace

// Takes the last run of digits, wherever it stands: "Room 12b" gives "Room ", 12 and "b", and in
// "v2.10" only the 10 counts. The prefix and suffix are views into `text`, which must stay alive
// while they are used.
std::optional<TrailingNumber> split_trailing_number(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && !is_ascii_digit(static_cast<unsigned char>(text[end - 1]))) --end;
    if (end == 0) return std::nullopt;
    std::size_t start = end;
    while (start > 0 && is_ascii_digit(static_cast<unsigned char>(text[start - 1]))) --start;
    std::int64_t number = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, number);
    // A digit run too long for 64 bits makes the text unnumbered instead of yielding a wrong
    // number.
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    TrailingNumber out;
    out.prefix = text.substr(0, start);
    out.number = number;
    out.suffix = text.substr(end);
    // Only a leading zero sets a width: "007" gives 3, while "12" gives 1 and is never padded.
    out.width = text[start] == '0' ? static_cast<std::uint32_t>(end - start) : 1;
    return out;
}

// Chooses the kind of series; series_value later computes each cell from the returned pattern. The
// cells must be all numbers or all texts. A formula, an absent cell or a mixture gives the default
// pattern. The format code matters only for numbers, the custom lists only for texts.
SeriesPattern detect_series(std::span<const std::optional<model::Cell>> cells,
                            std::span<const std::vector<std::string>> custom_lists,
                            model::DateSystem date_system, std::string_view format_code) {
    if (cells.empty()) return {};
    bool all_numbers = true, all_texts = true;
    for (const auto& cell : cells) {
        if (cell && cell->has_formula()) return {};
        const Value empty;
        const Value& v = cell ? cell->value : empty;
        all_numbers = all_numbers && v.is_number();
        all_texts = all_texts && v.is_text();
    }
    if (all_numbers) {
        std::vector<double> x;
        x.reserve(cells.size());
        // Dereferencing is fine here and in the text branch: an absent cell counted as empty
        // above, which clears both flags.
        for (const auto& cell : cells) x.push_back(cell->value.as_number());
        return numeric_pattern(x, date_system, format_code);
    }
    if (all_texts) {
        std::vector<std::string_view> texts;
        texts.reserve(cells.size());
        for (const auto& cell : cells) texts.push_back(cell->value.as_text());
        return text_pattern(texts, custom_lists);
    }
    return {};
}

// Rounding to 15 significant digits removes binary noise, so 0.1 + 0.2 is stored as 0.3. Negative
// zero becomes plain zero, and infinity or NaN becomes a number error.
Value series_number(double v) {
    if (!std::isfinite(v)) return Value::error(ErrorKind::Num);
    if (v == 0) return Value::number(0);
    return Value::number(round_15_significant(v));
}

std::optional<double> add_months(double serial, std::int64_t months, bool date1904) {
    auto parts = serial_to_datetime(date1904, serial);
    if (!parts) return std::nullopt;
    std::int64_t total = 0;
    // Counts months from year 0 with January as 0. January 2023 is 24276; one month back is 24275,
    // which splits into year 2022 and month 11, December.
    if (__builtin_add_overflow(12 * std::int64_t{parts->year} + (parts->month - 1), months, &total))
        return std::nullopt;
    std::int64_t year = total / 12, month0 = total % 12;
    if (month0 < 0) {
        month0 += 12;
        --year;
    }
    // The upper limit is checked before the year is narrowed to 32 bits.
    if (year < 1900 || year > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    const auto month = static_cast<std::int32_t>(month0 + 1);
    auto dim = days_in_month(static_cast<std::int32_t>(year), month);
    if (!dim) return std::nullopt;
    // A day the target month lacks becomes its last day, so Jan 31 plus one month is Feb 28 or 29.
    const std::int64_t day = std::min<std::int64_t>(parts->day, *dim);
    auto out = date_to_serial(date1904, year, month, day);
    if (!out) return std::nullopt;
    // The fraction of the serial is the time of day and is carried over unchanged.
    return *out + (serial - std::floor(serial));
}

// A count of 0 returns the date as it is, even on a weekend. Negative counts go back in time. A
// date that cannot be represented along the way gives none.
std::optional<double> add_weekdays(double serial, std::int64_t count, bool date1904) {
    if (count == 0) return serial;
    if (count == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    const double time = serial - std::floor(serial);
    double day = std::floor(serial);
    const double s = count > 0 ? 1.0 : -1.0;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(count > 0 ? count : -count);
    auto weekend = [&](double d) -> std::optional<bool> {
        auto parts = serial_to_datetime(date1904, d);
        if (!parts) return std::nullopt;
        return parts->weekday == 0 || parts->weekday == 6;
    };
    // One weekday on, past any Saturday and Sunday.
    auto step_one = [&]() -> bool {
        day += s;
        for (;;) {
            auto w = weekend(day);
            if (!w) return false;
            if (!*w) return true;
            day += s;
        }
    };
    // The first step is taken alone because the start may be a weekend. After it the day is a
    // weekday, and five weekdays are then exactly seven days, so large counts need no long loop.
    // Friday plus 7: one step to Monday, a week for 5 of the remaining 6, and one step to Tuesday.
    if (!step_one()) return std::nullopt;
    const std::uint64_t rest = magnitude - 1;
    day += s * 7.0 * static_cast<double>(rest / 5);
    if (!serial_to_datetime(date1904, day)) return std::nullopt;
    for (std::uint64_t i = 0; i < rest % 5; ++i)
        if (!step_one()) return std::nullopt;
    return day + time;
}

// Each value is computed straight from the pattern's base and `n`, the distance from the source,
// so cells can be asked for in any order and rounding errors do not build up. Forward starts at
// the pattern's last value, backward at its first. None means there is no series or the result
// cannot be represented.
std::optional<Value> series_value(const SeriesPattern& pattern, std::int64_t n, bool forward) {
    return std::visit(
        [&](const auto& p) -> std::optional<Value> {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, Pattern::NoSeries>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Pattern::Linear>) {
                const double base = forward ? p.last : p.first;
                const double d = forward ? 1.0 : -1.0;
                return series_number(base + d * static_cast<double>(n) * p.step);
            } else if constexpr (std::is_same_v<T, Pattern::TextNumber>) {
                return text_number_value(p, n, forward);
            } else if constexpr (std::is_same_v<T, Pattern::NameList>) {
                return name_list_value(p, n, forward);
            } else {
                // Whole months or weekdays from the base; the step count and
                // the date must both stay representable.
                auto count = stepped(0, n, p.step, forward);
                if (!count) return std::nullopt;
                const double base = forward ? p.last : p.first;
                const bool d1904 = model::is_1904(p.date_system);
                std::optional<double> v;
                if constexpr (std::is_same_v<T, Pattern::MonthStep>)
                    v = add_months(base, *count, d1904);
                else
                    v = add_weekdays(base, *count, d1904);
                if (!v) return std::nullopt;
                // Stored without the 15-digit rounding that linear values get, so the time of day
                // stays as add_months or add_weekdays returned it.
                return Value::number(*v);
            }
        },
        pattern.kind);
}

}  // namespace calvix::engine
