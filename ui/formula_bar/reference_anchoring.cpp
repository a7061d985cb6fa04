// ui/formula_bar/reference_anchoring.cpp — the F4 cycle of a reference.
#include "ui/formula_bar/reference_anchoring.h"

#include "ui/editor/cell_editor.h"
#include "ui/formula_text/formula_references.h"

namespace calvix::ui {

namespace {

// Rewrites the dollar signs of the reference at the caret, one step per call. The editor's text is
// scanned for references, the first one touching the caret is split at its colons, and each part
// is stepped separately before the result replaces the old span. The caret is kept in characters
// and the spans in bytes, so positions are converted on the way in and out.
bool ascii_letter(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string cycle_reference_anchoring(std::string_view part) {
    const std::size_t bang = part.rfind('!');
    const std::string_view prefix =
        bang == std::string_view::npos ? std::string_view() : part.substr(0, bang + 1);
    const std::string_view rest = part.substr(prefix.size());
    const bool col_abs = !rest.empty() && rest.front() == '$';
    std::string bare;
    for (const char c : rest)
        if (c != '$') bare.push_back(c);
    std::size_t letters = 0;
    while (letters < bare.size() && ascii_letter(bare[letters])) ++letters;
    // The row was absolute when a dollar sign followed the column letters.
    std::size_t at = col_abs ? 1 : 0, seen = 0;
    // Walks past the column letters in the text that still has its dollar signs. In "$A$1" it
    // starts at 1, passes "A" and stops at 2, where the sign marks the row as absolute; in "$A1"
    // it stops at the "1".
    while (at < rest.size() && seen < letters) {
        if (rest[at] != '$') ++seen;
        ++at;
    }
    bool row_abs = at < rest.size() && rest[at] == '$';
    bool col_abs_part = col_abs;
    // A whole row (3, $3) has no column letters: its dollar sign is the row's.
    if (letters == 0) {
        row_abs = col_abs;
        col_abs_part = false;
    }
    const std::string col = bare.substr(0, letters), row = bare.substr(letters);
    // relative → both → row only → column only → relative
    bool next_col = true, next_row = true;
    if (col_abs_part && row_abs) {
        next_col = false;
    } else if (row_abs) {
        next_col = true;
        next_row = false;
    } else if (col_abs_part) {
        next_col = next_row = false;
    }
    std::string out(prefix);
    // A missing column or row gets no sign, so whole columns and rows have a cycle of two: "A"
    // becomes "$A" and then "A" again, and "3" alternates with "$3".
    if (next_col && !col.empty()) out += '$';
    out += col;
    if (next_row && !row.empty()) out += '$';
    out += row;
    return out;
}

bool cycle_anchoring_at_caret(CellEditor& editor) {
    const std::size_t caret = byte_offset_of(editor.text, editor.caret);
    for (const FormulaReference& ref : formula_references(editor.text)) {
        // Both ends count as inside: in "=A1" the reference spans 1 to 3, and a caret at the very
        // end still cycles it. Where two spans meet at the caret, the earlier one in the list is
        // taken.
        if (ref.start > caret || caret > ref.end) continue;
        const std::string_view span =
            std::string_view(editor.text).substr(ref.start, ref.end - ref.start);
        std::string cycled;
        std::size_t from = 0;
        while (true) {
            const std::size_t colon = span.find(':', from);
            // Each side steps from its own state, so "A1:$B$2" becomes "$A$1:B$2". For the last
            // part colon is npos, and the oversized count is cut to what remains.
            cycled += cycle_reference_anchoring(span.substr(from, colon - from));
            if (colon == std::string_view::npos) break;
            cycled += ':';
            from = colon + 1;
        }
        editor.text.replace(ref.start, ref.end - ref.start, cycled);
        // Setting the anchor along with the caret collapses the selection. The position is counted
        // from the new text, since the replacement may have changed its length.
        editor.caret = editor.anchor =
            char_count(std::string_view(editor.text).substr(0, ref.start + cycled.size()));
        editor.focus_requested = true;
        editor.caret_moved = true;
        return true;
    }
    return false;
}

}  // namespace calvix::ui
