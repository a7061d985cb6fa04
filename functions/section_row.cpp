// functions/section_row.cpp — building one catalogue row.
#include "functions/section_row.h"

namespace calvix::functions {

// The two counts have the same type, and so do the three texts, so swapping neighbours compiles
// without complaint. Keep the arguments in the order of the declaration.
FunctionEntry section_row(std::string_view name, std::string_view signature,
                          std::string_view description, std::uint32_t min_args,
                          std::uint32_t max_args, ArgKind kind, FunctionCategory category,
                          FunctionImpl implementation) {
    // The fields not assigned below keep the defaults that FunctionEntry gives them. A new field
    // in that struct therefore needs a sensible default, or a line here.
    FunctionEntry made;
    made.name = name;
    // A list of one kind stands for every argument position, however many arguments the row
    // allows.
    made.arg_kinds = {kind};
    made.signature = signature;
    made.description = description;
    made.min_args = min_args;
    made.max_args = max_args;
    made.implementation = implementation;
    made.category = category;
    return made;
}

FunctionEntry form_row(std::string_view name, std::string_view signature,
                       std::string_view description, std::uint32_t min_args, std::uint32_t max_args,
                       FunctionCategory category, LazyForm form) {
    // Goes through section_row so that both sorts of row share one place where the common columns
    // are filled. The null implementation means that lazy_form, set next, is what identifies how
    // the row is evaluated, so code that calls implementation has to look at the form first.
    FunctionEntry made = section_row(name, signature, description, min_args, max_args,
                                     ArgKind::Whole, category, nullptr);
    made.lazy_form = form;
    return made;
}

// Takes the row by value and returns it, so it can be wrapped directly around section_row or
// form_row in a table, and nested with worker_safe in either order, since each sets a different
// flag. A row passed in as a named variable is not changed; the result has to be used.
FunctionEntry volatile_when_collected(FunctionEntry row) {
    row.volatile_when_collected = true;
    return row;
}

// Changes only the flag on its own copy of the row. Nothing here checks that the implementation
// can run on a worker thread; whoever writes the row vouches for that.
FunctionEntry worker_safe(FunctionEntry row) {
    row.worker_safe = true;
    return row;
}

}  // namespace calvix::functions
