// functions/pending/catalogue.cpp — the rows of functions awaiting their
// family.
#include "functions/pending/catalogue.h"

namespace calvix::functions {

std::vector<FunctionEntry> pending_section() {
    // Every family that had a row waiting here has joined the library. A
    // function whose family is still to come gets an unlisted row with
    // `.lazy_form = LazyForm::NotBuilt`, carrying the evaluator rules
    // (volatility, a resized sum range) its calls need.
    return {};
}

}  // namespace calvix::functions
