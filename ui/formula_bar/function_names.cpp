// ui/formula_bar/function_names.cpp — the process-wide function name list.
#include "ui/formula_bar/function_names.h"

#include <nlohmann/json.hpp>

#include "ui/editor/cell_editor.h"
#include "ui/formula_bar/grid_routines.h"
#include "ui/formula_text/function_help.h"

namespace calvix::ui {

// Builds the list of names from the function help records on the first call and keeps it for the
// life of the process, so callers may hold the reference. Records without a string under "name"
// are skipped, and the order is the records' own. The candidate query starts from this list and
// returns a fresh vector by value.
const std::vector<std::string>& function_name_list() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const nlohmann::json& record : function_help_list())
            if (auto it = record.find("name"); it != record.end() && it->is_string())
                out.push_back(it->get<std::string>());
        return out;
    }();
    return names;
}

std::vector<std::string> candidate_names(const engine::Engine& engine, const CellEditor& editor) {
    if (!editor.semicolon_lists) return function_name_list();
    return local_function_names(function_name_list(), true, engine, editor.sheet);
}

}  // namespace calvix::ui
