// fuzz/numfmt_fuzz.cpp — libFuzzer target of the number-format engine: the
// input is a format code; it is compiled (directly and through the cache) and
// a spread of values (zero, signs, huge, tiny, non-finite, dates, text,
// booleans, errors, arrays) is rendered through it, through each of its
// sections on their own and through the TEXT core, in both date systems.
//
// Rendering must stay bounded whatever the code asks for: every text is
// checked against a size bound that grows only with the code's length.
// Long texts (the code repeated to the length of a full cell, and texts of
// multi-byte characters) go through the TEXT core and the text sections'
// capped renderer, whose results must stay within the cap.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/unicode.h"
#include "core/value.h"
#include "numfmt/format_cache.h"
#include "numfmt/number_format.h"
#include "numfmt/number_section.h"
#include "numfmt/render_date.h"
#include "numfmt/render_number.h"
#include "numfmt/rendered_text.h"
#include "numfmt/text_function.h"

namespace {

using namespace calvix;
using namespace calvix::numfmt;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr double kNumbers[] = {
    0.0,
    -0.0,
    1,
    -1,
    0.5,
    -0.5,
    0.4,
    2.675,
    1.005,
    1234.5678,
    -1234.5678,
    1.0 / 3,
    0.999999,
    1e15,
    1000000000000005.0,
    123456789012345678.0,
    1e300,
    -1e300,
    kMax,
    -kMax,
    1e-300,
    5e-324,
    -5e-324,
    45306.75,
    45306.999994,
    2958465.999999,
    2958466,
    2957003.5,
    3.14159265,
    86399.6 / 86400,
    std::numeric_limits<double>::quiet_NaN(),
    kInf,
    -kInf,
};

// A text longer than this cannot come from a code of `code_bytes` bytes: it
// allows for every digit of the largest double, its grouping commas, the
// widest placeholder and date outputs and the code's own literal text, each
// repeated once per character of the code.
std::size_t text_bound(std::size_t code_bytes) {
    return 2048 + 400 * (code_bytes + 1);
}

void check(std::string_view text, std::size_t code_bytes) {
    if (text.size() > text_bound(code_bytes)) std::abort();
}

// A rendering (RenderedText or SectionText): bounded text, and a fill
// position inside it.
template <class Rendering>
void check(const Rendering& r, std::size_t code_bytes) {
    check(std::string_view(r.text), code_bytes);
    if (r.fill_char != -1 && r.fill_pos > r.text.size()) std::abort();
}

// Texts as long as a cell holds, and longer: the code itself repeated (so
// the fuzzer steers their content), one character short of the cap in
// two-byte characters, and one past it.
std::vector<Value> long_texts(std::string_view code) {
    std::string repeated;
    if (!code.empty())
        while (repeated.size() < kMaxFormattedChars + 7) repeated.append(code);
    std::string two_byte;
    for (std::size_t i = 0; i < kMaxFormattedChars - 1; ++i) two_byte += "\xC3\xA9";
    return {Value::text_from_string(std::move(repeated)),
            Value::text_from_string(std::move(two_byte)),
            Value::text_from_string(std::string(kMaxFormattedChars + 1, 'a'))};
}

void check_capped(std::string_view text, std::size_t cap) {
    if (count_lead_bytes_up_to(text, cap) > cap) std::abort();
}

void render_long_texts(const NumberFormat& format, std::string_view code) {
    for (const Value& text : long_texts(code)) {
        for (bool date1904 : {false, true}) {
            if (const auto shown = format_with_code(text, code, date1904))
                check_capped(*shown, kMaxFormattedChars);
        }
        for (const FormatSection& section : format.sections) {
            for (std::size_t cap : {std::size_t{0}, std::size_t{100}, kMaxFormattedChars}) {
                if (const auto shown = render_text_section_within(section, text.as_text(), cap))
                    check_capped(shown->text, cap);
            }
        }
    }
}

void render_sections(const NumberFormat& format, std::size_t code_bytes) {
    for (const FormatSection& section : format.sections) {
        check(render_text_section(section, "text"), code_bytes);
        for (double x : kNumbers) {
            const double magnitude = std::fabs(x);
            switch (section.kind) {
                case SectionKind::Number: {
                    if (!std::isfinite(magnitude)) break;
                    check(render_number_section(section, magnitude), code_bytes);
                    break;
                }
                case SectionKind::DateTime:
                    for (bool date1904 : {false, true}) {
                        if (const auto shown = render_date_section(section, magnitude, date1904)) {
                            check(*shown, code_bytes);
                        }
                    }
                    break;
                case SectionKind::General:
                    if (!std::isfinite(magnitude)) break;
                    for (std::size_t budget : {0, 1, 5, 10, 11, 40}) {
                        check(render_general_section(section, magnitude, budget), code_bytes);
                    }
                    break;
                case SectionKind::Text:
                    break;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view code(reinterpret_cast<const char*>(data), size);
    const NumberFormatPtr format = compile_number_format(code);
    const NumberFormatPtr cached = compile_number_format_cached(code);
    if (!format || !cached || format->code != code || cached->code != code) std::abort();
    if (format->sections.size() > 4 || format->number_section_count > format->sections.size())
        std::abort();
    (void)format->category();

    std::vector<Value> values;
    for (double x : kNumbers) values.push_back(Value::number(x));
    values.push_back(Value::text_from_str("abc"));
    values.push_back(Value::text_from_str(" 1,234.5 "));
    values.push_back(Value::text_from_str("1/15/2024"));
    values.push_back(Value::text_from_str(code));
    values.push_back(Value::boolean(true));
    values.push_back(Value::error(ErrorKind::Div0));
    values.push_back(Value::empty());
    values.push_back(
        Value::from_array(Array::row_of({Value::number(-2.5), Value::text_from_str("x")})));
    values.push_back(Value::from_array(Array{}));

    for (bool date1904 : {false, true}) {
        for (const Value& value : values) {
            check(format->render(value, date1904), size);
            if (const auto text = format_with_code(value, code, date1904))
                check(std::string_view(*text), size);
        }
    }
    // The cached format is the same format.
    for (double x : kNumbers) {
        if (!std::isfinite(x)) continue;
        const RenderedNumber direct = format->render_number(x, false);
        const RenderedNumber through_cache = cached->render_number(x, false);
        if (direct.rendered != through_cache.rendered ||
            direct.date_overflow != through_cache.date_overflow) {
            std::abort();
        }
    }
    render_sections(*format, size);
    render_long_texts(*format, code);
    return 0;
}
