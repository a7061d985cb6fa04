// formats/xlsx/iso_date.cpp — ISO 8601 date and time text to a serial.
#include "formats/xlsx/iso_date.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/date_serial.h"

namespace calvix::xlsx {

namespace {

// Turns ISO 8601 text into a day serial by splitting it at 'T' into a date half and a time half.
// The date half goes through whole-number fields to the calendar conversion, the time half through
// decimal fields to a fraction of a day, and the two are added. Both field parsers drop one
// leading '+' and must consume the whole field, so an unreadable piece makes the entire text fail.
std::optional<std::int64_t> parse_field(std::string_view s) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// A sign left after the optional '+' is refused, so "-5" and "+-5" both fail. The character filter
// keeps out words such as "inf" and "nan", which from_chars would accept.
std::optional<double> parse_time_field(std::string_view s) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+' || s[0] == '-') return std::nullopt;
    double v = 0;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) {
            return std::nullopt;
        }
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || std::isnan(v)) return std::nullopt;
    return v;
}

std::optional<double> date_part(std::string_view d, bool date1904) {
    const std::size_t h1 = d.find('-');
    if (h1 == std::string_view::npos) return std::nullopt;
    const std::size_t h2 = d.find('-', h1 + 1);
    if (h2 == std::string_view::npos) return std::nullopt;
    // A third hyphen ends the day field, and what follows it is not read.
    std::size_t h3 = d.find('-', h2 + 1);
    if (h3 == std::string_view::npos) h3 = d.size();
    const auto year = parse_field(d.substr(0, h1));
    const auto month = parse_field(d.substr(h1 + 1, h2 - h1 - 1));
    const auto day = parse_field(d.substr(h2 + 1, h3 - h2 - 1));
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31) {
        return std::nullopt;
    }
    return date_to_serial(date1904, *year, *month, *day);
}

std::optional<double> time_part(std::string_view t) {
    if (t.empty()) return std::nullopt;
    // An offset after '+' is dropped, not applied: "12:00:00+02:00" reads as 12:00:00.
    if (const std::size_t plus = t.find('+'); plus != std::string_view::npos) t = t.substr(0, plus);
    double parts[3] = {0, 0, 0};
    std::size_t start = 0;
    // Missing trailing fields stay 0: "12:30" gives 45000 / 86400, about 0.5208. A trailing colon
    // leaves an empty field, which fails.
    for (int i = 0; i < 3 && start <= t.size(); ++i) {
        std::size_t end = t.find(':', start);
        if (end == std::string_view::npos) end = t.size();
        const auto v = parse_time_field(t.substr(start, end - start));
        if (!v) return std::nullopt;
        parts[i] = *v;
        start = end + 1;
    }
    const auto [h, m, s] = parts;
    // Seconds run up to but not including 61, which admits a leap second; 23:59:60 yields exactly
    // 1.0.
    if (!(h >= 0 && h < 24) || !(m >= 0 && m < 60) || !(s >= 0 && s < 61)) return std::nullopt;
    return (h * 3600 + m * 60 + s) / 86400;
}

}  // namespace

std::optional<double> parse_iso_date_serial(std::string_view text, bool date1904) {
    while (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
    if (text.empty()) return 0.0;
    std::string_view date;
    std::optional<std::string_view> time;
    if (const std::size_t t = text.find('T'); t != std::string_view::npos) {
        date = text.substr(0, t);
        time = text.substr(t + 1);
    } else if (text.find(':') != std::string_view::npos) {
        time = text;
    } else {
        date = text;
    }
    double serial = 0;
    if (!date.empty()) {
        const auto d = date_part(date, date1904);
        if (!d) return std::nullopt;
        serial = *d;
    }
    // "T12:00" has an empty date and gives 0.5, while "2024-02-29T" has an empty time and fails.
    if (time) {
        const auto f = time_part(*time);
        if (!f) return std::nullopt;
        serial += *f;
    }
    return serial;
}

}  // namespace calvix::xlsx
