// functions/conditional/conditional.cpp — IF, IFS, IFERROR, IFNA, SWITCH,
// CHOOSE: each its lift rule and selector handed to apply_selector.
#include "functions/conditional/conditional.h"

#include "functions/conditional/selector.h"
#include "functions/conditional/selectors.h"

namespace calvix::functions {

Value fn_if(Args args, EvalContext&) {
    return finish_result(apply_selector(args, lift_first, select_if));
}

Value fn_ifs(Args args, EvalContext&) {
    // Needed before the selector runs: select_ifs skips an unpaired last value, so IFS(TRUE, 1,
    // FALSE) would otherwise give 1.
    if (args.size() % 2 != 0) return finish_result(ErrorKind::NA);
    // An array in a result position alone does not lift: with a single TRUE condition its whole
    // array comes back.
    return finish_result(apply_selector(args, lift_even, select_ifs));
}

Value fn_iferror(Args args, EvalContext&) {
    return finish_result(apply_selector(args, lift_first, select_iferror));
}

Value fn_ifna(Args args, EvalContext&) {
    return finish_result(apply_selector(args, lift_first, select_ifna));
}

Value fn_switch(Args args, EvalContext&) {
    return finish_result(apply_selector(args, lift_first, select_switch));
}

// An index array {2,1} over "a" and "b" gives {"b","a"}, one choice per element.
Value fn_choose(Args args, EvalContext&) {
    return finish_result(apply_selector(args, lift_first, select_choose));
}

}  // namespace calvix::functions
