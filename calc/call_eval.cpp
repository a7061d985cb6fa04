// calc/call_eval.cpp — interim function calls: no function is known yet, so
// every call gives #NAME?, and no LAMBDA value can be applied (#CALC!).
#include "calc/call_eval.h"

namespace calvix::calc {

Operand eval_call(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }

Operand apply_lambda_to_exprs(EvalContext&, const LambdaValue&, formula::Node) {
    return Operand::error(ErrorKind::Calc);
}

}  // namespace calvix::calc
