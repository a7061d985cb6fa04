// functions/text/thai_words.cpp — Thai number words and BAHTTEXT.
#include "functions/text/thai_words.h"

#include <array>
#include <charconv>
#include <cmath>

#include "functions/results.h"
#include "functions/rounding.h"

namespace calvix::functions {

namespace {

// Spells digit strings and money amounts in Thai. fn_bahttext rounds the amount, prints it with
// two decimals and hands the digits on each side of the point to thai_number_words. That function
// cuts them into groups of six, counted from the right, and group_words appends the words of each
// group to one output string in reading order.
constexpr std::array<std::string_view, 10> kDigits{"",   "หนึ่ง", "สอง", "สาม", "สี่",
                                                   "ห้า", "หก",  "เจ็ด", "แปด", "เก้า"};
// Indexed by the power of ten within a group, so a group may not exceed six digits.
constexpr std::array<std::string_view, 6> kPlaces{"", "สิบ", "ร้อย", "พัน", "หมื่น", "แสน"};
constexpr std::string_view kZero = "ศูนย์";
constexpr std::string_view kTwenty = "ยี่สิบ";
constexpr std::string_view kOneAfter = "เอ็ด";
constexpr std::string_view kMillion = "ล้าน";
constexpr std::string_view kMinus = "ลบ";
constexpr std::string_view kBaht = "บาท";
constexpr std::string_view kSatang = "สตางค์";
constexpr std::string_view kExact = "ถ้วน";

// Zeros add no word, so a group of zeros appends nothing.
void group_words(std::string_view group, bool first_group, std::string& out) {
    bool seen_non_zero = false;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const int d = group[i] - '0';
        const std::size_t place = group.size() - 1 - i;
        if (d == 0) continue;
        if (d == 1 && place == 1) {
            out += kPlaces[1];
        } else if (d == 1 && place == 0) {
            // A final 1 takes its special form once anything non-zero precedes it: "11" gives
            // สิบเอ็ด, "1000001" gives หนึ่งล้านเอ็ด, but "1" alone gives หนึ่ง.
            out += (!first_group || seen_non_zero) ? kOneAfter : kDigits[1];
        } else if (d == 2 && place == 1) {
            out += kTwenty;
        } else {
            out += kDigits[d];
            out += kPlaces[place];
        }
        seen_non_zero = true;
    }
}

bool all_zero(std::string_view digits) noexcept {
    return digits.find_first_not_of('0') == std::string_view::npos;
}

}  // namespace

std::string thai_number_words(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9' && (!digits.empty() || c != '0')) digits.push_back(c);
    }
    if (digits.empty()) return std::string(kZero);
    std::string out;
    std::size_t first = digits.size() % 6;
    // Twelve digits split as 6 + 6. Left at 0, the first group would be empty and `at` would never
    // advance.
    if (first == 0) first = 6;
    for (std::size_t at = 0; at < digits.size();) {
        const std::size_t len = at == 0 ? first : 6;
        group_words(std::string_view(digits).substr(at, len), at == 0, out);
        at += len;
        // Written even when the following group is all zeros, so the word repeats: 1 followed by
        // twelve zeros gives หนึ่งล้านล้าน.
        if (at < digits.size()) out += kMillion;
    }
    return out;
}

Value fn_bahttext(Args args, EvalContext&) {
    auto number = arg_number(args, 0);
    if (!number) return Value::error(number.error());
    const double x = round_decimal(*number, 2);
    if (!std::isfinite(x)) return Value::error(ErrorKind::Num);
    // The largest finite double has 309 integer digits, so with the point and two decimals 312
    // characters are enough.
    std::array<char, 400> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                   std::chars_format::fixed, 2);
    const std::string_view fixed(buf.data(), static_cast<std::size_t>(end - buf.data()));
    const std::size_t point = fixed.find('.');
    const std::string_view baht = fixed.substr(0, point);
    const std::string_view satang = fixed.substr(point + 1);
    const bool no_baht = all_zero(baht);
    const bool no_satang = all_zero(satang);

    std::string out;
    if (x < 0 && !(no_baht && no_satang)) out += kMinus;
    // Zero baht is left out only when satang follow: 0.50 gives ห้าสิบสตางค์, while 0 gives
    // ศูนย์บาทถ้วน.
    if (!(no_baht && !no_satang)) {
        out += thai_number_words(baht);
        out += kBaht;
    }
    if (!no_satang) {
        // Leading zeros are dropped there, so "05" is read as 5.
        out += thai_number_words(satang);
        out += kSatang;
    } else {
        out += kExact;
    }
    return finish_result(Value::text_from_string(std::move(out)));
}

}  // namespace calvix::functions
