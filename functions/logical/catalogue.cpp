// functions/logical/catalogue.cpp — the rows of the logical functions.
#include "functions/logical/catalogue.h"

#include "functions/limits.h"
#include "functions/logical/logical.h"

namespace calvix::functions {

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> logical_section() {
    // S marks NOT's single logical, which fn_not reads as one value. TRUE and FALSE take no
    // arguments (min_args and max_args are 0), so the S in their rows describes none.
    constexpr ArgKind S = ArgKind::Scalar;
    // AND, OR and XOR need the array itself: collect_logicals skips text and blanks among its
    // elements, and one result is folded from all arguments. The single W in their rows stands for
    // however many arguments the call has.
    constexpr ArgKind W = ArgKind::Whole;
    // The largest 32-bit value, meaning that the row sets no maximum of its own; kMaxCallArgs
    // still holds a call to 255 arguments.
    constexpr std::uint32_t kAny = kUnlimitedArgs;
    // The rows below name their fields in the order FunctionEntry declares them, as C++ requires
    // of designated initializers.
    constexpr FunctionCategory L = FunctionCategory::Logical;
    // clang-format off
    return {
        {.name = "AND", .arg_kinds = {W}, .signature = "AND(logical1, [logical2], ...)", .description = "TRUE when every argument is TRUE.", .min_args = 1, .max_args = kAny, .implementation = fn_and, .category = L, .worker_safe = true},
        {.name = "OR", .arg_kinds = {W}, .signature = "OR(logical1, [logical2], ...)", .description = "TRUE when at least one argument is TRUE.", .min_args = 1, .max_args = kAny, .implementation = fn_or, .category = L, .worker_safe = true},
        {.name = "XOR", .arg_kinds = {W}, .signature = "XOR(logical1, [logical2], ...)", .description = "TRUE when an odd number of arguments are TRUE.", .min_args = 1, .max_args = kAny, .implementation = fn_xor, .category = L},
        {.name = "NOT", .arg_kinds = {S}, .signature = "NOT(logical)", .description = "Reverses a logical value.", .min_args = 1, .max_args = 1, .implementation = fn_not, .category = L, .worker_safe = true},
        {.name = "TRUE", .arg_kinds = {S}, .signature = "TRUE()", .description = "Returns the logical value TRUE.", .min_args = 0, .max_args = 0, .implementation = fn_true, .category = L},
        {.name = "FALSE", .arg_kinds = {S}, .signature = "FALSE()", .description = "Returns the logical value FALSE.", .min_args = 0, .max_args = 0, .implementation = fn_false, .category = L},
    };
    // clang-format on
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
