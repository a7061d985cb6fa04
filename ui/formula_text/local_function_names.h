// ui/formula_text/local_function_names.h — worksheet function names as the
// interface language writes them in the active workbook: the Spanish form,
// unless the workbook already gives that spelling to a name or a table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calvix::engine {
class Engine;
}

namespace calvix::ui {

// Each English function name as the editor offers it: its Spanish form when
// `spanish` is set and the name has one, unless the active document's
// workbook defines a name (visible from `sheet`) or a table spelled like that
// Spanish form. Without an active document every name stays English.
std::vector<std::string> local_function_names(const std::vector<std::string>& names, bool spanish,
                                              const engine::Engine& engine, std::uint64_t sheet);

}  // namespace calvix::ui
