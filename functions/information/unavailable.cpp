// functions/information/unavailable.cpp — WEBSERVICE, FILTERXML, CUBE*.
#include "functions/information/unavailable.h"

#include "functions/results.h"

namespace calvix::functions {

// The arguments are not looked at, so an error among them is replaced by #VALUE! and does not pass
// through.
Value fn_web_unavailable(Args, EvalContext&) {
    return finish_result(ErrorKind::Value);
}

Value fn_cube_unavailable(Args, EvalContext&) {
    return finish_result(ErrorKind::NA);
}

}  // namespace calvix::functions
