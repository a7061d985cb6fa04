// engine/hidden_scripts.cpp — reading the stored-scripts slot.
#include "engine/hidden_scripts.h"

#include <nlohmann/json.hpp>

#include "model/defined_name.h"

namespace calvix::engine {

bool holds_stored_scripts(const model::Workbook& workbook) {
    // The slot's formula is a quoted text literal (inner quotes doubled)
    // holding JSON; anything else reads as no scripts.
    for (const model::DefinedName& name : *workbook.names) {
        if (name.name != "_qv_scripts") continue;
        const std::string& f = name.formula;
        if (f.size() < 2 || f.front() != '"' || f.back() != '"') return false;
        std::string text;
        text.reserve(f.size() - 2);
        for (std::size_t i = 1; i + 1 < f.size(); ++i) {
            text.push_back(f[i]);
            if (f[i] == '"' && i + 2 < f.size() && f[i + 1] == '"') ++i;
        }
        const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        return value.is_object() && !value.empty();
    }
    return false;
}

}  // namespace calvix::engine
