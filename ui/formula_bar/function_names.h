// ui/formula_bar/function_names.h — the names of every worksheet function,
// sorted, built once per process from the function help records, and the
// same list in the formula language the editor shows.
#pragma once

#include <string>
#include <vector>

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

struct CellEditor;

const std::vector<std::string>& function_name_list();

// The names as the editor offers them as candidates: Spanish where the
// editor uses Spanish list separators, unless a defined name visible from
// the edited sheet or a table has that Spanish spelling.
std::vector<std::string> candidate_names(const engine::Engine& engine, const CellEditor& editor);

}  // namespace calvix::ui
