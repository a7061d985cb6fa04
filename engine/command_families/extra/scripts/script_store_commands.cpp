// engine/command_families/extra/scripts/script_store_commands.cpp — creating, deleting and
// listing scripts, and trusting a workbook's scripts.
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/extra/scripts/script_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/hidden_names/hidden_name_store.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Keeps all scripts of a workbook as one JSON object, script name to array of steps, under a
// single hidden name. Creating and deleting read that object inside a transaction, change one key
// and write the whole object back. Listing reads it more leniently, so a store that isn't an
// object shows as empty, while an edit on an unreadable store fails. Trust is kept apart from the
// store, as a flag on the open document that the listing reports and that running a script
// consults.
Json script_store(const model::Workbook& workbook) {
    Json store = load_hidden_json(workbook, kScriptStoreName);
    return store.is_object() ? store : Json::object();
}

[[nodiscard]] calvix::Expected<std::string, CommandError> script_name_param(
    std::string_view command, const Json& params) {
    // Copied into a string of its own, because param_str gives only a view of the text.
    if (const auto name = param_str(params, "name")) return std::string(*name);
    return std::unexpected(CommandError::invalid(command, "missing `name`"));
}

// The store an edit rewrites; a store that is there but can't be read fails
// the edit instead of being replaced, which would drop every script in it.
[[nodiscard]] calvix::Expected<Json, CommandError> editable_store(const model::Workbook& workbook) {
    std::optional<Json> store = load_hidden_object(workbook, kScriptStoreName);
    if (!store)
        return std::unexpected(
            CommandError::message("The stored scripts can't be read; nothing was changed."));
    return std::move(*store);
}

}  // namespace

CommandResult new_script(Engine& engine, const Json& params) {
    // The name and the commands are checked before commit, so a bad parameter never starts a
    // transaction.
    auto name = script_name_param(command_ids::kAutomateNewScript, params);
    if (!name) return std::unexpected(std::move(name.error()));
    Json commands = Json::array();
    if (auto given = params.find("commands"); given != params.end()) {
        if (!given->is_array())
            return std::unexpected(CommandError::invalid(command_ids::kAutomateNewScript,
                                                         "`commands` must be an array"));
        // The steps are stored as given, without a look at their form; run_script deals with
        // malformed ones. With no `commands` the script is created empty.
        commands = *given;
    }
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto store = editable_store(tx.workbook);
        if (!store) return std::unexpected(std::move(store.error()));
        (*store)[*name] = std::move(commands);
        // The assignment above replaces a script that already has this name, with no error or
        // warning. Other scripts are written back as they were read.
        store_hidden_json(tx.workbook, kScriptStoreName, *store);
        return Json{{"name", *name}};
    });
}

CommandResult delete_script(Engine& engine, const Json& params) {
    auto name = script_name_param(command_ids::kAutomateDeleteScript, params);
    if (!name) return std::unexpected(std::move(name.error()));
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto store = editable_store(tx.workbook);
        if (!store) return std::unexpected(std::move(store.error()));
        // Erasing a name that isn't there does nothing, so deleting an unknown script still
        // succeeds and the store is written back all the same.
        store->erase(*name);
        store_hidden_json(tx.workbook, kScriptStoreName, *store);
        return Json();
    });
}

CommandResult all_scripts(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    Json list = Json::array();
    // Held in a named variable because items() refers to the object it walks over and doesn't keep
    // it alive.
    const Json store = script_store(book);
    for (const auto& [name, steps] : store.items()) {
        list.push_back({{"name", name},
                        {"steps", steps.is_array() ? steps.size() : 0},
                        {"trusted", (*doc)->scripts_trusted}});
    }
    // A VBA project gets one row after the scripts, marked by `kind`. Its `size` is that of the
    // stored project, and its `steps` is always 0.
    if (book.vba_project) {
        list.push_back({{"name", "(VBA)"},
                        {"steps", 0},
                        {"kind", "vba"},
                        {"size", book.vba_project->size()},
                        {"executed", false}});
    }
    return list;
}

CommandResult trust_scripts(Engine& engine, const Json& params) {
    // Unlike most flags, a null `trusted` is refused rather than read as absent:
    // trusting scripts is never the result of a value that says nothing.
    const Json* given = param_member(params, "trusted");
    // The default is true, so a call without `trusted` turns trust on. With the strict type, a
    // value that isn't a boolean leaves the result empty and is refused below.
    const std::optional<bool> trusted = param_bool(params, "trusted", true, BoolType::Strict);
    if (!trusted || (given && given->is_null()))
        return std::unexpected(CommandError::invalid(command_ids::kAutomateTrustScripts,
                                                     "`trusted` must be true or false"));
    // The flag is set on the document directly, without a commit, so trusting makes no edit to the
    // workbook.
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    (*doc)->scripts_trusted = *trusted;
    return Json{{"trusted", *trusted}};
}

}  // namespace calvix::engine
