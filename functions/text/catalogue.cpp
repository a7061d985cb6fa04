// functions/text/catalogue.cpp — the rows of the text section.
#include "functions/text/catalogue.h"

#include "functions/section_row.h"

namespace calvix::functions {

std::vector<FunctionSpec> text_section() {
    // TEXT is the evaluator's form (both arguments evaluated, the workbook's
    // date system read); format_text_value formats each element.
    return {
        form_row("TEXT", "TEXT(value, format_text)", "Formats a number as text.", 2, 2,
                 FunctionCategory::Text, LazyForm::Text),
    };
}

}  // namespace calvix::functions
