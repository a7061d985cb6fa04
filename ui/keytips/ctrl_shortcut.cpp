// ui/keytips/ctrl_shortcut.cpp — the Ctrl+key table (its dialogs here, its
// commands in their interface rows) and the selection rules of its insert
// and delete keys.
#include "ui/keytips/ctrl_shortcut.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "core/value.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/command_error.h"
#include "engine/display/cell_text.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/selection.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/keytip_context.h"
#include "ui/app_state/window_state.h"
#include "ui/command_rows/interface_rows.h"
#include "ui/toolkit/keys.h"

namespace calvix::ui::keytips {

namespace {

// Turns the clock's milliseconds into days, the unit of a date serial.
constexpr double kMillisPerDay = 86'400'000.0;
// The serial of 1 January 1970 in the 1900 date system, which moves a count from the Unix epoch
// onto the workbook's scale.
constexpr double kUnixEpochSerial = 25'569.0;
// Days between the two date systems: 1 January 1970 is 25,569 in the 1900 system and 24,107 in the
// 1904 one.
constexpr double k1904Offset = 1'462.0;
// The moment used when the clock cannot be read.
constexpr double kFallbackSerial = 46'302.5;

// The local moment as a serial of the workbook's date system.
double now_serial(const Clock& clock, const model::Workbook& workbook) {
    const std::optional<double> millis = clock.now_millis();
    // 43,200,000 milliseconds are half a day and give 25,569.5, noon on the first day. The
    // fallback is a 1900 serial too, so the 1904 shift below applies to both.
    double serial = millis ? *millis / kMillisPerDay + kUnixEpochSerial : kFallbackSerial;
    if (workbook.date_system == model::DateSystem::D1904) serial -= k1904Offset;
    return serial;
}

// The limits are the last valid indexes, so a range must touch all four edges. The tests here
// expect `start` to be the upper left corner.
bool whole_sheet(const RangeRef& r) noexcept {
    return r.start.row == 0 && r.end.row == kLastRow && r.start.col == 0 && r.end.col == kLastCol;
}
// Leaves out the whole sheet, which spans all columns as well. Without that a full selection would
// count as rows and be inserted or deleted without the dialog.
bool whole_rows(const RangeRef& r) noexcept {
    return r.start.col == 0 && r.end.col == kLastCol && !whole_sheet(r);
}
bool whole_columns(const RangeRef& r) noexcept {
    return r.start.row == 0 && r.end.row == kLastRow && !whole_sheet(r);
}

// The Ctrl+key dialogs; the commands' keys are their interface rows'.
// The dialogs of Ctrl+F and Ctrl+H, and of Ctrl+Shift+Plus and Ctrl+Minus
// over cells that are not whole rows or columns.
constexpr DialogId kFind = DialogId::Find;
// Used both where the dialog is chosen and in ctrl_shortcut_dialogs, so the reported list agrees
// with what opens.
constexpr DialogId kInsertCells = DialogId::InsertCells;
constexpr DialogId kDeleteCells = DialogId::DeleteCells;

struct DialogKey {
    KeyChord chord;
    DialogId dialog;
};

// Fixes what the rows share: Ctrl without Alt, the CtrlKeys table and no parameters.
constexpr DialogKey dialog_key(toolkit::Key key, ChordShift shift, DialogId dialog) {
    return {KeyChord{key, ChordMods::Ctrl, shift, ChordTable::CtrlKeys, {}}, dialog};
}

// Searched after the switch in ctrl_shortcut and before the commands' chords, so a row here wins
// over a command on the same chord.
constexpr DialogKey kDialogKeys[] = {
    dialog_key(toolkit::Key::Num1, ChordShift::Any, DialogId::FormatCells),
    dialog_key(toolkit::Key::F, ChordShift::No, kFind),
    dialog_key(toolkit::Key::G, ChordShift::Any, DialogId::GoTo),
    dialog_key(toolkit::Key::K, ChordShift::Any, DialogId::InsertLink),
};

// For commands without parameters. The flag asks the window to bring the active cell into view;
// opening a dialog does not set it.
void run_command(const KeytipContext& keys, std::string_view id) {
    keys.commands.dispatch(std::string(id), nlohmann::json::object());
    keys.window.reveal_active_cell = true;
}

}  // namespace

std::vector<DialogId> ctrl_shortcut_dialogs() {
    std::vector<DialogId> out;
    for (const DialogKey& row : kDialogKeys) out.push_back(row.dialog);
    // Dialogs opened by the switch in ctrl_shortcut have no table row and are added by hand. Find
    // therefore appears twice, for Ctrl+F and for Ctrl+H.
    for (const DialogId dialog : {kFind, kInsertCells, kDeleteCells}) out.push_back(dialog);
    return out;
}

// The result holds either a dialog or a command id, and the caller tests `dialog` first.
CellsTarget cells_shortcut_target(const engine::Selection* selection, bool insert) {
    const CellsTarget dialog{insert ? kInsertCells : kDeleteCells, {}};
    if (!selection) return dialog;
    const auto& ranges = selection->ranges;
    // Insertion runs a command for a single range only; two separate blocks of whole rows get the
    // dialog.
    if (insert) {
        if (ranges.size() == 1 && whole_rows(ranges[0]))
            return {std::nullopt, engine::command_ids::kHomeInsertRows};
        if (ranges.size() == 1 && whole_columns(ranges[0]))
            return {std::nullopt, engine::command_ids::kHomeInsertColumns};
        return dialog;
    }
    // Deletion accepts several ranges if they are all of one kind. Whole rows mixed with whole
    // columns fail both tests and get the dialog.
    if (std::ranges::all_of(ranges, whole_rows))
        return {std::nullopt, engine::command_ids::kHomeDeleteRows};
    if (std::ranges::all_of(ranges, whole_columns))
        return {std::nullopt, engine::command_ids::kHomeDeleteColumns};
    return dialog;
}

std::string today_entry_text(const Clock& clock, const model::Workbook& workbook) {
    // Dropping the fraction leaves the day alone: 25,569.75 becomes 25,569.
    const double day = std::floor(now_serial(clock, workbook));
    return engine::format_value_text(workbook, Value::number(day), "m/d/yyyy");
}

std::string time_entry_text(const Clock& clock, const model::Workbook& workbook) {
    const double serial = now_serial(clock, workbook);
    // Keeps only the fraction, the time of day: 25,569.75 leaves 0.75, shown as 6:00 PM.
    return engine::format_value_text(workbook, Value::number(serial - std::floor(serial)),
                                     "h:mm AM/PM");
}

void ctrl_shortcut(const KeytipContext& keys, toolkit::Key key, const toolkit::Modifiers& modifiers,
                   const Clock& clock) {
    const bool shift = modifiers.shift;
    // A macro's Ctrl+Shift letter comes before the table's; the program's
    // own letters never reach a macro.
    if (shift && keys.services.run_macro_for_shortcut_key(toolkit::key_name(key))) return;
    auto doc = engine::active_document(keys.engine);
    // True only when there is a document as well, which is what allows `*doc` to be read for the
    // selection below.
    const bool window = engine::active_window(keys.engine).has_value() && doc.has_value();
    switch (key) {
        case toolkit::Key::Minus:
        case toolkit::Key::Plus:
        case toolkit::Key::Equals: {
            const bool insert = key != toolkit::Key::Minus;
            // Equals and Plus count as the same key here, and without Shift neither does anything;
            // the return also keeps them from the tables below.
            if (insert && !shift) return;
            const CellsTarget target =
                cells_shortcut_target(window ? &(*doc)->selection : nullptr, insert);
            if (target.dialog)
                keys.commands.open_dialog(*target.dialog, nlohmann::json::object());
            else
                run_command(keys, target.command);
            return;
        }
        case toolkit::Key::Semicolon: {
            // Gives the date a workbook to be formatted with when no document is active. It is
            // declared outside the conditional so that the reference stays valid through the call.
            const model::Workbook fallback;
            const model::Workbook& workbook = doc ? (*doc)->workbook() : fallback;
            keys.services.begin_cell_edit(today_entry_text(clock, workbook));
            return;
        }
        // Ctrl+H shares the Find dialog and differs by the `replace` parameter, which a
        // kDialogKeys row could not carry.
        case toolkit::Key::H:
            keys.commands.open_dialog(DialogId::Find, nlohmann::json{{"replace", true}});
            return;
        case toolkit::Key::P:
            keys.commands.show_error(engine::CommandError::not_available(
                engine::command_ids::kFilePrint,
                "submitting a print job is not available in this version yet"));
            return;
        default:
            break;
    }
    for (const DialogKey& row : kDialogKeys)
        if (row.chord.matches(key, ChordMods::Ctrl, shift)) {
            keys.commands.open_dialog(row.dialog, nlohmann::json::object());
            return;
        }
    // Reached only when neither the switch nor a dialog row took the key; without a hit the press
    // has no effect.
    if (const ChordHit hit = find_chord(ChordTable::CtrlKeys, key, ChordMods::Ctrl, shift); hit.row)
        run_command(keys, hit.row->id);
}

}  // namespace calvix::ui::keytips
