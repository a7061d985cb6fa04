// functions/pending/catalogue.cpp — the rows of functions awaiting their
// family.
#include "functions/pending/catalogue.h"

#include "functions/section_row.h"

namespace calvix::functions {

namespace {

FunctionSpec pending(std::string_view name, std::string_view signature, std::uint32_t min_args,
                     std::uint32_t max_args, FunctionCategory category) {
    FunctionSpec row = form_row(name, signature, "Not in the library yet.", min_args, max_args,
                                category, LazyForm::NotBuilt);
    row.listed = false;
    return row;
}

FunctionSpec made_volatile(FunctionSpec row) {
    row.is_volatile = true;
    return row;
}

FunctionSpec resizing(FunctionSpec row) {
    row.resizes_sum_range = true;
    return row;
}

}  // namespace

std::vector<FunctionSpec> pending_section() {
    using C = FunctionCategory;
    FunctionSpec randbetween =
        made_volatile(pending("RANDBETWEEN", "RANDBETWEEN(bottom, top)", 2, 2, C::MathTrig));
    randbetween.single_cell_rule = "1";
    return {
        made_volatile(pending("NOW", "NOW()", 0, 0, C::DateTime)),
        made_volatile(pending("TODAY", "TODAY()", 0, 0, C::DateTime)),
        made_volatile(pending("RAND", "RAND()", 0, 0, C::MathTrig)),
        made_volatile(pending("RANDARRAY",
                              "RANDARRAY([rows], [columns], [min], [max], [whole_number])", 0, 5,
                              C::MathTrig)),
        randbetween,
        resizing(pending("SUMIF", "SUMIF(range, criteria, [sum_range])", 2, 3, C::MathTrig)),
        resizing(pending("AVERAGEIF", "AVERAGEIF(range, criteria, [average_range])", 2, 3,
                         C::Statistical)),
    };
}

}  // namespace calvix::functions
