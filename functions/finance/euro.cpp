// functions/finance/euro.cpp — EUROCONVERT and the table of fixed euro rates.
#include <array>
#include <cmath>
#include <string>

#include "core/unicode.h"
#include "functions/finance/finance_functions.h"
#include "functions/results.h"
#include "functions/rounding.h"

namespace calvix::functions {

namespace {

// Codes are stored in upper case, as same_code requires. Rates are units per euro, so converting
// to euros divides and converting from euros multiplies.
struct EuroCurrency {
    std::string_view code;
    double per_euro;  // units of the currency per euro
    int decimals;     // of a converted result
};

// In search order.
constexpr std::array<EuroCurrency, 14> kEuroCurrencies{{
    {"BEF", 40.3399, 0},
    {"LUF", 40.3399, 0},
    {"DEM", 1.95583, 2},
    {"ESP", 166.386, 0},
    {"FRF", 6.55957, 2},
    {"IEP", 0.787564, 2},
    {"ITL", 1936.27, 0},
    {"NLG", 2.20371, 2},
    {"ATS", 13.7603, 2},
    {"PTE", 200.482, 0},
    {"FIM", 5.94573, 2},
    {"GRD", 340.75, 0},
    {"SIT", 239.64, 2},
    {"EUR", 1.0, 2},
}};

constexpr int kMinTriangulationDigits = 3;
// Larger requests are lowered to this value, not refused; 17 significant digits are enough to
// identify a double.
constexpr std::int64_t kMaxTriangulationDigits = 17;

// Folds ASCII letters of text alone, so code must already be upper case. The length test also
// keeps code[i] within range.
bool same_code(std::string_view text, std::string_view code) noexcept {
    if (text.size() != code.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != code[i]) return false;
    }
    return true;
}

// Returns a pointer into the constant table, which stays valid after the call and lets the caller
// compare currencies by address. A missing or unknown code is #VALUE!, while a failed text
// conversion keeps its own error. Surrounding white space is ignored.
[[nodiscard]] calvix::Expected<const EuroCurrency*, ErrorKind> euro_currency_arg(Args args,
                                                                                 std::size_t pos) {
    if (pos >= args.size()) return std::unexpected(ErrorKind::Value);
    calvix::Expected<std::string, ErrorKind> text = args[pos].value.to_scalar().to_text();
    if (!text) return std::unexpected(text.error());
    const std::string_view code = trim_white_space(*text);
    for (const EuroCurrency& currency : kEuroCurrencies) {
        if (same_code(code, currency.code)) return &currency;
    }
    return std::unexpected(ErrorKind::Value);
}

// Arguments are checked in signature order and all of them before any conversion, so a bad fourth
// or fifth argument is an error even when both currencies are the same.
FnResult euroconvert(Args args) {
    if (args.empty()) return ErrorKind::Value;
    calvix::Expected<double, ErrorKind> number = args[0].value.to_scalar().to_number_1900();
    if (!number) return number.error();
    calvix::Expected<const EuroCurrency*, ErrorKind> source = euro_currency_arg(args, 1);
    if (!source) return source.error();
    calvix::Expected<const EuroCurrency*, ErrorKind> target = euro_currency_arg(args, 2);
    if (!target) return target.error();
    bool full_precision = false;
    if (args.size() > 3) {
        calvix::Expected<bool, ErrorKind> full = args[3].value.to_scalar().to_bool();
        if (!full) return full.error();
        full_precision = *full;
    }
    std::optional<std::int64_t> digits;
    if (!arg_omitted(args, 4)) {
        calvix::Expected<double, ErrorKind> p = args[4].value.to_scalar().to_number_1900();
        if (!p) return p.error();
        const double whole = std::trunc(*p);
        // Written as a negated comparison so that NaN is refused too. Truncation comes first: 2.9
        // becomes 2 and fails, 3.7 becomes 3, and 20 is later lowered to 17.
        if (!(whole >= kMinTriangulationDigits)) return ErrorKind::Value;
        digits = whole > static_cast<double>(kMaxTriangulationDigits)
                     ? kMaxTriangulationDigits
                     : static_cast<std::int64_t>(whole);
    }
    // The same table entry returns the number unrounded. BEF and LUF share a rate but are separate
    // entries, so 10.4 BEF to LUF still goes through rounding and gives 10.
    if (*source == *target) return *number;
    double euros = *number / (*source)->per_euro;
    // Rounds the intermediate euro amount, which does not exist as a separate step when the source
    // is already EUR. One FRF is 0.152449 euros; with 3 digits that becomes 0.152, and the DEM
    // result before final rounding is 0.29729 instead of 0.29816.
    if (digits && (*source)->code != "EUR") euros = round_significant(euros, *digits);
    double value = (*target)->per_euro * euros;
    if (!full_precision) value = round_decimal(value, (*target)->decimals);
    return value;
}

}  // namespace

Value fn_euroconvert(Args args, EvalContext&) {
    return finish_result(euroconvert(args));
}

}  // namespace calvix::functions
