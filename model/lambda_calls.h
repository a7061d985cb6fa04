// model/lambda_calls.h — respelling calls of LAMBDA names: the parser
// upper-cases every function name, so a formula calling the LAMBDA name MyFn
// carries MYFN; these give such calls the defined name's own spelling.
#pragma once

#include "formula/expr.h"
#include "model/workbook.h"

namespace calvix::model {

// `tree` with every call whose name matches one of the workbook's LAMBDA
// names (ignoring ASCII case) spelled as the first such name in the order of
// `names`, its arguments kept. The very same shared tree comes back when
// nothing needs respelling, and always when the workbook has no LAMBDA name.
// Cell entry runs it on a typed formula after parsing it.
formula::Expr respell_lambda_calls(formula::Expr tree, const Workbook& workbook);

}  // namespace calvix::model
