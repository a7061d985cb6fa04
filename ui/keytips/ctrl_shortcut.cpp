// ui/keytips/ctrl_shortcut.cpp — the Ctrl+key table and the selection rules
// of its insert and delete keys.
#include "ui/keytips/ctrl_shortcut.h"

#include <algorithm>
#include <cmath>

#include "core/limits.h"
#include "core/value.h"
#include "engine/cmd/command_ids.h"
#include "engine/commands/command_error.h"
#include "engine/display/cell_text.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/selection.h"
#include "model/workbook.h"
#include "ui/app/app_access.h"
#include "ui/app/window_state.h"
#include "ui/macro_run/macro_run.h"
#include "ui/toolkit/keys.h"

namespace calvix::ui::keytips {

namespace {

constexpr double kMillisPerDay = 86'400'000.0;
constexpr double kUnixEpochSerial = 25'569.0;
constexpr double k1904Offset = 1'462.0;
// The moment used when the clock cannot be read.
constexpr double kFallbackSerial = 46'302.5;

// The local moment as a serial of the workbook's date system.
double now_serial(const Clock& clock, const model::Workbook& workbook) {
    const std::optional<double> millis = clock.now_millis();
    double serial = millis ? *millis / kMillisPerDay + kUnixEpochSerial : kFallbackSerial;
    if (workbook.date_system == model::DateSystem::D1904) serial -= k1904Offset;
    return serial;
}

bool whole_sheet(const RangeRef& r) noexcept {
    return r.start.row == 0 && r.end.row == kLastRow && r.start.col == 0 && r.end.col == kLastCol;
}
bool whole_rows(const RangeRef& r) noexcept {
    return r.start.col == 0 && r.end.col == kLastCol && !whole_sheet(r);
}
bool whole_columns(const RangeRef& r) noexcept {
    return r.start.row == 0 && r.end.row == kLastRow && !whole_sheet(r);
}

struct Row {
    toolkit::Key key;
    // Without and with Shift: a command id or a dialog name (empty: none).
    std::string_view plain;
    bool plain_dialog;
    std::string_view shifted;
    bool shifted_dialog;
};

constexpr Row kRows[] = {
    {toolkit::Key::Backtick, engine::command_ids::kFormulasShowFormulas, false,
     engine::command_ids::kFormulasShowFormulas, false},
    {toolkit::Key::Num0, engine::command_ids::kHomeHideColumns, false,
     engine::command_ids::kHomeUnhideColumns, false},
    {toolkit::Key::Num1, "formatCells", true, "formatCells", true},
    {toolkit::Key::Num9, engine::command_ids::kHomeHideRows, false,
     engine::command_ids::kHomeUnhideRows, false},
    {toolkit::Key::A, engine::command_ids::kEditSelectAll, false,
     engine::command_ids::kEditSelectAll, false},
    {toolkit::Key::B, engine::command_ids::kHomeBold, false, engine::command_ids::kHomeBold, false},
    {toolkit::Key::D, engine::command_ids::kEditFillDown, false, engine::command_ids::kEditFillDown,
     false},
    {toolkit::Key::E, engine::command_ids::kEditFlashFill, false,
     engine::command_ids::kEditFlashFill, false},
    {toolkit::Key::F, "find", true, engine::command_ids::kDataFilter, false},
    {toolkit::Key::G, "goTo", true, "goTo", true},
    {toolkit::Key::I, engine::command_ids::kHomeItalic, false, engine::command_ids::kHomeItalic,
     false},
    {toolkit::Key::K, "insertLink", true, "insertLink", true},
    {toolkit::Key::N, engine::command_ids::kFileNew, false, engine::command_ids::kFileNew, false},
    {toolkit::Key::O, engine::command_ids::kFileOpen, false, engine::command_ids::kFileOpen, false},
    {toolkit::Key::R, engine::command_ids::kEditFillRight, false,
     engine::command_ids::kEditFillRight, false},
    {toolkit::Key::S, engine::command_ids::kFileSave, false, engine::command_ids::kFileSaveAs,
     false},
    {toolkit::Key::T, engine::command_ids::kInsertTable, false,
     engine::command_ids::kFormulasAutoSum, false},
    {toolkit::Key::U, engine::command_ids::kHomeUnderline, false,
     engine::command_ids::kHomeUnderline, false},
    {toolkit::Key::W, engine::command_ids::kFileClose, false, engine::command_ids::kFileClose,
     false},
    {toolkit::Key::Y, engine::command_ids::kEditRedo, false, engine::command_ids::kEditRedo, false},
    {toolkit::Key::Z, engine::command_ids::kEditUndo, false, engine::command_ids::kEditRedo, false},
};

void run_target(App& app, std::string_view id, bool dialog, nlohmann::json params) {
    if (dialog) {
        open_dialog_by_name(app, std::string(id), std::move(params));
        return;
    }
    dispatch(app, std::string(id), std::move(params));
    window_of(app).reveal_active_cell = true;
}

}  // namespace

CellsTarget cells_shortcut_target(const engine::Selection* selection, bool insert) {
    const std::string_view dialog = insert ? "insertCells" : "deleteCells";
    if (!selection) return {true, dialog};
    const auto& ranges = selection->ranges;
    if (insert) {
        if (ranges.size() == 1 && whole_rows(ranges[0]))
            return {false, engine::command_ids::kHomeInsertRows};
        if (ranges.size() == 1 && whole_columns(ranges[0]))
            return {false, engine::command_ids::kHomeInsertColumns};
        return {true, dialog};
    }
    if (std::ranges::all_of(ranges, whole_rows))
        return {false, engine::command_ids::kHomeDeleteRows};
    if (std::ranges::all_of(ranges, whole_columns))
        return {false, engine::command_ids::kHomeDeleteColumns};
    return {true, dialog};
}

std::string today_entry_text(const Clock& clock, const model::Workbook& workbook) {
    const double day = std::floor(now_serial(clock, workbook));
    return engine::format_value_text(workbook, Value::number(day), "m/d/yyyy");
}

std::string time_entry_text(const Clock& clock, const model::Workbook& workbook) {
    const double serial = now_serial(clock, workbook);
    return engine::format_value_text(workbook, Value::number(serial - std::floor(serial)),
                                     "h:mm AM/PM");
}

void ctrl_shortcut(App& app, toolkit::Key key, const toolkit::Modifiers& modifiers,
                   const Clock& clock) {
    const bool shift = modifiers.shift;
    // A macro's Ctrl+Shift letter comes before the table's; the program's
    // own letters never reach a macro.
    if (shift && run_macro_for_shortcut_key(app, toolkit::key_name(key))) return;
    auto doc = engine::active_document(engine_of(app));
    const bool window = engine::active_window(engine_of(app)).has_value() && doc.has_value();
    switch (key) {
        case toolkit::Key::Minus:
        case toolkit::Key::Plus:
        case toolkit::Key::Equals: {
            const bool insert = key != toolkit::Key::Minus;
            if (insert && !shift) return;
            const CellsTarget target =
                cells_shortcut_target(window ? &(*doc)->selection : nullptr, insert);
            run_target(app, target.id, target.dialog, nlohmann::json::object());
            return;
        }
        case toolkit::Key::Semicolon: {
            const model::Workbook fallback;
            const model::Workbook& workbook = doc ? (*doc)->workbook() : fallback;
            begin_cell_edit(app, today_entry_text(clock, workbook), false);
            return;
        }
        case toolkit::Key::H:
            open_dialog_by_name(app, "find", nlohmann::json{{"replace", true}});
            return;
        case toolkit::Key::P:
            show_error(app, engine::CommandError::not_available(
                                engine::command_ids::kFilePrint,
                                "submitting a print job is not available in this version yet")
                                .text());
            return;
        default:
            break;
    }
    for (const Row& row : kRows) {
        if (row.key != key) continue;
        if (shift)
            run_target(app, row.shifted, row.shifted_dialog, nlohmann::json::object());
        else
            run_target(app, row.plain, row.plain_dialog, nlohmann::json::object());
        return;
    }
}

}  // namespace calvix::ui::keytips
