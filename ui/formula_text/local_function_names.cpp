// ui/formula_text/local_function_names.cpp — the Spanish spelling of
// function names, checked against the workbook's names and tables.
#include "ui/formula_text/local_function_names.h"

#include "core/function_names.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::ui {

std::vector<std::string> local_function_names(const std::vector<std::string>& names, bool spanish,
                                              const engine::Engine& engine, std::uint64_t sheet) {
    std::vector<std::string> out;
    out.reserve(names.size());
    auto doc = engine.active_document();
    if (!doc) {
        out = names;
        return out;
    }
    const model::Workbook& workbook = (*doc)->workbook();
    for (const std::string& name : names) {
        const std::string_view local = to_local_function_name(spanish, name);
        // A defined name or a table spelled like the translation would read
        // back as that name, so the English spelling stays.
        const bool taken = local != std::string_view(name) &&
                           (workbook.find_name(local, sheet) || workbook.find_table(local));
        out.emplace_back(taken ? std::string_view(name) : local);
    }
    return out;
}

}  // namespace calvix::ui
