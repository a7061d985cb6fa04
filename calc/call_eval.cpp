// calc/call_eval.cpp — interim function calls: no function is known yet, so
// every call gives #NAME?.
#include "calc/call_eval.h"

namespace calvix::calc {

Operand eval_call(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }

}  // namespace calvix::calc
