// functions/information/unavailable.h — WEBSERVICE, FILTERXML and the cube
// functions, which stand in for data sources this system does not have.
//
// None of them reaches outside the process: a formula's result never depends
// on the network, and a workbook cannot make the program send anything.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// WEBSERVICE and FILTERXML: #VALUE!, whatever the arguments.
Value fn_web_unavailable(Args args, EvalContext& context);

// The seven CUBE functions: #N/A, whatever the arguments (no cube
// connections exist).
Value fn_cube_unavailable(Args args, EvalContext& context);

}  // namespace calvix::functions
