// functions/logical/catalogue.cpp — the rows of the logical functions.
#include "functions/logical/catalogue.h"

#include "functions/limits.h"
#include "functions/logical/logical.h"
#include "functions/section_row.h"

namespace calvix::functions {

std::vector<FunctionEntry> logical_section() {
    constexpr ArgKind S = ArgKind::Scalar;
    constexpr ArgKind W = ArgKind::Whole;
    constexpr std::uint32_t kAny = kUnlimitedArgs;
    constexpr FunctionCategory L = FunctionCategory::Logical;
    // clang-format off
    return {
        worker_safe(section_row("AND", "AND(logical1, [logical2], ...)", "TRUE when every argument is TRUE.", 1, kAny, W, L, fn_and)),
        worker_safe(section_row("OR", "OR(logical1, [logical2], ...)", "TRUE when at least one argument is TRUE.", 1, kAny, W, L, fn_or)),
        section_row("XOR", "XOR(logical1, [logical2], ...)", "TRUE when an odd number of arguments are TRUE.", 1, kAny, W, L, fn_xor),
        worker_safe(section_row("NOT", "NOT(logical)", "Reverses a logical value.", 1, 1, S, L, fn_not)),
        section_row("TRUE", "TRUE()", "Returns the logical value TRUE.", 0, 0, S, L, fn_true),
        section_row("FALSE", "FALSE()", "Returns the logical value FALSE.", 0, 0, S, L, fn_false),
    };
    // clang-format on
}

}  // namespace calvix::functions
