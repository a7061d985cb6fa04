// ui/formula_bar/field_editing.cpp — typing and the caret keys of the edit
// field.
#include "ui/formula_bar/field_editing.h"

#include <algorithm>
#include <variant>

#include "ui/editor/cell_editor.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

// One control byte refuses the whole string: "a", tab, "b" is not typed even in part. Bytes from
// 0x80 up pass, so multi-byte UTF-8 characters are accepted. Empty text counts as not printable.
bool printable(std::string_view text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return !text.empty();
}

// Character indices, not bytes, in ascending order and clamped to the text, since caret or anchor
// may lie past its end. Caret 9 and anchor 2 in a text of 5 characters give 2 and 5.
std::pair<std::size_t, std::size_t> selection_bounds(const CellEditor& e) {
    const std::size_t n = char_count(e.text);
    return {std::min({e.caret, e.anchor, n}), std::min(std::max(e.caret, e.anchor), n)};
}

std::string selected_text(const CellEditor& e) {
    const auto [lo, hi] = selection_bounds(e);
    const std::size_t from = byte_offset_of(e.text, lo), to = byte_offset_of(e.text, hi);
    return e.text.substr(from, to - from);
}

// Judges a character by its first byte. Non-ASCII characters count as word characters, and so do
// the dot and the dollar sign, which keeps 1.5 or $A$1 in one piece; a colon, bracket or operator
// ends the word. An index at the end of the text gives false.
bool word_char(std::string_view text, std::size_t index) {
    const std::size_t at = byte_offset_of(text, index);
    if (at >= text.size()) return false;
    const auto c = static_cast<unsigned char>(text[at]);
    return c >= 0x80 || std::isalnum(c) || c == '_' || c == '.' || c == '$';
}

// The character index one word left or right of `from`.
std::size_t word_step(std::string_view text, std::size_t from, bool right) {
    // Both directions first cross the separators, then the word. In "=SUM(A1)" a step right from 0
    // passes "=" and stops at 4, after SUM; a step left from 8 passes ")" and stops at 5, before
    // A1.
    const std::size_t n = char_count(text);
    std::size_t i = std::min(from, n);
    if (right) {
        while (i < n && !word_char(text, i)) ++i;
        while (i < n && word_char(text, i)) ++i;
    } else {
        while (i > 0 && !word_char(text, i - 1)) --i;
        while (i > 0 && word_char(text, i - 1)) --i;
    }
    return i;
}

// Extending leaves the anchor in place, so the selection grows or shrinks from there; otherwise
// both meet and nothing is selected.
void move_to(CellEditor& e, std::size_t index, bool extend) {
    e.caret = index;
    if (!extend) e.anchor = index;
}

// A row's `x` holds one caret position more than it has characters: first_char 10 with 6 positions
// ends at 15. The row must have at least one position, or the subtraction wraps.
std::size_t row_end_char(const FormulaGalley& g, std::size_t row) {
    return g.rows[row].first_char + g.rows[row].x.size() - 1;
}

}  // namespace

// Call this before changing the text. If the newest snapshot already holds the same text nothing
// is added and the redo steps stay, even when the caret differs.
void push_field_undo(FieldHistory& history, const CellEditor& editor) {
    if (!history.undo.empty() && history.undo.back().text == editor.text) return;
    history.undo.push_back({editor.text, editor.caret});
    if (history.undo.size() > kFieldUndoMax) history.undo.erase(history.undo.begin());
    history.redo.clear();
    std::size_t bytes = 0;
    for (const FieldSnapshot& kept : history.undo) bytes += kept.text.size();
    std::size_t dropped = 0;
    // Oldest snapshots go first, until the total fits; the newest stays even if it is over the
    // limit alone. With sizes 4, 3, 2 and a limit of 5, the total of 9 falls to 5 after one drop.
    // They are counted here and erased together below, so the vector shifts only once.
    while (bytes > kFieldUndoBytesMax && history.undo.size() - dropped > 1)
        bytes -= history.undo[dropped++].text.size();
    history.undo.erase(history.undo.begin(), history.undo.begin() + dropped);
}

// Inserts when nothing is selected and deletes when `text` is empty. Leaves the history alone, so
// callers push their snapshot first. In "abcd" with caret 3 and anchor 1, "X" gives "aXd" with the
// caret at 2.
void replace_selection(CellEditor& editor, std::string_view text) {
    const auto [lo, hi] = selection_bounds(editor);
    const std::size_t from = byte_offset_of(editor.text, lo), to = byte_offset_of(editor.text, hi);
    editor.text.replace(from, to - from, text);
    editor.caret = editor.anchor = lo + char_count(text);
}

// Works through the frame's events in order, removing those it acts on and leaving the rest in the
// list. `galley` is the layout made before this call, used for rows and vertical moves; a true
// result, given for edits, undo and redo, makes cell_edit_field lay the text out again.
bool apply_field_events(std::vector<toolkit::InputEvent>& events, toolkit::Context& context,
                        CellEditor& editor, const FormulaGalley& galley, FieldHistory& history) {
    bool changed = false;
    const auto edit = [&](auto&& change) {
        push_field_undo(history, editor);
        change();
        changed = true;
    };
    // No increment here: erasing a used event moves the next one to index i, so only unused events
    // advance it. The reference and the pointers into the event are valid until that erase at the
    // bottom.
    for (std::size_t i = 0; i < events.size();) {
        bool used = true;
        toolkit::InputEvent& event = events[i];
        if (const auto* text = std::get_if<toolkit::TextEvent>(&event)) {
            if (printable(text->text))
                edit([&] { replace_selection(editor, text->text); });
            else
                used = false;
        } else if (const auto* paste = std::get_if<toolkit::PasteEvent>(&event)) {
            // Pasted text keeps tabs and line feeds, which typed text may not contain; dropping
            // the carriage returns turns Windows line ends into single line feeds. If nothing
            // remains, the selection is not replaced.
            std::string clean;
            for (const char c : paste->text)
                if (c != '\r') clean.push_back(c);
            if (!clean.empty()) edit([&] { replace_selection(editor, clean); });
        } else if (std::holds_alternative<toolkit::CopyEvent>(event) ||
                   std::holds_alternative<toolkit::CutEvent>(event)) {
            // Copied out before a cut removes it. Without a selection the clipboard keeps its
            // content, though the event is still used up.
            const std::string chosen = selected_text(editor);
            if (!chosen.empty()) {
                context.set_clipboard_text(chosen);
                if (std::holds_alternative<toolkit::CutEvent>(event))
                    edit([&] { replace_selection(editor, ""); });
            }
        } else if (const auto* key = std::get_if<toolkit::KeyEvent>(&event); key && key->pressed) {
            const bool shift = key->modifiers.shift;
            const bool ctrl = key->modifiers.ctrl || key->modifiers.command;
            // Counted anew for each press, as an earlier event in the same frame may have changed
            // the text.
            const std::size_t n = char_count(editor.text);
            const std::size_t row = galley_row_of(galley, editor.caret);
            switch (key->key) {
                case toolkit::Key::Backspace:
                case toolkit::Key::Delete: {
                    const bool forward = key->key == toolkit::Key::Delete;
                    const auto [lo, hi] = selection_bounds(editor);
                    // Backspace at the start or Delete at the end, with nothing selected, must not
                    // reach `edit`: it would push a snapshot and could clear the redo steps for no
                    // change.
                    if (lo != hi || (forward ? hi < n : lo > 0)) {
                        edit([&] {
                            // Ctrl deletes a word by first selecting as far as word_step goes. In
                            // "=SUM(A1)" with the caret at 7, Ctrl+Backspace puts the anchor at 5,
                            // around A1.
                            if (ctrl && lo == hi)
                                editor.anchor = word_step(editor.text, editor.caret, forward);
                            editor.erase(forward);
                        });
                    }
                    break;
                }
                case toolkit::Key::ArrowLeft:
                case toolkit::Key::ArrowRight: {
                    const bool right = key->key == toolkit::Key::ArrowRight;
                    const auto [lo, hi] = selection_bounds(editor);
                    std::size_t to = 0;
                    if (ctrl)
                        to = word_step(editor.text, editor.caret, right);
                    else if (!shift && lo != hi)
                        to = right ? hi : lo;
                    else
                        to = right ? std::min(editor.caret + 1, n)
                                   : (editor.caret > 0 ? std::min(editor.caret, n) - 1 : 0);
                    move_to(editor, to, shift);
                    break;
                }
                case toolkit::Key::Home:
                    // Rows are those of the layout, so in wrapped text Home and End stop at the
                    // visible row's ends; with Ctrl they go to the ends of the whole text.
                    move_to(editor, ctrl ? 0 : galley.rows[row].first_char, shift);
                    break;
                case toolkit::Key::End:
                    move_to(editor, ctrl ? n : row_end_char(galley, row), shift);
                    break;
                case toolkit::Key::ArrowUp:
                case toolkit::Key::ArrowDown: {
                    const bool down = key->key == toolkit::Key::ArrowDown;
                    if (down ? row + 1 >= galley.rows.size() : row == 0) {
                        // Past a window's edge the caret steps into the rows
                        // left out; the next layout follows it there.
                        const bool cut = down ? galley.cut_after : galley.cut_before;
                        // If the last laid-out row ends at 120 and more text follows, Down goes to
                        // 121; if the first begins at 80 with text before it, Up goes to 79.
                        // Without a cut the row really is the text's first or last, and the caret
                        // goes to the text's start or end.
                        if (cut)
                            move_to(editor,
                                    down ? std::min(row_end_char(galley, row) + 1, n)
                                         : (galley.rows[row].first_char > 0
                                                ? galley.rows[row].first_char - 1
                                                : 0),
                                    shift);
                        else
                            move_to(editor, down ? n : 0, shift);
                        break;
                    }
                    // Aims at the caret's present x in the neighbouring row. The extra 1 puts the
                    // point inside that row and not on the border with the one above.
                    const ImVec2 at = galley_caret(galley, editor.caret);
                    const float y = galley.rows[down ? row + 1 : row - 1].y;
                    move_to(editor, galley_char_at(galley, ImVec2(at.x, y + 1)), shift);
                    break;
                }
                case toolkit::Key::A:
                    // Without Ctrl the press is left alone; the letter itself arrives as a
                    // TextEvent.
                    used = ctrl;
                    if (used) {
                        editor.anchor = 0;
                        editor.caret = n;
                    }
                    break;
                case toolkit::Key::Z:
                case toolkit::Key::Y: {
                    used = ctrl;
                    if (!used) break;
                    // Ctrl+Y and Ctrl+Shift+Z redo, Ctrl+Z undoes. Both are the same move with the
                    // two stacks swapped.
                    const bool redo = key->key == toolkit::Key::Y || shift;
                    auto& from = redo ? history.redo : history.undo;
                    auto& to = redo ? history.undo : history.redo;
                    if (from.empty()) break;
                    // The present text goes to the opposite stack before it is overwritten, so the
                    // step can be reversed: with "a" in undo and "ab" shown, Ctrl+Z shows "a" and
                    // leaves "ab" in redo.
                    to.push_back({editor.text, editor.caret});
                    editor.text = std::move(from.back().text);
                    editor.caret = editor.anchor =
                        std::min(from.back().caret, char_count(editor.text));
                    // Only now, since the caret above is still read from this entry after its text
                    // was moved out.
                    from.pop_back();
                    changed = true;
                    break;
                }
                default:
                    used = false;
            }
        } else {
            // Key releases and other kinds of event stay in the list.
            used = false;
        }
        if (used)
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return changed;
}

}  // namespace calvix::ui
