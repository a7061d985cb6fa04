// engine/command_families/views/user_options.cpp — the formula bar and status bar
// choices. They live in the engine's options, not in a workbook, so they
// run without a document and never reach the journal or the undo history.
#include <nlohmann/json.hpp>

#include "engine/command_families/views/view_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine_access.h"
#include "engine/prefs.h"

namespace calvix::engine {

namespace views {

using Json = nlohmann::json;

CommandResult formula_bar(Engine& engine, const Json& params) {
    bool& shown = prefs(engine).formula_bar;
    shown = param_bool(params, "on").value_or(!shown);
    return Json{{"on", shown}};
}

CommandResult status_bar(Engine& engine, const Json& params) {
    StatusBarStats& stats = prefs(engine).status_bar;
    const std::pair<const char*, bool*> flags[] = {{"average", &stats.average},
                                                   {"count", &stats.count},
                                                   {"numericalCount", &stats.numerical_count},
                                                   {"minimum", &stats.minimum},
                                                   {"maximum", &stats.maximum},
                                                   {"sum", &stats.sum}};
    Json result = Json::object();
    for (const auto& [key, flag] : flags) {
        if (const auto on = param_bool(params, key)) *flag = *on;
        result[key] = *flag;
    }
    return result;
}

}  // namespace views

}  // namespace calvix::engine
