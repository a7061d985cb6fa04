// functions/conditional/catalogue.cpp — the rows of the conditional and
// choice functions.
#include "functions/conditional/catalogue.h"

#include "functions/conditional/conditional.h"
#include "functions/limits.h"
#include "functions/section_row.h"

namespace calvix::functions {

namespace {

FunctionEntry with_form(FunctionEntry row, LazyForm form) {
    row.lazy_form = form;
    return row;
}

}  // namespace

std::vector<FunctionEntry> conditional_section() {
    constexpr ArgKind W = ArgKind::Whole;
    constexpr std::uint32_t kAny = kUnlimitedArgs;
    constexpr FunctionCategory L = FunctionCategory::Logical;
    using F = LazyForm;
    // clang-format off
    return {
        worker_safe(with_form(section_row("IF", "IF(logical_test, [value_if_true], [value_if_false])", "Returns one value if a condition is true and another if it's false.", 1, 3, W, L, fn_if), F::If)),
        with_form(section_row("IFS", "IFS(test1, value1, ...)", "Returns the value of the first true condition.", 2, kAny, W, L, fn_ifs), F::Ifs),
        with_form(section_row("IFERROR", "IFERROR(value, value_if_error)", "Returns a fallback when a value is an error.", 2, 2, W, L, fn_iferror), F::IfError),
        with_form(section_row("IFNA", "IFNA(value, value_if_na)", "Returns a fallback when a value is #N/A.", 2, 2, W, L, fn_ifna), F::IfNa),
        with_form(section_row("SWITCH", "SWITCH(expression, value1, result1, ..., [default])", "Matches a value against a list of cases.", 3, kAny, W, L, fn_switch), F::Switch),
        with_form(section_row("CHOOSE", "CHOOSE(index_num, value1, [value2], ...)", "Picks a value from a list by position.", 2, kAny, W, FunctionCategory::Lookup, fn_choose), F::Choose),
    };
    // clang-format on
}

}  // namespace calvix::functions
