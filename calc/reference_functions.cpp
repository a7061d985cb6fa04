// calc/reference_functions.cpp — interim: the reference forms are not built
// yet.
#include "calc/reference_functions.h"

namespace calvix::calc {

Operand eval_offset(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }
Operand eval_index(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }
Operand eval_xlookup_reference(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }

std::expected<double, ErrorKind> number_arg_or(EvalContext&, formula::Node, std::uint32_t, double fallback) {
    return fallback;
}

}  // namespace calvix::calc
