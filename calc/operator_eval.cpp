// calc/operator_eval.cpp — interim operator nodes: every operator gives
// #VALUE! until the operator layer arrives.
#include "calc/operator_eval.h"

namespace calvix::calc {

Operand eval_unary_node(EvalContext&, formula::UnaryOp, formula::Node) { return Operand::error(ErrorKind::Value); }

Operand eval_binary_node(EvalContext&, formula::BinaryOp, formula::Node, formula::Node) {
    return Operand::error(ErrorKind::Value);
}

}  // namespace calvix::calc
