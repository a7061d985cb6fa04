// calc/lambda_apply.cpp — interim: no LAMBDA value can be applied yet.
#include "calc/lambda_apply.h"

namespace calvix::calc {

Operand apply_lambda(EvalContext&, const LambdaValue&, std::vector<Binding>) { return Operand::error(ErrorKind::Calc); }

Operand apply_lambda_to_exprs(EvalContext&, const LambdaValue&, formula::Node) {
    return Operand::error(ErrorKind::Calc);
}

LambdaPtr function_value_of(EvalContext&, formula::Node, std::uint64_t) { return nullptr; }

std::optional<std::string> function_name_of(EvalContext&, formula::Node) { return std::nullopt; }

}  // namespace calvix::calc
