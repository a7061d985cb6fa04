// ui/formula_bar/tests/field_editing_test.cpp — the edit field's undo
// history: short texts keep their last hundred states, a text of megabytes
// only as many as fit the history's byte budget, never fewer than one.
#include "ui/formula_bar/field_editing.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/editor/cell_editor.h"
#include "ui/limits.h"

namespace calvix::ui {
namespace {

std::size_t held_bytes(const FieldHistory& history) {
    std::size_t bytes = 0;
    for (const FieldSnapshot& s : history.undo) bytes += s.text.size();
    return bytes;
}

TEST(FieldUndo, SnapshotsStayWithinTheirCountAndTheirBytes) {
    struct Case {
        std::size_t text_bytes;
        std::size_t kept;  // snapshots left after 120 edits
    };
    const Case cases[] = {
        {10, kFieldUndoMax},
        {kFieldUndoBytesMax / 4, 4},
        {kFieldUndoBytesMax + 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text_bytes);
        FieldHistory history;
        CellEditor editor;
        editor.text.assign(c.text_bytes, 'a');
        for (int i = 0; i < 120; ++i) {
            editor.text.back() = static_cast<char>('a' + i % 26);
            editor.caret = static_cast<std::size_t>(i);
            push_field_undo(history, editor);
        }
        EXPECT_EQ(history.undo.size(), c.kept);
        if (c.kept > 1) EXPECT_LE(held_bytes(history), kFieldUndoBytesMax);
        // The newest state is the one kept last.
        EXPECT_EQ(history.undo.back().caret, 119u);
        EXPECT_EQ(history.undo.back().text.back(), static_cast<char>('a' + 119 % 26));
    }
}

}  // namespace
}  // namespace calvix::ui
