// calc/eval/lambda_value.h — LambdaValue: a function value made by LAMBDA (or
// standing in for a bare catalogue function name), its parameter names, the
// scope it closes over and its own copy of the body.
//
// A LambdaValue is immutable once made and shared by reference count
// (LambdaPtr, calc/base/operand.h). `captured` is a copy of the whole scope at the
// moment of creation, so later bindings never reach it; this gives closures
// over LET names and over the parameters of an enclosing LAMBDA. A captured
// scope only holds values made before the LAMBDA itself, so LAMBDA values
// never form a cycle of reference counts. The body is a tree of its own,
// so the value outlives the formula it was written in (a LET result, a
// defined name evaluated and dropped).
#pragma once

#include <string>
#include <vector>

#include "calc/base/operand.h"
#include "formula/expr.h"

namespace calvix::calc {

struct LambdaValue {
    // Parameter names in order, as written (brackets of optional ones removed).
    std::vector<std::string> params;
    // The bindings visible where the LAMBDA was made, innermost last.
    std::vector<Binding> captured;
    // The body expression, owned by the value.
    formula::Expr body;
};

}  // namespace calvix::calc
