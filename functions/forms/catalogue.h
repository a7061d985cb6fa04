// functions/forms/catalogue.h — the rows of the evaluator's own functions
// other than the conditional ones and TEXT, and of the operator forms.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// LET, LAMBDA and the forms that apply LAMBDA values, the reference forms
// (OFFSET, INDIRECT, ROW …), SUBTOTAL and AGGREGATE, each naming its lazy
// form; then the unlisted function forms of the spill and trim operators. No
// row has an implementation. (INDEX, ROWS and COLUMNS are own forms too, but
// their one row each lies in the lookup section, beside their
// implementations for calls with values.)
std::vector<FunctionEntry> forms_section();

}  // namespace calvix::functions
