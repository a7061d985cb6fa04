// functions/conditional/catalogue.cpp — the rows of the conditional and
// choice functions.
#include "functions/conditional/catalogue.h"

#include "functions/conditional/conditional.h"
#include "functions/limits.h"

namespace calvix::functions {

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> conditional_section() {
    // A row's {W} is a list of one kind, and kind_at repeats the last kind for later positions, so
    // the fifth argument of an IFS is Whole too. An array therefore reaches the implementation
    // intact, where apply_selector does the lifting. With Scalar here the calling routine would
    // run the implementation once per element, and the lift rules would no longer decide.
    constexpr ArgKind W = ArgKind::Whole;
    // Bounds count arguments but cannot ask for pairs: IFS with three arguments is within 2 and
    // kAny, so fn_ifs tests the parity itself.
    constexpr std::uint32_t kAny = kUnlimitedArgs;
    // CHOOSE is the exception and names Lookup. IF is also the one row that sets worker_safe; the
    // other five keep the default false, which leaves formulas calling them to the pass's own
    // thread.
    constexpr FunctionCategory L = FunctionCategory::Logical;
    using F = LazyForm;
    // clang-format off
    return {
        {.name = "IF", .arg_kinds = {W}, .signature = "IF(logical_test, [value_if_true], [value_if_false])", .description = "Returns one value if a condition is true and another if it's false.", .min_args = 1, .max_args = 3, .implementation = fn_if, .category = L, .lazy_form = F::If, .worker_safe = true},
        {.name = "IFS", .arg_kinds = {W}, .signature = "IFS(test1, value1, ...)", .description = "Returns the value of the first true condition.", .min_args = 2, .max_args = kAny, .implementation = fn_ifs, .category = L, .lazy_form = F::Ifs},
        {.name = "IFERROR", .arg_kinds = {W}, .signature = "IFERROR(value, value_if_error)", .description = "Returns a fallback when a value is an error.", .min_args = 2, .max_args = 2, .implementation = fn_iferror, .category = L, .lazy_form = F::IfError},
        {.name = "IFNA", .arg_kinds = {W}, .signature = "IFNA(value, value_if_na)", .description = "Returns a fallback when a value is #N/A.", .min_args = 2, .max_args = 2, .implementation = fn_ifna, .category = L, .lazy_form = F::IfNa},
        {.name = "SWITCH", .arg_kinds = {W}, .signature = "SWITCH(expression, value1, result1, ..., [default])", .description = "Matches a value against a list of cases.", .min_args = 3, .max_args = kAny, .implementation = fn_switch, .category = L, .lazy_form = F::Switch},
        {.name = "CHOOSE", .arg_kinds = {W}, .signature = "CHOOSE(index_num, value1, [value2], ...)", .description = "Picks a value from a list by position.", .min_args = 2, .max_args = kAny, .implementation = fn_choose, .category = FunctionCategory::Lookup, .lazy_form = F::Choose},
    };
    // clang-format on
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
