// ui/editor/cell_editor.h — CellEditor: the state of one cell edit (text,
// caret and selection, the edited cell) and the text operations of
// formula building: pointing at cells, function-name candidates, argument
// names. It draws nothing and runs no command; the App holds at most one.
//
// Units: `caret` and `anchor` count characters (Unicode scalar values, as
// the text widget's cursor does); `reference_span` is a pair of byte
// offsets into the UTF-8 `text`. Positions past the end mean the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/limits.h"

namespace calvix::ui {

// The fixed corner of a pointing: sheet index, row, column.
struct PointAnchor {
    std::uint64_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    friend bool operator==(const PointAnchor&, const PointAnchor&) = default;
};

// A cell as (row, column).
struct PointCell {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    friend bool operator==(const PointCell&, const PointCell&) = default;
};

struct CellEditor {
    std::string text;
    std::size_t caret = 0;
    std::size_t anchor = 0;
    std::uint64_t document = 0;
    std::uint64_t sheet = 0;
    // The edited cell: the top-left cell of the merged area holding the
    // active cell.
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    // The engine's active window when the edit began.
    std::optional<std::uint64_t> window;
    // The cell's text when the edit began from it (F2, a double click, a
    // click into the formula bar); none when it began by typing.
    std::optional<std::string> start_text;
    // Began by typing into the grid (arrow keys may leave the cell).
    bool typed = false;
    bool in_formula_bar = false;
    // ";" separates list items (Spanish interface).
    bool semicolon_lists = false;
    // Byte range of the reference the latest pointing inserted.
    std::optional<std::pair<std::size_t, std::size_t>> reference_span;
    std::optional<PointAnchor> point_anchor;
    std::optional<PointCell> key_point;
    std::vector<std::string> candidates;
    std::size_t candidate_index = 0;
    // The AutoComplete proposal for a typed value.
    std::optional<std::string> suggestion;
    // Requests to the hosting widget for its next frame.
    bool focus_requested = false;
    bool caret_moved = false;
    bool keep_selection = false;

    // "=" first; or "+" with more text; or "-" followed by a character that
    // is not an ASCII digit.
    bool is_formula() const noexcept;
    // Whether pointing at a cell now inserts a reference.
    bool accepts_reference() const;
    // Whether the caret stands right after the latest pointed reference.
    bool at_pointed_reference() const noexcept;
    // Inserts `reference` at the caret, or in place of the latest pointed
    // reference when the caret stands right after it.
    void point_reference(std::string_view reference);
    // Inserts a further reference (Ctrl+click), after a list separator when
    // the caret stands after a pointed reference.
    void add_reference(std::string_view reference);
    // Replaces the selection (or inserts at the caret) with `inserted`.
    void insert_text(std::string_view inserted);
    // The function whose call holds the caret (upper case) and the 0-based
    // index of the argument the caret is in.
    std::optional<std::pair<std::string, std::size_t>> function_at_caret() const;
    // Recomputes `candidates` from `names` (sorted function names).
    void update_candidates(const std::vector<std::string>& names);
    // Puts the highlighted candidate and "(" in place of the word before the
    // caret.
    bool accept_candidate();
    // Inserts the argument names of the function before the caret.
    bool insert_argument_names(std::uint8_t language);

    // Deletes the selection, else the character before (or after) the caret.
    void erase(bool forward);
    // Moves the caret by characters (negative: left), dropping the selection.
    void move_caret(long delta, bool to_edge);
};

// The byte offset of character `index` of `text` (the end when past it).
std::size_t byte_offset_of(std::string_view text, std::size_t index) noexcept;
// The number of characters of a UTF-8 text.
std::size_t char_count(std::string_view text) noexcept;

// The interface state's "point" flag: the edited text is a formula and the
// caret stands where pointing at a cell would insert its reference, after an
// operator or separator, or at the end while the edit is pointing.
bool accepts_reference(const CellEditor& editor, bool pointing);

}  // namespace calvix::ui
