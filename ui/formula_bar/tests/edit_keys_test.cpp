// The edit field's own keys: the commit a key asks for, the Escape ladder,
// the candidates and the proposal.
#include "ui/formula_bar/edit_keys.h"

#include <gtest/gtest.h>

#include "ui/editor/cell_editor.h"
#include "ui/formula_bar/field_editing.h"

namespace calvix::ui {
namespace {

using toolkit::Key;
using toolkit::Modifiers;

std::vector<toolkit::InputEvent> press(Key k, Modifiers m = {}) {
    return {toolkit::KeyEvent{k, std::nullopt, true, false, m}};
}

// The flags are positional, so reordering the members of Modifiers would silently change these
// chords. The Ctrl chords set two flags, the second and the last.
constexpr Modifiers kShift{false, false, true, false, false};
constexpr Modifiers kCtrl{false, true, false, false, true};
constexpr Modifiers kCtrlShift{false, true, true, false, true};
constexpr Modifiers kAlt{true, false, false, false, false};

// The events are a copy and the history is new on each call, so leftover events and undo states
// are lost here; tests that check those call take_edit_keys directly.
EditKeys run(CellEditor& e, std::vector<toolkit::InputEvent> events, bool in_cell = true) {
    FieldHistory history;
    return take_edit_keys(events, e, history, {in_cell, false, 0, 0});
}

TEST(EditKeys, EachCommitKeyAsksForItsStep) {
    struct Case {
        Key key;
        Modifiers mods;
        EditCommit commit;
    };
    // The first two numbers are the row and column step: Enter gives {1, 0}, Shift+Tab {0, -1}.
    // The Ctrl chords step nowhere and differ only in which flag they set.
    for (const Case& c : {Case{Key::Enter, {}, {1, 0}}, Case{Key::Enter, kShift, {-1, 0}},
                          Case{Key::Tab, {}, {0, 1}}, Case{Key::Tab, kShift, {0, -1}},
                          Case{Key::Enter, kCtrl, {0, 0, false, true}},
                          Case{Key::Enter, kCtrlShift, {0, 0, true, false}},
                          Case{Key::ArrowLeft, {}, {0, -1, false, false, true}}}) {
        CellEditor e;
        e.text = "12";
        e.caret = 2;
        // The ArrowLeft case depends on this: in an entry that was not typed the same key asks for
        // no commit.
        e.typed = true;
        const EditKeys k = run(e, press(c.key, c.mods));
        ASSERT_TRUE(k.commit);
        EXPECT_EQ(*k.commit, c.commit);
    }
}

TEST(EditKeys, ArrowsMoveTheCaretOutsideATypedEntry) {
    CellEditor e;
    e.text = "12";
    e.caret = 2;
    e.typed = false;
    std::vector<toolkit::InputEvent> events = press(Key::ArrowLeft);
    FieldHistory history;
    EXPECT_FALSE(take_edit_keys(events, e, history, {true, false, 0, 0}).commit);
    EXPECT_EQ(events.size(), 1u);  // left to the text editing
}

TEST(EditKeys, EscapeDismissesCandidatesThenTheProposalThenTheEdit) {
    CellEditor e;
    e.text = "=SU";
    e.caret = 3;
    e.candidates = {"SUM", "SUMIF"};
    e.suggestion = "x";
    // One editor takes all three presses, since each press removes one layer and only the last,
    // with no list or proposal left, cancels.
    EXPECT_FALSE(run(e, press(Key::Escape)).cancel);
    EXPECT_TRUE(e.candidates.empty());
    EXPECT_FALSE(run(e, press(Key::Escape)).cancel);
    EXPECT_FALSE(e.suggestion);
    EXPECT_TRUE(run(e, press(Key::Escape)).cancel);
}

TEST(EditKeys, CandidatesWrapAndTabAcceptsWhileEnterCommitsAsTyped) {
    CellEditor e;
    e.text = "=SU";
    e.caret = 3;
    e.candidates = {"SUM", "SUMIF", "SUMIFS"};
    e.candidate_index = 2;
    // With three candidates, Down from index 2 wraps to 0 and Up from 0 wraps back to 2.
    run(e, press(Key::ArrowDown));
    EXPECT_EQ(e.candidate_index, 0u);
    run(e, press(Key::ArrowUp));
    EXPECT_EQ(e.candidate_index, 2u);
    EXPECT_FALSE(run(e, press(Key::Tab)).commit);
    EXPECT_EQ(e.text, "=SUMIFS(");
    // The list is filled again so that Enter meets an open candidate; the unchanged text shows
    // that it was not accepted.
    e.candidates = {"SUM"};
    const EditKeys k = run(e, press(Key::Enter));
    ASSERT_TRUE(k.commit);
    EXPECT_EQ(e.text, "=SUMIFS(");
}

TEST(EditKeys, BackspaceDropsOnlyTheProposalAndAltEnterBreaksTheLine) {
    CellEditor e;
    e.text = "ap";
    e.caret = e.anchor = 2;
    e.suggestion = "apple";
    run(e, press(Key::Backspace));
    EXPECT_EQ(e.text, "ap");
    EXPECT_FALSE(e.suggestion);
    run(e, press(Key::Enter, kAlt));
    EXPECT_EQ(e.text, "ap\n");
    EXPECT_EQ(e.caret, 3u);
}

TEST(EditKeys, F3AndCtrlShiftUAreReportedForTheApp) {
    CellEditor e;
    // F3 is reached as F1 + 2, which relies on Key numbering its function keys consecutively.
    EXPECT_TRUE(run(e, press(static_cast<Key>(static_cast<int>(Key::F1) + 2))).paste_name);
    EXPECT_TRUE(run(e, press(Key::U, kCtrlShift)).expand_bar);
}

TEST(EditKeys, CtrlShiftAInsertsArgumentNamesAndTheFieldsUndoKeepsTheTextBefore) {
    CellEditor e;
    e.text = "=SUMIF(";
    e.caret = e.anchor = 7;
    std::vector<toolkit::InputEvent> events = press(Key::A, kCtrlShift);
    FieldHistory history;
    EXPECT_TRUE(take_edit_keys(events, e, history, {true, false, 0, 0}).text_changed);
    // The inserted names are not pinned down here, only that the text changed; the undo state must
    // hold the old text and its caret.
    EXPECT_NE(e.text, "=SUMIF(");
    ASSERT_EQ(history.undo.size(), 1u);
    EXPECT_EQ(history.undo.back().text, "=SUMIF(");
    EXPECT_EQ(history.undo.back().caret, 7u);
}

}  // namespace
}  // namespace calvix::ui
