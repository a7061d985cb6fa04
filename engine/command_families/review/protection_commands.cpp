// engine/command_families/review/protection_commands.cpp — protecting and unprotecting a
// sheet and the workbook's structure.
//
// Every new password is hashed with a fresh random salt (SHA-512, 100,000
// spins), never with a salt made from a counter, the document and the
// clock, which another user could work out and so prepare a table for.
// Passwords themselves never reach the journal or the recorder: their
// entries are redacted on the way in.
#include "engine/command_families/review/protection_commands.h"

#include <nlohmann/json.hpp>

#include "engine/command_families/review/review_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/protection/sheet_protection.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Returns an owned copy. A missing password and an empty one look the same to the callers.
std::string typed_password(const Json& params) {
    return std::string(param_str(params, "password").value_or(""));
}

}  // namespace

// Success can carry an empty optional, meaning no password was asked for. Callers must test the
// outer result for an error first and only then move the inner value into place.
calvix::Expected<std::optional<model::PasswordHash>, CommandError> hash_new_password(
    const Json& params) {
    const std::string password = typed_password(params);
    if (password.empty()) return std::nullopt;
    auto hash = model::PasswordHash::new_iterated(password);
    if (!hash) return std::unexpected(CommandError::message(hash.error()));
    return std::optional(std::move(*hash));
}

// There are two ways to fail: the check itself could not run, or it ran and the password differs.
// Both come back as errors, so a caller only has to test for success.
calvix::Expected<void, CommandError> check_stored_password(const model::PasswordHash& stored,
                                                           const Json& params) {
    auto match = stored.verify(typed_password(params));
    if (!match) return std::unexpected(CommandError::message(match.error()));
    if (!*match) return std::unexpected(CommandError::message(model::kWrongPasswordMessage));
    return {};
}

// Replaces the protection as a whole instead of merging into it. A sheet protected without a
// password may be protected again directly, for instance to change its permissions.
CommandResult protect_sheet(Engine& engine, const Json& params) {
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Sheet& sheet = (*doc)->workbook().sheet(*index);
    const std::optional<model::SheetProtection>& old = *sheet.protection;
    // Without this stop, protecting again would replace the stored password without anyone having
    // typed it.
    if (old && old->has_password())
        return std::unexpected(CommandError::protection(
            "The sheet is protected with a password. Unprotect it first (Review › Unprotect "
            "Sheet)."));
    model::SheetProtection next;
    // The two selection rights fall back to the old protection, and to true when there was none.
    // With no parameters a fresh protection allows selecting locked cells, while one that already
    // forbade it goes on forbidding it.
    next.select_locked =
        param_bool(params, "selectLockedCells").value_or(!old || old->select_locked);
    next.select_unlocked =
        param_bool(params, "selectUnlockedCells").value_or(!old || old->select_unlocked);
    // The remaining nine rights do not carry over: each one not passed is off, even if the old
    // protection allowed it. Callers must send every right they want to keep.
    next.format_cells = param_bool(params, "formatCells").value_or(false);
    next.format_columns = param_bool(params, "formatColumns").value_or(false);
    next.format_rows = param_bool(params, "formatRows").value_or(false);
    next.insert_columns = param_bool(params, "insertColumns").value_or(false);
    next.insert_rows = param_bool(params, "insertRows").value_or(false);
    next.delete_columns = param_bool(params, "deleteColumns").value_or(false);
    next.delete_rows = param_bool(params, "deleteRows").value_or(false);
    next.sort = param_bool(params, "sort").value_or(false);
    next.autofilter = param_bool(params, "autofilter").value_or(false);
    // Hashing comes before the commit, so a failure there leaves the sheet's protection as it was.
    auto hash = hash_new_password(params);
    if (!hash) return std::unexpected(hash.error());
    next.password = std::move(*hash);
    // `next` is moved out inside, so the function handed to commit is good for one run only.
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto writable = tx.sheet_mut(*index);
        if (!writable) return std::unexpected(writable.error());
        (*writable)->protection.write() = std::move(next);
        return Json();
    });
}

// The password is checked before the commit opens, so a wrong one ends the command with the
// protection untouched. On a sheet without protection the password is not looked at.
CommandResult unprotect_sheet(Engine& engine, const Json& params) {
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    // check_password covers the salted hash, the 64-bit hash of older
    // files and protection without a password, in that order.
    if (const auto& protection = *(*doc)->workbook().sheet(*index).protection)
        if (auto checked = protection->check_password(typed_password(params)); !checked)
            return std::unexpected(CommandError::message(checked.error()));
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        // An unprotected sheet succeeds without a new version.
        if (!tx.workbook.sheet(*index).protection->has_value()) {
            tx.nothing_changed = true;
            return Json();
        }
        auto writable = tx.sheet_mut(*index);
        if (!writable) return std::unexpected(writable.error());
        (*writable)->protection.write().reset();
        return Json();
    });
}

// Without `on` the state is toggled. A password has two roles here: when protecting it becomes the
// new one, when unprotecting it must match the stored one.
CommandResult protect_workbook(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Workbook& wb = (*doc)->workbook();
    const bool current = wb.protected_structure;
    const std::optional<bool> on = param_bool(params, "on");
    const bool target = on.value_or(!current);
    // Returns before the password is read. Protecting a workbook that is already protected
    // therefore does not replace its password; it has to be unprotected first.
    if (target == current) return Json{{"on", current}};
    // Stays empty when protection is turned off, so the commit below also clears the stored hash
    // and no old password outlives the protection.
    std::optional<model::PasswordHash> password;
    if (!target) {
        if (wb.structure_password)
            if (auto checked = check_stored_password(*wb.structure_password, params); !checked)
                return std::unexpected(checked.error());
    } else {
        auto hash = hash_new_password(params);
        if (!hash) return std::unexpected(hash.error());
        password = std::move(*hash);
    }
    // Flag and hash change in the same commit, so undo treats them as one step and neither is
    // stored without the other.
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        tx.workbook.protected_structure = target;
        tx.workbook.structure_password = std::move(password);
        return Json{{"on", target}};
    });
}

}  // namespace calvix::engine
