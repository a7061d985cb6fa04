// ui/grid/keyboard/grid_keys.cpp — the grid's keyboard handler.
#include "ui/grid/keyboard/grid_keys.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/display/cell_text.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/rules/data_validation.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/documents_state.h"
#include "ui/app_state/editors_state.h"
#include "ui/app_state/grid_keys_context.h"
#include "ui/app_state/window_state.h"
#include "ui/formula_bar/keyboard_focus.h"
#include "ui/grid/keyboard/checkbox_cell.h"
#include "ui/keymap/key_map.h"
#include "ui/keytips/ctrl_shortcut.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/program_ids.h"

namespace calvix::ui {

namespace {

// True when a rule that offers the in-cell list covers the cell.
bool offers_in_cell_list(const model::Sheet& sheet, CellRef cell) noexcept {
    // A rule that covers the cell without offering the list does not end the search; a later rule
    // can still answer true.
    for (const model::Validation& v : *sheet.validations)
        if (v.in_cell_dropdown && std::any_of(v.ranges.begin(), v.ranges.end(),
                                              [&](const RangeRef& r) { return r.contains(cell); }))
            return true;
    return false;
}

constexpr toolkit::Key kF2 = toolkit::Key::F2;
// Counts up from F1, so function_key(9) is F1 + 8. This relies on the toolkit numbering its
// function keys in one unbroken run.
constexpr toolkit::Key function_key(int n) {
    return static_cast<toolkit::Key>(static_cast<int>(toolkit::Key::F1) + n - 1);
}

// Command counts as Ctrl, so either modifier reaches the same shortcuts.
bool ctrl_of(const toolkit::Modifiers& m) {
    return m.ctrl || m.command;
}

// Typing is rejected whole when it holds a control character.
bool typeable(std::string_view text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Works on bytes, which is enough for UTF-8: the bytes of a multi-byte character are all
        // 0x80 or above, so é (C3 A9) passes while a tab or DEL rejects the whole text.
        if (b < 0x20 || b == 0x7F) return false;
        // U+0080 to U+009F: C2 80 … C2 9F.
        if (b == 0xC2 && i + 1 < text.size()) {
            const auto n = static_cast<unsigned char>(text[i + 1]);
            // C2 85 is refused here, while C2 A9 (©) passes because A9 lies above 9F.
            if (n >= 0x80 && n <= 0x9F) return false;
        }
    }
    return true;
}

// grid_keys asks this once, before its loop starts erasing events, so the answer covers the whole
// frame.
bool has_text_event(const std::vector<toolkit::InputEvent>& events) {
    return std::any_of(events.begin(), events.end(), [](const toolkit::InputEvent& e) {
        return std::holds_alternative<toolkit::TextEvent>(e);
    });
}

// AltGr typing arrives as Ctrl+Alt with a text event (never on macOS).
bool altgr_typing(const toolkit::KeyEvent& key, bool text) {
#ifdef __APPLE__
    (void)key;
    (void)text;
    return false;
#else
    // The text event is what tells typing from a shortcut: Ctrl+Alt with no text in the frame
    // still goes to the keyboard map.
    return key.modifiers.ctrl && key.modifiers.alt && text;
#endif
}

// A copy of the document's selection, so commands run while a key is being handled do not change
// it. Backspace relies on this when it looks at the ranges after its clear command.
struct KeySelection {
    CellRef active, anchor;
    std::vector<RangeRef> ranges;
    bool window = false;
};

// Without an active document or window the defaults come back, with no ranges and `window` false.
KeySelection selection_of(const engine::Engine& engine) {
    KeySelection s;
    auto doc = engine::active_document(engine);
    if (!doc || !engine::active_window(engine)) return s;
    s.active = (*doc)->selection.active;
    s.anchor = (*doc)->selection.anchor;
    s.ranges = (*doc)->selection.ranges;
    s.window = true;
    return s;
}

std::int64_t saturating_floor(double x) {
    if (!(x > 0)) return 0;
    if (x >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::floor(x));
}

// For edits that start from a given text. Keys that open the editor without supplying one, such as
// F2, call begin_cell_edit with nullopt themselves.
void begin_edit(const GridKeysContext& keys, std::string text) {
    keys.services.begin_cell_edit(std::move(text), false);
}

// A sheet with no used range answers A1, so Ctrl+End and the select-to-last-cell action still have
// a target.
CellRef last_used_cell(const model::Sheet& sheet) {
    const auto used = sheet.used_range();
    return used ? used->end : CellRef{0, 0};
}

}  // namespace

void move_selection(bool extend, bool jump, const GridKeysContext& keys, std::int64_t row_step,
                    std::int64_t col_step) {
    (void)engine::run_command_text(
        keys.engine, engine::command_ids::kSelectionMove,
        Json{{"dr", row_step}, {"dc", col_step}, {"extend", extend}, {"jump", jump}});
    // Set whether or not the command succeeded, because its result is dropped.
    keys.window.reveal_active_cell = true;
}

void select_with_anchor(const GridKeysContext& keys, CellRef anchor, CellRef active,
                        CellRef corner) {
    // Rows and columns are ordered separately, so the corner may lie on any side of the anchor:
    // anchor C5 with corner A2 gives A2:C5, and anchor A5 with corner C2 gives A2:C5 too.
    const RangeRef range{
        CellRef{std::min(anchor.row, corner.row), std::min(anchor.col, corner.col)},
        CellRef{std::max(anchor.row, corner.row), std::max(anchor.col, corner.col)}};
    (void)engine::run_command_text(keys.engine, engine::command_ids::kSelectionSet,
                                   Json{{"range", range.to_a1()}, {"active", active.to_a1()}});
    // The command carries just the range and the active cell, so the anchor is written into the
    // document directly, and after the command so that this value is the one that stays. The next
    // select-to key reads it back through selection_of and pivots on the same cell.
    if (auto doc = engine::active_document(keys.engine)) (*doc)->selection.anchor = anchor;
    keys.window.reveal_active_cell = true;
}

std::string value_text_general(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                               const model::Workbook& workbook) {
    // The cell's own number format plays no part: 0.5 shown as 50% comes back as 0.5.
    const Value value = sheet.value_at(row, col);
    if (value.is_empty()) return {};
    return engine::format_value_text(workbook, value, "General");
}

// Handles images and shapes as well as charts. Delete and Backspace try this before they touch any
// cell.
bool delete_selected_object(const GridKeysContext& keys, const model::Sheet& sheet) {
    if (!keys.window.selected_object) return false;
    const std::uint32_t id = *keys.window.selected_object;
    const auto holds = [id](const auto& objects) {
        return std::any_of(objects.begin(), objects.end(),
                           [id](const auto& o) { return o.id == id; });
    };
    // The window stores an id without its kind, but the command needs both, so the sheet's lists
    // are searched in the order charts, images, shapes, and the first one holding the id decides.
    const char* kind = holds(*sheet.charts)   ? "chart"
                       : holds(*sheet.images) ? "image"
                       : holds(*sheet.shapes) ? "shape"
                                              : nullptr;
    // An id that is not on this sheet leaves the object selection as it is and returns false, so
    // the caller goes on to clear cells instead.
    if (!kind) return false;
    keys.commands.dispatch(engine::command_ids::kObjectDelete, Json{{"kind", kind}, {"id", id}});
    // Comes after the command so that the next Delete acts on the cells and not on the id just
    // deleted.
    keys.services.clear_object_selection();
    return true;
}

// Works directly on context.events(): an event that is handled gets erased, and one that is not
// stays in the list. The checks at the top return before any event is looked at, so a frame the
// grid does not own keeps its events whole.
void grid_keys(const GridKeysContext& keys, toolkit::Context& context,
               const grid::GridGeometry& geometry, const model::Sheet& sheet, const Clock& clock) {
    WindowUiState& window = keys.window;
    // 1. Whether the grid owns the keyboard.
    const bool idle = !window.cell_edit && !window.text_box_edit;
    KeyboardFocus focus = keyboard_focus(context);
    const bool on_editor =
        focus.is(ids::kCellEditor) || focus.is(ids::kFormulaBar) || focus.is(ids::kTextBoxEditor);
    // Focus on an editor while no edit is open is left over from an edit that has ended. It is
    // asked back for the grid and then read again, since the checks below depend on it.
    if (idle && on_editor) {
        request_keyboard_focus(context, kGridFocus);
        focus = keyboard_focus(context);
    }
    if (!idle || window.dialog || focus.owner == FocusOwner::Other) return;
    // on_editor was worked out before focus was asked back, so the grid goes on in this frame even
    // if the new reading still names the editor.
    if (focus.owner == FocusOwner::Ours && !focus.is(kGridFocus) && !on_editor) return;
    // The message box and the waiting macro question take the keys.
    if (window.message_box || keys.editors.macro_question.has_value()) return;
    // A menu open over the grid takes the keys (Escape closes it).
    if (window.cell_menu || window.header_menu || window.fill_menu || window.filter_dropdown ||
        window.validation_list)
        return;
    // Asked for after all the refusals above, so the grid does not pull focus to itself while a
    // dialog, message box or menu is open.
    if (focus.owner == FocusOwner::Nobody) request_keyboard_focus(context, kGridFocus);

    // Per-frame values.
    const float zoom = geometry.zoom > 0 ? geometry.zoom : 1;
    // The floor of 1 keeps the page sizes below from dividing by zero.
    const double row_h = std::max<double>(sheet.default_row_height, 1);
    const double col_w = std::max<double>(sheet.default_col_width, 1);
    // The screen height is divided by the zoom and then by the default row height: 600 at zoom 1.5
    // with rows of 20 gives 400 / 20 = 20 rows. Rows with their own height are not considered, and
    // a very low window still pages by one row.
    const std::int64_t rows_per_page =
        std::max<std::int64_t>(1, saturating_floor(geometry.cells.height() / zoom / row_h));
    // Frozen columns are subtracted because they do not scroll: width 1000 with 200 frozen, at
    // zoom 1 and columns of 64, gives 800 / 64 = 12.5, so 12 columns. The inner floor of 1 covers
    // frozen columns wider than the window.
    const std::int64_t columns_per_page = std::max<std::int64_t>(
        1,
        saturating_floor(
            std::max(1.0, double(geometry.cells.width() - geometry.frozen_width) / zoom) / col_w));
    // Column numbers grow leftwards on a right-to-left sheet, so there the left arrow adds one
    // column and the right arrow takes one away.
    const std::int64_t left = sheet.right_to_left ? 1 : -1, right = -left;

    std::vector<toolkit::InputEvent>& events = context.events();
    const bool text_present = has_text_event(events);
    // One such press anywhere in the frame holds back the frame's text, so the character belonging
    // to a shortcut does not open an edit. Presses with Alt are left out because AltGr typing
    // arrives as Ctrl+Alt and its text must get through.
    bool typing_suppressed =
        std::any_of(events.begin(), events.end(), [](const toolkit::InputEvent& e) {
            const auto* k = std::get_if<toolkit::KeyEvent>(&e);
            return k && k->pressed && !k->modifiers.alt &&
                   (ctrl_of(k->modifiers) || (k->modifiers.shift && k->key == toolkit::Key::Space));
        });

    // There is no increment here: erasing event i moves the next one into its place, so only the
    // branches that leave an event in the list step `i` forward.
    for (std::size_t i = 0; i < events.size();) {
        // A copy, because the pointers taken from it below are still read after take() has erased
        // the original from the vector.
        const toolkit::InputEvent event = events[i];
        const auto take = [&] { events.erase(events.begin() + static_cast<std::ptrdiff_t>(i)); };
        // 2. Clipboard events and typing.
        if (std::holds_alternative<toolkit::CopyEvent>(event) ||
            std::holds_alternative<toolkit::CutEvent>(event)) {
            take();
            keys.services.copy_to_clipboard(context,
                                            std::holds_alternative<toolkit::CopyEvent>(event)
                                                ? engine::command_ids::kEditCopy
                                                : engine::command_ids::kEditCut);
            continue;
        }
        if (const auto* paste = std::get_if<toolkit::PasteEvent>(&event)) {
            take();
            if (paste->text.empty())
                keys.services.paste();
            else
                keys.services.paste_external(paste->text);
            continue;
        }
        if (const auto* text = std::get_if<toolkit::TextEvent>(&event)) {
            if (typing_suppressed || !typeable(text->text)) {
                // Text that is held back or not typeable stays in the list instead of being taken.
                ++i;
                continue;
            }
            take();
            begin_edit(keys, text->text);
            // The edit has begun, so the rest of the frame's events are left in the list; handling
            // them here would move or change the selection under the new editor.
            return;
        }
        const auto* key = std::get_if<toolkit::KeyEvent>(&event);
        if (!key || !key->pressed) {
            ++i;
            continue;
        }
        const toolkit::Modifiers& m = key->modifiers;
        const bool ctrl = ctrl_of(m), shift = m.shift, alt = m.alt;
        // Read again for each press, because an earlier key in the same frame may have moved the
        // selection.
        const KeySelection sel = selection_of(keys.engine);
        auto doc = engine::active_document(keys.engine);
        const model::Workbook* workbook = doc ? &(*doc)->workbook() : nullptr;

        // 3–4. The keyboard map.
        if (!altgr_typing(*key, text_present)) {
            if (auto action = keymap::key_to_command(key->key, key->physical, alt, ctrl, shift)) {
                take();
                // A mapped key also holds back text events that come later in the frame, including
                // keys mapped with Alt or with no modifier, which the test before the loop does
                // not cover.
                typing_suppressed = true;
                std::visit(
                    [&](const auto& a) {
                        using A = std::decay_t<decltype(a)>;
                        if constexpr (std::is_same_v<A, keymap::Command>) {
                            keys.commands.dispatch(std::string(a.id), a.params);
                            window.reveal_active_cell = true;
                        } else if constexpr (std::is_same_v<A, keymap::OpenDialog>) {
                            keys.commands.open_dialog(a.dialog, a.params);
                        } else if constexpr (std::is_same_v<A, keymap::InsertTime>) {
                            // An empty workbook takes the place of the active one when no document
                            // is open, since time_entry_text needs one to read.
                            const model::Workbook fallback;
                            begin_edit(keys, keytips::time_entry_text(
                                                 clock, workbook ? *workbook : fallback));
                        } else if constexpr (std::is_same_v<A, keymap::FormulaFromAbove>) {
                            // The top row has no cell above it; the key is still taken there, and
                            // nothing else happens.
                            if (sel.active.row > 0 && workbook)
                                begin_edit(keys, engine::cell_edit_text(*workbook, sheet,
                                                                        sel.active.row - 1,
                                                                        sel.active.col));
                        } else if constexpr (std::is_same_v<A, keymap::ValueFromAbove>) {
                            if (sel.active.row > 0 && workbook)
                                begin_edit(keys, value_text_general(sheet, sel.active.row - 1,
                                                                    sel.active.col, *workbook));
                        } else if constexpr (std::is_same_v<A, keymap::SelectToSheetStart>) {
                            // The select-to actions keep the anchor and the active cell and differ
                            // just in the corner. With both at C5 this one selects A1:C5.
                            select_with_anchor(keys, sel.anchor, sel.active, CellRef{0, 0});
                        } else if constexpr (std::is_same_v<A, keymap::SelectToLastCell>) {
                            select_with_anchor(keys, sel.anchor, sel.active, last_used_cell(sheet));
                        } else if constexpr (std::is_same_v<A, keymap::SelectToRowStart>) {
                            select_with_anchor(keys, sel.anchor, sel.active,
                                               CellRef{sel.active.row, 0});
                        } else if constexpr (std::is_same_v<A, keymap::PageRight> ||
                                             std::is_same_v<A, keymap::PageLeft>) {
                            const std::int64_t dc = std::is_same_v<A, keymap::PageRight>
                                                        ? columns_per_page
                                                        : -columns_per_page;
                            (void)engine::run_command_text(
                                keys.engine, engine::command_ids::kSelectionMove,
                                Json{{"dr", 0}, {"dc", dc}, {"extend", shift}});
                            window.reveal_active_cell = true;
                        } else if constexpr (std::is_same_v<A, keymap::Zoom>) {
                            // Widened to 64 bits before the signed step is added, then held within
                            // 10 and 400: a zoom of 395 with a step of 10 gives 400.
                            const std::int64_t percent = std::clamp<std::int64_t>(
                                std::int64_t(sheet.zoom) + a.step, 10, 400);
                            keys.commands.dispatch(engine::command_ids::kViewZoom,
                                                   Json{{"percent", percent}});
                        } else if constexpr (std::is_same_v<A, keymap::OpenDropDown>) {
                            // A filter button opens its drop-down below the
                            // cell, as a click on the button does.
                            const CellRef at = sel.active;
                            // A cell with both a filter button and a validation list opens the
                            // filter. The request leaves its screen point empty and sets the last
                            // flag, which makes interact_grid fill the point in from the geometry
                            // once this handler has returned.
                            if (sheet.has_filter_button(at.row, at.col))
                                window.filter_dropdown = grid::FilterDropdownRequest{
                                    at.col, at.row, {}, context.frame_number(), true};
                            else if (offers_in_cell_list(sheet, at))
                                window.validation_list = at;
                        }
                        // ContextMenu opens by a request that the grid's
                        // pointer side owns.
                    },
                    *action);
                // A mapped key ends here even if its action did nothing, so it does not reach the
                // switch below.
                continue;
            }
        }

        // 5. The grid's own keys.
        switch (key->key) {
            case toolkit::Key::ArrowDown:
            case toolkit::Key::ArrowUp:
                take();
                // Shift extends the selection and Ctrl jumps; move_selection takes these two flags
                // ahead of the steps.
                move_selection(shift, ctrl, keys, key->key == toolkit::Key::ArrowDown ? 1 : -1, 0);
                continue;
            case toolkit::Key::ArrowLeft:
            case toolkit::Key::ArrowRight:
                take();
                move_selection(shift, ctrl, keys, 0,
                               key->key == toolkit::Key::ArrowLeft ? left : right);
                continue;
            case toolkit::Key::PageDown:
            case toolkit::Key::PageUp: {
                take();
                const bool down = key->key == toolkit::Key::PageDown;
                // Ctrl changes sheets here, so it is not passed on as a jump, and the page step
                // below goes out with jump off.
                if (ctrl)
                    keys.commands.dispatch(down ? engine::command_ids::kSheetNext
                                                : engine::command_ids::kSheetPrevious,
                                           Json::object());
                else
                    move_selection(shift, false, keys, down ? rows_per_page : -rows_per_page, 0);
                continue;
            }
            case toolkit::Key::Home: {
                take();
                // Plain Home keeps the row and goes to its first column. With Ctrl the target is
                // the first cell past the frozen panes: one frozen row and two frozen columns give
                // C2, and no freeze gives A1.
                CellRef to{sel.active.row, 0};
                if (ctrl)
                    to = sheet.freeze ? CellRef{sheet.freeze->first, sheet.freeze->second}
                                      : CellRef{};
                (void)engine::run_command_text(keys.engine, engine::command_ids::kSelectionSet,
                                               Json{{"cell", to.to_a1()}});
                window.reveal_active_cell = true;
                continue;
            }
            case toolkit::Key::End:
                // Plain End leaves the switch, fails the Ctrl test after it and stays in the list.
                if (!ctrl) break;
                take();
                (void)engine::run_command_text(keys.engine, engine::command_ids::kSelectionSet,
                                               Json{{"cell", last_used_cell(sheet).to_a1()}});
                window.reveal_active_cell = true;
                continue;
            case toolkit::Key::Escape:
                take();
                // The mark is dropped in every case, while the command below goes out only if the
                // engine holds a copy or a loaded format painter.
                keys.documents.copy_mark.reset();
                // Esc ends copy mode: the engine drops the copy, which the
                // marquee and the paste hint are drawn from, and the format
                // painter's pick (Cancel Copy).
                if (engine::clipboard_held(keys.engine) ||
                    engine::format_painter_loaded(keys.engine))
                    keys.commands.dispatch(engine::command_ids::kEditClearClipboard,
                                           Json::object());
                continue;
            case toolkit::Key::Tab:
                take();
                keys.services.move_after_edit(0, shift ? -1 : 1);
                continue;
            case toolkit::Key::Enter:
                take();
                if (alt || ctrl) {
                    // With no text passed, this opens the editor the same way F2 does.
                    keys.services.begin_cell_edit(std::nullopt, false);
                } else if (!shift &&
                           (keys.documents.copy_mark || engine::clipboard_held(keys.engine))) {
                    // The copy mark is the engine's copy as the marquee and
                    // the status bar show it, whichever way it was made: one
                    // paste, and copy mode ends.
                    keys.commands.dispatch(engine::command_ids::kEditPaste, Json::object());
                    keys.documents.copy_mark.reset();
                    // Asked again after the paste, so the clear command is sent only if the engine
                    // still holds the copy.
                    if (engine::clipboard_held(keys.engine))
                        keys.commands.dispatch(engine::command_ids::kEditClearClipboard,
                                               Json::object());
                    window.reveal_active_cell = true;
                } else {
                    // Shift+Enter comes here in copy mode as well, so it moves up without pasting.
                    keys.services.move_after_edit(shift ? -1 : 1, 0);
                }
                continue;
            case kF2:
                take();
                keys.services.begin_cell_edit(std::nullopt, false);
                continue;
            case toolkit::Key::Backspace:
            case toolkit::Key::Delete: {
                take();
                // A deleted object ends the key's work; going on would clear the selected cells
                // too.
                if (delete_selected_object(keys, sheet)) continue;
                keys.commands.dispatch(engine::command_ids::kEditClearContents, Json::object());
                // Read from the copy taken before the clear command. Backspace on B2 alone clears
                // it and opens an empty edit, while on B2:B4 it just clears; Delete does not open
                // an edit in either case.
                const bool one_cell =
                    sel.ranges.size() == 1 && sel.ranges[0].start == sel.ranges[0].end;
                // A message box open at the start would have ended the handler, so one found here
                // was raised since then, and an edit must not open beneath it.
                if (key->key == toolkit::Key::Backspace && (one_cell || sel.ranges.empty()) &&
                    !window.message_box)
                    begin_edit(keys, "");
                continue;
            }
            case toolkit::Key::Space:
                // With a modifier the key leaves the switch: Ctrl+Space goes on to ctrl_shortcut,
                // and Shift+Space alone stays in the list.
                if (shift || ctrl) break;
                if (is_checkbox_cell(sheet, keys.engine)) {
                    take();
                    keys.commands.dispatch(engine::command_ids::kCellToggleCheckbox,
                                           Json::object());
                    // The space the key types must not also start an edit.
                    typing_suppressed = true;
                    continue;
                }
                // On an ordinary cell the press is left alone, and the space arrives as a text
                // event that starts the edit.
                ++i;
                continue;
            default:
                if (key->key == function_key(9)) {
                    take();
                    keys.commands.dispatch(engine::command_ids::kFormulasCalculateNow,
                                           Json::object());
                    continue;
                }
                // F8 without Alt goes on to the Ctrl test after the switch.
                if (key->key == function_key(8) && alt) {
                    take();
                    keys.commands.open_dialog(DialogId::Macros, Json::object());
                    continue;
                }
                // F4 without Ctrl is left in the list, while Ctrl+F4 goes on to ctrl_shortcut
                // below.
                if (key->key == function_key(4) && !ctrl) {
                    ++i;
                    continue;
                }
                break;
        }
        if (ctrl) {
            // AltGr typing also reports Ctrl, so without this test the press would run as a
            // shortcut. It is stepped over, and its text event starts the edit.
            if (altgr_typing(*key, text_present)) {
                ++i;
                continue;
            }
            take();
            // Receives the Ctrl presses that neither the keyboard map nor the switch claimed. The
            // event is already erased by now, so it is used up whatever the call does with it.
            keys.services.ctrl_shortcut(key->key, m, clock);
            continue;
        }
        // A key that nothing above claimed stays in the frame's list.
        ++i;
    }
}

}  // namespace calvix::ui
