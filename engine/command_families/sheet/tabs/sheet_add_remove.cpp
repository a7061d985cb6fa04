// engine/command_families/sheet/tabs/sheet_add_remove.cpp — "home.insertSheet" and
// "home.deleteSheet": a blank sheet added, a sheet removed with every
// reference to it.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/command_families/sheet/tabs/sheet_insert.h"
#include "engine/command_families/sheet/tabs/tab_commands.h"
#include "engine/command_families/sheet/tabs/tab_rules.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_walks.h"

namespace calvix::engine {

namespace {

// `before`: a JSON number holding a whole number ≥ 0, else none.
std::optional<std::size_t> before_param(const nlohmann::json& params) {
    const nlohmann::json* before = param_member(params, "before");
    // A missing or unusable value is not an error: the caller falls back to its default position.
    return before ? whole_number_value(*before) : std::nullopt;
}

}  // namespace

// Protection and the name are checked before commit, so a refusal starts no edit. A missing `name`
// takes the workbook's next sheet name, which goes through the same check.
CommandResult insert_sheet_command(Engine& engine, const nlohmann::json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Workbook& book = (*doc)->workbook();
    if (auto open = structure_unprotected(book); !open) return std::unexpected(open.error());
    const std::optional<std::string_view> given = param_str(params, "name");
    const std::string name = given ? std::string(*given) : book.next_sheet_name();
    if (auto checked = book.check_sheet_name(name); !checked)
        return std::unexpected(CommandError::message(checked.error()));
    // By default the new sheet goes right after the active one: with position 2 active, `before`
    // is 3.
    const std::size_t before = before_param(params).value_or(book.active_sheet.get() + 1);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto p = insert_sheet(tx, before, name);
        if (!p) return std::unexpected(p.error());
        // Reports the position taken, not the one asked for: `before` 99 in a workbook of three
        // sheets gives index 3.
        return nlohmann::json{{"index", *p}, {"name", name}};
    });
}

CommandResult delete_sheet_command(Engine& engine, const nlohmann::json& params) {
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    const model::Workbook& book = (*engine.active_document())->workbook();
    if (auto open = structure_unprotected(book); !open) return std::unexpected(open.error());
    // Refused only when no visible sheet would remain: a hidden sheet may go
    // while one other sheet is visible.
    if (visible_sheets(book, *index) == 0)
        return std::unexpected(CommandError::message(kOneVisibleSheet));
    // Copied, as the sheet and its name are gone from the edit's workbook by the time references
    // to it are dropped.
    const std::string gone = book.sheet(*index).name;
    // Taken before the removal, so the list still holds the deleted sheet's name at its old
    // position.
    const std::vector<std::string> names_before = sheet_names(book);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        if (auto removed = tx.workbook.remove_sheet(*index); !removed)
            return std::unexpected(CommandError::message(removed.error()));
        // Runs only after the removal succeeded; a failed removal returns above with no reference
        // touched.
        drop_sheet_from_workbook(tx.workbook, gone, names_before);
        tx.selection = Selection::fresh();
        // A removal fills in only the position the sheet leaves; the last field, the target in an
        // insert or a switch, stays 0.
        tx.sheet_slots.push_back({SheetSlotChange::Kind::Remove, *index, 0});
        // Formulas anywhere may have read the deleted sheet, so the edit is marked structural
        // instead of recording single cells.
        tx.structural = true;
        return nlohmann::json();
    });
}

}  // namespace calvix::engine
