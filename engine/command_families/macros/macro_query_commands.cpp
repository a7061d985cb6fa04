// engine/command_families/macros/macro_query_commands.cpp — "macro.list", "macro.get" and
// "macro.delete", and finding a macro by the name a command was given.
#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/macros/macro_handlers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/json_format/macro_records.h"
#include "engine/macros/macro_names.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Answers queries about the macros of the active workbook and deletes one by name. A handler that
// takes a name first reads it from the parameters, then turns it into a position in the macro
// list, and only then reads or erases there; each of the two steps can end the command with its
// own error. Listing and getting read the workbook directly, while deletion runs inside a commit
// and edits the transaction's workbook.
Json list_entry(const model::Macro& macro) {
    Json entry = Json::object();
    entry["name"] = macro.name;
    entry["description"] = macro.description;
    // The key is left out when the macro has no shortcut, so readers of an entry must expect it to
    // be absent.
    if (macro.shortcut) entry["shortcut"] = *macro.shortcut;
    entry["steps"] = model::count_macro_steps(macro.steps);
    Json inputs = Json::array();
    for (const model::NamedInput& input : macro.inputs) inputs.push_back(input.name);
    entry["inputs"] = std::move(inputs);
    entry["onConflict"] = to_json_value(macro.output.onConflict);
    entry["permissions"] = macro.permissions;
    return entry;
}

}  // namespace

calvix::Expected<std::string, CommandError> macro_name_param(std::string_view command,
                                                             const Json& params) {
    // Parameters that are no object, a missing key, a number and a blank text all fall through to
    // the one error at the end.
    if (params.is_object()) {
        const auto name = params.find("name");
        if (name != params.end() && name->is_string()) {
            const auto& text = name->get_ref<const std::string&>();
            if (!trim_white_space(text).empty()) return text;
        }
    }
    return std::unexpected(CommandError::invalid(command, "missing `name`"));
}

calvix::Expected<std::size_t, CommandError> find_macro_index(const Engine& engine,
                                                             std::string_view name) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    // The position is valid only until the list changes, so callers use it at once or check it
    // again inside their transaction.
    if (auto index = macro_index_by_name((*doc)->workbook(), name)) return *index;
    return std::unexpected(
        CommandError::message("There is no macro called '" + std::string(name) + "'."));
}

CommandResult macro_list(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    // Starting from an explicit array makes a workbook without macros answer [] and not null.
    Json list = Json::array();
    for (const model::Macro& macro : *(*doc)->workbook().macros) list.push_back(list_entry(macro));
    return list;
}

CommandResult macro_get(Engine& engine, const Json& params) {
    auto name = macro_name_param(command_ids::kMacroGet, params);
    if (!name) return std::unexpected(std::move(name.error()));
    auto index = find_macro_index(engine, *name);
    if (!index) return std::unexpected(std::move(index.error()));
    // These dereferences rely on the lookup that has just succeeded: it proves that a document is
    // active and the position exists.
    return to_json_value((*(*engine.active_document())->workbook().macros)[*index]);
}

CommandResult macro_delete(Engine& engine, const Json& params) {
    auto name = macro_name_param(command_ids::kMacroDelete, params);
    if (!name) return std::unexpected(std::move(name.error()));
    auto index = find_macro_index(engine, *name);
    if (!index) return std::unexpected(std::move(index.error()));
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        // The position was found before the transaction began, so it is checked against the
        // transaction's own list. If it lies past the end, nothing is erased and the command still
        // answers null.
        if (*index < tx.workbook.macros->size()) {
            auto& macros = tx.workbook.macros.write();
            macros.erase(macros.begin() + static_cast<std::ptrdiff_t>(*index));
        }
        return Json();
    });
}

}  // namespace calvix::engine
