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

}  // namespace

std::vector<FunctionSpec> pending_section() {
    using C = FunctionCategory;
    return {
        made_volatile(pending("RANDARRAY",
                              "RANDARRAY([rows], [columns], [min], [max], [whole_number])", 0, 5,
                              C::MathTrig)),
    };
}

}  // namespace calvix::functions
