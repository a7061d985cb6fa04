// functions/arrays/catalogue.cpp — the rows of the dynamic-array section.
#include "functions/arrays/catalogue.h"

#include "functions/arrays/sort_rows.h"

namespace calvix::functions {

std::vector<FunctionSpec> arrays_section() {
    std::vector<FunctionSpec> rows = sort_filter_rows();
    // The shaping and generating functions (SEQUENCE … EXPAND) come here.
    for (FunctionSpec& row : groupby_rows()) rows.push_back(std::move(row));
    return rows;
}

}  // namespace calvix::functions
