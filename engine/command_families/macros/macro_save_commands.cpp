// engine/command_families/macros/macro_save_commands.cpp — "macro.save" (add or replace a
// macro) and "macro.rename".
#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/macros/macro_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/json_format/macro_records.h"
#include "engine/macros/macro_definition.h"
#include "engine/macros/macro_names.h"
#include "engine/macros/macro_storage.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Adds, replaces and renames macros in the active workbook. Each handler first turns its
// parameters into checked values, then edits the macro list inside a commit, where a refusal
// becomes the command's error. A new name is compared with two lists: the macros that can be
// edited, and the kept ones, which can't be changed and whose names stay taken. Both lists count
// towards the number of macros a workbook can hold.
CommandError kept_macro_error(const std::string& name) {
    return CommandError::message("A macro called '" + name +
                                 "' made by a newer version of Tessary is kept in this workbook; "
                                 "this version can't change it. Choose another name.");
}

// `macros` and `kept` are separate counts, so the total in the text is their sum: 98 and 2 read "2
// of the 100 in this one were made", and a single kept macro gets "was".
CommandError limit_error(std::size_t macros, std::size_t kept) {
    const std::string most = std::to_string(kWorkbookMacrosMax);
    if (kept == 0) return CommandError::message("A workbook can hold at most " + most + " macros.");
    return CommandError::message("A workbook can hold at most " + most + " macros, and " +
                                 std::to_string(kept) + " of the " + std::to_string(macros + kept) +
                                 " in this one " + (kept == 1 ? "was" : "were") +
                                 " made by a newer version of Tessary and kept unchanged.");
}

// Tests code points and not bytes, because bytes from 0x80 to 0x9F also occur inside ordinary
// letters: "À" is C3 80 in UTF-8, and a test on bytes would refuse it.
bool has_control_character(std::string_view text) noexcept {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = next_code_point(text, pos);
        if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) return true;
    }
    return false;
}

}  // namespace

CommandResult macro_save(Engine& engine, const Json& params) {
    // The definition may sit under `macro` or be the parameters themselves. A `macro` that is no
    // object doesn't count as a wrapper, so the whole parameters are parsed.
    const bool wrapped =
        params.is_object() && params.contains("macro") && params["macro"].is_object();
    auto macro = parse_macro_definition(wrapped ? params["macro"] : params);
    if (!macro)
        return std::unexpected(CommandError::invalid(command_ids::kMacroSave, macro.error()));
    const std::optional<bool> replace_given =
        param_bool(params, "replace", false, BoolType::Strict);
    if (!replace_given)
        return std::unexpected(
            CommandError::invalid(command_ids::kMacroSave, "`replace` must be true or false"));
    const bool replace = *replace_given;
    // Both values are taken now because the macro is moved into the workbook inside the commit,
    // before the reply is built.
    const std::uint64_t steps = model::count_macro_steps(macro->steps);
    const std::string name = macro->name;
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        model::Workbook& book = tx.workbook;
        // Comes before `replace` is looked at, so `replace: true` can't overwrite a kept macro.
        if (auto kept = kept_macro_name(book, name))
            return std::unexpected(kept_macro_error(*kept));
        if (auto index = macro_index_by_name(book, name)) {
            if (!replace) {
                return std::unexpected(
                    CommandError::message("A macro called '" + (*book.macros)[*index].name +
                                          "' already exists. Pass `replace: true` to replace it."));
            }
            // A replacement keeps the old macro's place in the list and skips the limit, since the
            // total doesn't grow.
            book.macros.write()[*index] = std::move(*macro);
        } else {
            const std::size_t macros = book.macros->size();
            const std::size_t kept = book.kept_macros->size();
            // Tested before adding, so a total that already equals the maximum is refused.
            if (macros + kept >= kWorkbookMacrosMax)
                return std::unexpected(limit_error(macros, kept));
            book.macros.write().push_back(std::move(*macro));
        }
        return Json{{"name", name}, {"steps", steps}};
    });
}

CommandResult macro_rename(Engine& engine, const Json& params) {
    auto name = macro_name_param(command_ids::kMacroRename, params);
    if (!name) return std::unexpected(std::move(name.error()));
    auto index = find_macro_index(engine, *name);
    if (!index) return std::unexpected(std::move(index.error()));
    const auto to = params.find("to");
    // A missing `to`, one that isn't text and a blank one all become an empty view and share one
    // error.
    const std::string_view wanted = to != params.end() && to->is_string()
                                        ? trim_white_space(to->get_ref<const std::string&>())
                                        : std::string_view();
    if (wanted.empty())
        return std::unexpected(CommandError::invalid(command_ids::kMacroRename, "missing `to`"));
    if (has_control_character(wanted)) {
        return std::unexpected(CommandError::invalid(
            command_ids::kMacroRename,
            "a macro name can't hold line breaks or other control characters"));
    }
    const std::string new_name(wanted);
    const model::Workbook& book = (*engine.active_document())->workbook();
    // A match at the macro's own position is no clash, so a new name that still matches the macro
    // itself is accepted.
    if (auto other = macro_index_by_name(book, new_name); other && *other != *index) {
        return std::unexpected(
            CommandError::message("A macro called '" + new_name + "' already exists."));
    }
    if (auto kept = kept_macro_name(book, new_name))
        return std::unexpected(kept_macro_error(*kept));
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        // The position was found outside the transaction, so it is checked against the
        // transaction's list before it is used.
        if (*index >= tx.workbook.macros->size())
            return std::unexpected(
                CommandError::message("There is no macro called '" + *name + "'."));
        // The new name goes onto a copy, because a longer name can make the macro too big. Only a
        // copy that passes the size check is written back, so a refusal leaves the list as it was.
        model::Macro renamed = (*tx.workbook.macros)[*index];
        renamed.name = new_name;
        if (auto size = check_macro_size(renamed); !size)
            return std::unexpected(CommandError::message(size.error()));
        tx.workbook.macros.write()[*index] = std::move(renamed);
        return Json{{"name", new_name}};
    });
}

}  // namespace calvix::engine
