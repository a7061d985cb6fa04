// engine/helpers/small_lists.cpp — small lists and JSON forms.
#include "engine/helpers/small_lists.h"

#include <nlohmann/json.hpp>

#include "core/sheet_name.h"
#include "model/workbook.h"

namespace calvix::engine {

// Builds small vectors and JSON objects from matrix bounds, pivot fields and macro inputs; the
// functions are independent and keep no state between calls.
std::vector<std::vector<double>> identity_matrix(std::size_t n, std::size_t first,
                                                 std::size_t end) {
    std::vector<std::vector<double>> out;
    for (std::size_t i = first; i < end; ++i) {
        std::vector<double> row(n, 0.0);
        // Rows at or past n stay all zeros, and the check keeps the write inside the row: n = 3,
        // first = 2, end = 4 gives {0,0,1} and {0,0,0}.
        if (i < n) row[i] = 1.0;
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<PivotTotalItem> pivot_total_items(const std::vector<std::string>& value_fields) {
    std::vector<PivotTotalItem> out;
    for (std::size_t i = 0; i < value_fields.size(); ++i)
        out.push_back({"Total " + value_fields[i], i});
    return out;
}

std::vector<std::string> macro_input_names(const model::Macro& macro) {
    std::vector<std::string> out;
    for (const model::NamedInput& input : macro.inputs) out.push_back(input.name);
    return out;
}

nlohmann::json macro_inputs_json(const std::vector<ResolvedInput>& inputs,
                                 const model::Workbook& workbook) {
    nlohmann::json out = nlohmann::json::object();
    for (const ResolvedInput& input : inputs) {
        std::string text = input.range.to_a1();
        const model::Sheet* sheet = workbook.find_sheet(input.sheet);
        // The sheet prefix needs a sheet that was found and is not the active one; otherwise the
        // plain A1 text stays.
        if (sheet && input.sheet != workbook.active_sheet.get())
            text = quote_sheet_name(sheet->name) + '!' + text;
        // Assigning by key means that of two inputs with the same name the later one wins.
        out[input.name] = std::move(text);
    }
    return out;
}

}  // namespace calvix::engine
