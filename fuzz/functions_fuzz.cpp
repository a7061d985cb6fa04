// fuzz/functions_fuzz.cpp — every worksheet function of the catalogue called
// through call_function with arguments drawn from the awkward corners of the
// value model, checking that each call returns a sound value.
//
// The input picks a function by its position in the catalogue (so families
// that join the catalogue later are covered without change), an argument
// count, and each argument: special numbers (±0, NaN, ±inf, denormals,
// ±1e308, huge whole numbers), texts (empty, long, invalid UTF-8, wildcard,
// criteria, complex and unit texts), logicals, every error kind, blanks,
// arrays (1 x 1, ragged, nested, empty, large) and raw numbers and texts
// taken from the input, each written or read from cells.
//
// Failures: a crash or sanitizer report, an exception escaping a function,
// a call that does not finish within libFuzzer's timeout, a single
// allocation above the limit set below (a result may hold at most ten
// million cells), and an array result whose shape breaks the array rules.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "core/value_convert.h"
#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/eval_context.h"
#include "functions/limits.h"

namespace {

using calvix::Array;
using calvix::ErrorKind;
using calvix::Value;
using calvix::ValueKind;
using calvix::functions::FunctionArg;
using calvix::functions::FunctionEntry;

// No single allocation may exceed this: the largest legal result (ten
// million cells of 16 bytes) with room for one more buffer of doubles.
constexpr const char* kMallocLimitFlag = "-malloc_limit_mb=300";

// Arrays the input spells out element by element stay small; the large
// array is filled from a pattern.
constexpr std::size_t kMaxSpelledSide = 8;
constexpr std::size_t kLargeRows = 100;
constexpr std::size_t kLargeCols = 100;
constexpr std::size_t kMaxRaggedSide = 64;
constexpr std::size_t kMaxArgs = 8;
// With a large array among the arguments every call is repeated per
// element, so numbers are kept to magnitudes whose per-call work is small
// (Bessel orders and arguments, quadrature lengths, repetition counts,
// sizes) and long texts are shortened; the extremes are fuzzed in calls
// without the large array.
constexpr double kCheapMagnitude = 100;
constexpr double kCheapTiny = 1e-3;
constexpr std::size_t kCheapTextLength = 1000;

[[noreturn]] void fail(const FunctionEntry& fn, const char* what) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(fn.name.size()), fn.name.data(), what);
    std::abort();
}

// Reads the fuzzer's bytes front to back; past the end every read is 0.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() | (byte() << 8)); }
    double raw_double() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(byte()) << (8 * i);
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
    std::size_t pos() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }
    std::string_view bytes(std::size_t n) {
        n = std::min(n, size_ - std::min(pos_, size_));
        std::string_view out(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return out;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

const double kNumbers[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    2.0,
    0.5,
    -2.5,
    3.0,
    10.0,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::denorm_min(),
    -4.9e-320,
    std::numeric_limits<double>::min(),
    1e308,
    -1e308,
    std::numeric_limits<double>::max(),
    9007199254740992.0,  // 2^53
    9007199254740994.0,
    9.2233720368547758e18,  // 2^63
    -9.2233720368547758e18,
    1.8446744073709552e19,  // 2^64
    1e15,
    4294967296.0,
    2147483648.0,
    1048576.0,
    16384.0,
    10000001.0,
    32767.0,
    100000.0,
    0.1,
    1e-300,
    45000.5,  // a date with a time
    -1e-15,
    255.0,
    64.0,
    53.0,
};

const std::string_view kTexts[] = {
    "",
    " ",
    "a",
    "TRUE",
    "false",
    "42",
    " 42 ",
    "1e308",
    "1e309",
    "-0",
    "1/1/2024",
    "2024-02-30",
    "12:30",
    "50%",
    "$1,234.50",
    "(3)",
    "1 1/2",
    "*",
    "?",
    "~*",
    "a*b?c~",
    "~",
    ">=5",
    "<>",
    "<>a*",
    "=",
    "=abc",
    ">1e308",
    "<=TRUE",
    "#N/A",
    "=#DIV/0!",
    "3+4i",
    "-2.5j",
    "i",
    "1e+5i",
    "--1i",
    "km",
    "kibyte",
    "m^2",
    "degC",
    "FFFFFFFFFF",
    "1111111111",
    "MCMXCIV",
    "\xC3\xA9\xC3\x9F\xE2\x82\xAC",  // é ß €
    "\xF0\x9F\x98\x80",              // an emoji
    "\xC4\xB0",                      // capital I with dot
    "\xE2\x80\x83x\xE3\x80\x80",     // wide spaces
    "\xFF\xFE\x80",                  // invalid UTF-8
    "\xC3",                          // truncated sequence
    "\xED\xA0\x80",                  // an encoded surrogate
    "a\0b",
    "\r\n\t",
    "https://example.com/a b?c=d&e",
    "<a><b>1</b></a>",
    "//b",
    "(?<x>a)|[",
    "Y",
    "MD",
    "General",
    "0.00E+00;[Red]-0",
    "[h]:mm:ss",
    "\"",
    "'",
    "A1",
    "R1C1",
    "Sheet1!A1:B2",
};

constexpr ErrorKind kErrors[] = {ErrorKind::Null, ErrorKind::Div0,        ErrorKind::Value,
                                 ErrorKind::Ref,  ErrorKind::Name,        ErrorKind::Num,
                                 ErrorKind::NA,   ErrorKind::GettingData, ErrorKind::Spill,
                                 ErrorKind::Calc, ErrorKind::Circ};

template <typename T, std::size_t N>
const T& pick(const T (&table)[N], std::uint8_t b) {
    return table[b % N];
}

// A text around the cell's text cap, in one- or multi-byte characters; at
// most `cap` characters when cap is not 0.
std::string long_text(std::uint8_t b, std::size_t cap) {
    const std::size_t lengths[] = {32767, 32768, 40000, 1000};
    const std::size_t n = cap != 0 ? std::min(cap, lengths[b % 4]) : lengths[b % 4];
    if (b & 4) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += "\xC3\xA9";
        return s;
    }
    return std::string(n, static_cast<char>('a' + (b >> 3) % 26));
}

class Builder {
  public:
    explicit Builder(Input& in) : in_(in) {}

    bool cheap = false;  // numbers are clamped to kCheapMagnitude

    double number(double x) const {
        if (!cheap || !std::isfinite(x) || x == 0) return x;
        if (std::fabs(x) > kCheapMagnitude) return std::copysign(kCheapMagnitude, x);
        if (std::fabs(x) < kCheapTiny) return std::copysign(kCheapTiny, x);
        return x;
    }

    // A text value; in cheap mode a text that reads as a number beyond the
    // moderate range (a date such as "1/1/2024" is 45292) stands aside for
    // a small one.
    Value text(std::string_view s) const {
        if (cheap) {
            const std::optional<double> x = calvix::text_to_number_1900(s);
            if (x && std::isfinite(*x) && std::fabs(*x) > kCheapMagnitude)
                return Value::text_from_str("42");
        }
        return Value::text_from_str(s);
    }

    // One value; `depth` limits nesting of arrays inside arrays.
    Value value(int depth) {
        const std::uint8_t kind = in_.byte();
        const std::uint8_t b = in_.byte();
        switch (kind % 13) {
            case 0:
            case 1:
                return Value::number(number(pick(kNumbers, b)));
            case 2:
            case 3:
                return text(pick(kTexts, b));
            case 4:
                return Value::boolean(b & 1);
            case 5:
                return Value::error(pick(kErrors, b));
            case 6:
                return Value();
            case 7:
                return Value::number(number(in_.raw_double()));
            case 8:
                return text(in_.bytes(b % 48));
            case 9:
                return Value::number(number(static_cast<double>(static_cast<std::int8_t>(b))));
            case 10:
                return depth > 0 ? spelled_array(b, depth - 1) : Value::number(1);
            case 11:
                return odd_array(b, depth);
            default:
                return Value::text_from_string(long_text(b, cheap ? kCheapTextLength : 0));
        }
    }

    // A rows x cols array whose elements the input spells out.
    Value spelled_array(std::uint8_t shape, int depth) {
        const std::size_t rows = 1 + shape % kMaxSpelledSide;
        const std::size_t cols = 1 + (shape / kMaxSpelledSide) % kMaxSpelledSide;
        std::vector<Value> values;
        values.reserve(rows * cols);
        for (std::size_t i = 0; i < rows * cols; ++i) values.push_back(value(depth));
        return Value::from_array(*Array::from_vec(rows, cols, std::move(values)));
    }

    // Arrays that break the usual shape: empty, ragged (fewer or more values
    // than rows x cols), single.
    Value odd_array(std::uint8_t b, int depth) {
        Array a;
        switch (b % 4) {
            case 0:
                break;  // no rows, no columns, no values
            case 1:
                a.rows = 1 + in_.byte() % kMaxRaggedSide;
                a.cols = 1 + in_.byte() % kMaxRaggedSide;
                for (std::size_t i = 0, n = in_.byte() % 8; i < n; ++i) a.data.push_back(value(0));
                break;
            case 2:
                a.rows = 1;
                a.cols = 1;
                a.data.push_back(depth > 0 ? value(depth - 1) : Value());
                break;
            default:
                a.rows = in_.byte() % 3;
                a.cols = in_.byte() % 3;
                for (std::size_t i = 0, n = 1 + in_.byte() % 12; i < n; ++i)
                    a.data.push_back(value(0));
                break;
        }
        return Value::from_array(std::move(a));
    }

    // The large array: a pattern of ordinary cells (numbers, texts,
    // logicals, blanks, an error now and then) seeded by the input.
    Value large_array() {
        const std::uint8_t seed = in_.byte();
        std::vector<Value> values;
        values.reserve(kLargeRows * kLargeCols);
        for (std::size_t i = 0; i < kLargeRows * kLargeCols; ++i) {
            const std::size_t k = (i * 7 + seed) % 23;
            if (k < 12)
                values.push_back(Value::number(static_cast<double>(k) - 3.5 * (k % 3)));
            else if (k < 16)
                values.push_back(text(kTexts[(k + seed) % std::size(kTexts)]));
            else if (k < 19)
                values.push_back(Value());
            else if (k < 22)
                values.push_back(Value::boolean(k % 2));
            else
                values.push_back(Value::error(kErrors[seed % std::size(kErrors)]));
        }
        return Value::from_array(*Array::from_vec(kLargeRows, kLargeCols, std::move(values)));
    }

  private:
    Input& in_;
};

// Array results keep the array rules; nothing else is asked of a value.
void check_result(const FunctionEntry& fn, const Value& v) {
    if (!v.is_array()) return;
    const Array& a = v.as_array();
    std::size_t cells = 0;
    if (__builtin_mul_overflow(a.rows, a.cols, &cells)) fail(fn, "array result shape overflows");
    if (cells > calvix::functions::kMaxResultCells) fail(fn, "array result above the cell limit");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Flags are read after this runs; the limit comes last, so it holds.
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.push_back(const_cast<char*>(kMallocLimitFlag));
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size() - 1);
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entries = calvix::functions::function_catalogue_init().entries();
    if (entries.empty()) return 0;
    Input in(data, size);
    const FunctionEntry& fn = entries[in.word() % entries.size()];

    // The count: usually within the entry's arity, sometimes anything up to
    // kMaxArgs, or one past the call limit.
    const std::uint8_t count_byte = in.byte();
    std::size_t count = 0;
    if (count_byte == 0xFF) {
        count = calvix::functions::kMaxCallArgs + 1;
    } else if (count_byte & 0x80) {
        count = count_byte % (kMaxArgs + 1);
    } else {
        const std::size_t lo = fn.min_args;
        const std::size_t hi = std::min<std::size_t>(fn.max_args, lo + 4);
        count = lo + (hi > lo ? count_byte % (hi - lo + 1) : 0);
    }

    Builder builder(in);
    const std::uint8_t large_at = in.byte();
    const bool with_large = (large_at & 0x80) != 0 && count > 0 && count <= kMaxArgs;
    builder.cheap = with_large;
    std::vector<FunctionArg> args;
    args.reserve(count);
    const std::size_t args_at = in.pos();
    const auto draw_args = [&] {
        args.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t flags = in.byte();
            if (with_large && i == large_at % count) {
                args.push_back(FunctionArg{builder.large_array(), (flags & 1) != 0});
            } else if (count > kMaxArgs) {
                args.push_back(FunctionArg{Value::number(1), false});
            } else {
                args.push_back(FunctionArg{builder.value(2), (flags & 1) != 0});
            }
        }
    };
    draw_args();
    // A ragged array stands for up to kMaxRaggedSide squared elements, and a
    // call is repeated for each as for the large array's: such a call's
    // arguments are drawn again, from the same bytes, in cheap mode.
    const auto lifted_often = [](const FunctionArg& a) {
        return a.value.is_array() && a.value.as_array().rows * a.value.as_array().cols >
                                         kMaxSpelledSide * kMaxSpelledSide;
    };
    if (!builder.cheap && std::any_of(args.begin(), args.end(), lifted_often)) {
        builder.cheap = true;
        in.seek(args_at);
        draw_args();
    }

    calvix::functions::PlainEvalContext context;
    try {
        const Value result = calvix::functions::call_function(fn, args, context);
        check_result(fn, result);
        // Reading the result back as the evaluator and the cell writer do.
        (void)result.display_text();
        (void)result.heap_bytes();
    } catch (...) {
        fail(fn, "an exception escaped the call");
    }
    return 0;
}
