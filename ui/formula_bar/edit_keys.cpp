// ui/formula_bar/edit_keys.cpp — the edit field's own keys.
#include "ui/formula_bar/edit_keys.h"

#include <variant>

#include "ui/editor/cell_editor.h"
#include "ui/editor/key_pointing.h"
#include "ui/formula_bar/field_editing.h"
#include "ui/formula_bar/reference_anchoring.h"

namespace calvix::ui {

namespace {

// Counted from F1, so the function keys must be consecutive enumerators in toolkit::Key: F1 + 2 is
// F3, F1 + 3 is F4.
constexpr toolkit::Key kF3 = static_cast<toolkit::Key>(static_cast<int>(toolkit::Key::F1) + 2);
constexpr toolkit::Key kF4 = static_cast<toolkit::Key>(static_cast<int>(toolkit::Key::F1) + 3);

// The command key counts as Ctrl, so the shortcuts below also work with a macOS keyboard.
bool ctrl_of(const toolkit::Modifiers& m) {
    return m.ctrl || m.command;
}

bool is_arrow(toolkit::Key k) {
    return k == toolkit::Key::ArrowUp || k == toolkit::Key::ArrowDown ||
           k == toolkit::Key::ArrowLeft || k == toolkit::Key::ArrowRight;
}

// Removes every press that `take` accepts; true when one was removed.
template <class Take>
bool take_presses(std::vector<toolkit::InputEvent>& events, Take take) {
    // The predicate runs once per event, in input order, so `take` may also count or record what
    // it accepts. Releases and text events never reach it and stay in the list.
    const auto removed = std::erase_if(events, [&](const toolkit::InputEvent& e) {
        const auto* key = std::get_if<toolkit::KeyEvent>(&e);
        return key && key->pressed && take(*key);
    });
    return removed > 0;
}

// The pointer goes into `events` and is invalid once the list is changed; use it only before the
// next take_presses.
const toolkit::KeyEvent* first_press(const std::vector<toolkit::InputEvent>& events,
                                     toolkit::Key k) {
    for (const toolkit::InputEvent& e : events)
        if (const auto* key = std::get_if<toolkit::KeyEvent>(&e);
            key && key->pressed && key->key == k)
            return key;
    return nullptr;
}

}  // namespace

// Each step sees only the presses that earlier steps left, so the order of the steps is part of
// the rules: Alt+Enter must go before the commits, which would take it as a plain Enter, and the
// candidates' Up and Down must go before the arrows that point or enter. Whatever is still in
// `events` afterwards reaches apply_field_events, where an arrow moves the caret and Backspace
// erases.
EditKeys take_edit_keys(std::vector<toolkit::InputEvent>& events, CellEditor& editor,
                        FieldHistory& history, const EditKeyContext& where) {
    EditKeys out;
    // Read before the line breaks below edit the text, so Tab is judged by the list that was open
    // when the frame began.
    const bool candidates = !editor.candidates.empty();

    // Alt+Enter (also with Ctrl): a line break at the caret.
    std::size_t breaks = 0;
    take_presses(events, [&](const toolkit::KeyEvent& k) {
        if (k.key != toolkit::Key::Enter || !k.modifiers.alt) return false;
        ++breaks;
        return true;
    });
    for (std::size_t i = 0; i < breaks; ++i) {
        // One snapshot per break lets undo take them back singly. The first break replaces the
        // selection; the following ones go in at the caret it left.
        push_field_undo(history, editor);
        replace_selection(editor, "\n");
        editor.caret_moved = true;
        out.text_changed = true;
    }

    // The commits: Ctrl+Shift+Enter over Ctrl+Enter over Enter and Tab.
    bool array = false, fill = false;
    std::optional<bool> enter_up, tab_left;
    take_presses(events, [&](const toolkit::KeyEvent& k) {
        if (k.key == toolkit::Key::Enter && ctrl_of(k.modifiers)) {
            (k.modifiers.shift ? array : fill) = true;
            return true;
        }
        if (k.key == toolkit::Key::Enter) {
            // With several presses in one frame the first one's Shift decides the direction; the
            // others are removed without effect.
            if (!enter_up) enter_up = k.modifiers.shift;
            return true;
        }
        if (k.key == toolkit::Key::Tab && !ctrl_of(k.modifiers)) {
            if (!tab_left) tab_left = k.modifiers.shift;
            return true;
        }
        return false;
    });
    if (array) {
        out.commit = EditCommit{0, 0, true, false};
    } else if (fill) {
        out.commit = EditCommit{0, 0, false, true};
    } else if (tab_left && candidates) {
        // Tab with candidates open completes the name and does not leave the cell. An Enter in the
        // same frame still commits, with the completed text.
        editor.accept_candidate();
        out.text_changed = true;
        if (enter_up) out.commit = EditCommit{*enter_up ? -1 : 1, 0};
    } else if (enter_up) {
        out.commit = EditCommit{*enter_up ? -1 : 1, 0};
    } else if (tab_left) {
        out.commit = EditCommit{0, *tab_left ? -1 : 1};
    }

    // Escape dismisses the candidates, then the proposal, then the edit.
    if (take_presses(events,
                     [](const toolkit::KeyEvent& k) { return k.key == toolkit::Key::Escape; })) {
        // Tests the list as it is now, not `candidates`, since Tab may just have accepted one.
        // Several Escapes in one frame count as a single step. When a commit was also recorded,
        // cell_edit_field looks at `cancel` first, so the entry is dropped.
        if (!editor.candidates.empty()) {
            editor.candidates.clear();
            editor.candidate_index = 0;
        } else if (editor.suggestion) {
            editor.suggestion.reset();
        } else {
            out.cancel = true;
        }
    }

    // Backspace or Delete drop a proposal without touching the text.
    if (editor.suggestion) {
        // Only one of the two keys is taken, Backspace if both were pressed; the press must not
        // stay in the input, or apply_field_events would also shorten the text.
        const toolkit::Key which = first_press(events, toolkit::Key::Backspace)
                                       ? toolkit::Key::Backspace
                                       : toolkit::Key::Delete;
        if (take_presses(events, [&](const toolkit::KeyEvent& k) { return k.key == which; }))
            editor.suggestion.reset();
    }

    // Up and Down walk the candidates.
    if (!editor.candidates.empty()) {
        long moves = 0;
        take_presses(events, [&](const toolkit::KeyEvent& k) {
            if (k.key != toolkit::Key::ArrowUp && k.key != toolkit::Key::ArrowDown) return false;
            moves += k.key == toolkit::Key::ArrowDown ? 1 : -1;
            return true;
        });
        const long n = static_cast<long>(editor.candidates.size());
        // The remainder of a negative number is negative in C++, hence the added n before the
        // second remainder. With 5 candidates and index 0, one Up gives -1, then 4, the last; one
        // Down from 4 gives 5, then 0.
        editor.candidate_index = static_cast<std::size_t>(
            ((static_cast<long>(editor.candidate_index) + moves) % n + n) % n);
    }

    // The arrows of a typed entry in the cell point or enter.
    if (editor.typed && where.in_cell) {
        for (const toolkit::InputEvent& e : events) {
            const auto* k = std::get_if<toolkit::KeyEvent>(&e);
            if (!k || !k->pressed || !is_arrow(k->key) || ctrl_of(k->modifiers)) continue;
            std::int64_t dr = 0, dc = 0;
            if (k->key == toolkit::Key::ArrowUp) dr = -1;
            if (k->key == toolkit::Key::ArrowDown) dr = 1;
            if (k->key == toolkit::Key::ArrowLeft) dc = -1;
            if (k->key == toolkit::Key::ArrowRight) dc = 1;
            // In a right-to-left sheet the columns run the other way: Left becomes column step +1.
            // Rows are unaffected, and the flip serves pointing and entering alike.
            if (where.right_to_left) dc = -dc;
            // Asked again for each arrow, because pointing has just changed the text.
            if (editor.accepts_reference()) {
                point_with_arrow_keys(editor, dr, dc, k->modifiers.shift, where.active_sheet);
                out.pointed = out.text_changed = true;
            } else if (!out.commit) {
                // An Enter or Tab commit found above is kept over the arrow's. The last `true` is
                // by_arrow, which makes cell_edit_field put tab_return back if the entry is
                // refused.
                out.commit = EditCommit{dr, dc, false, false, true};
                break;
            }
        }
        // Left in the input, these arrows would move the caret once more in apply_field_events.
        if (out.pointed)
            take_presses(events, [](const toolkit::KeyEvent& k) { return is_arrow(k.key); });
    }

    // F4 cycles the anchoring of the reference at the caret.
    const std::size_t f4 = std::erase_if(events, [](const toolkit::InputEvent& e) {
        const auto* k = std::get_if<toolkit::KeyEvent>(&e);
        return k && k->pressed && k->key == kF4 && !ctrl_of(k->modifiers);
    });
    for (std::size_t i = 0; i < f4; ++i) {
        // Taken before the change, so each press that alters the reference can be undone
        // separately.
        push_field_undo(history, editor);
        if (cycle_anchoring_at_caret(editor)) out.text_changed = true;
    }

    out.paste_name = take_presses(
        events, [](const toolkit::KeyEvent& k) { return k.key == kF3 && !ctrl_of(k.modifiers); });

    // Ctrl+Shift+A: the argument names; the field's undo brings back the
    // text from before.
    if (take_presses(events, [](const toolkit::KeyEvent& k) {
            return k.key == toolkit::Key::A && ctrl_of(k.modifiers) && k.modifiers.shift;
        })) {
        // Copied first because the call rewrites the text. It enters the history only on success,
        // so a refused call leaves the redo steps intact. The press is gone either way; otherwise
        // apply_field_events would read it as Ctrl+A and select the whole text.
        const FieldSnapshot before{editor.text, editor.caret};
        if (editor.insert_argument_names(where.language)) {
            history.undo.push_back(before);
            history.redo.clear();
            out.text_changed = true;
        }
    }
    out.expand_bar = take_presses(events, [](const toolkit::KeyEvent& k) {
        return k.key == toolkit::Key::U && ctrl_of(k.modifiers) && k.modifiers.shift;
    });
    return out;
}

}  // namespace calvix::ui
