// calc/lambda_forms.cpp — interim: the LAMBDA forms are not built yet.
#include "calc/lambda_forms.h"

namespace calvix::calc {

// This and the forms below return #NAME? without touching the context or the node, so no argument
// is evaluated and no name is bound.
Operand eval_let(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }
Operand eval_lambda(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }
Operand eval_isomitted(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }
Operand eval_map(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }
Operand eval_reduce(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }
Operand eval_scan(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }
Operand eval_byrow(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }
Operand eval_bycol(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }
// The kOwnFunctions table stores the address of each form here, so the signatures must stay those
// of OwnForm even though the parameters are unused.
Operand eval_makearray(EvalContext&, formula::Node) { return Operand::error(ErrorKind::Name); }

}  // namespace calvix::calc
