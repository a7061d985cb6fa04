// Undo entries, their cost and trimming, and undo groups.
#include "engine/undo.h"

#include <gtest/gtest.h>

#include "core/background_release.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace {

using namespace test;

// Exercises undo history at two levels. The first tests build UndoList entries by hand and check
// what an entry costs, which entries trimming drops and who still holds a workbook version
// afterwards. The later ones run groups on a live Engine: each edit commits and pushes its own
// entry, and ending a group folds those entries into one, while cancelling takes them away again.
// Beginning a group returns its id, which ending or cancelling needs and which works for ending
// only once. Both levels rest on entries sharing the workbook held before the change.
TEST(UndoEntryTest, CostCountsOnlyWhatIsNotShared) {
    const WorkbookPtr kept = make_workbook_ptr(model::Workbook());
    model::Workbook same = *kept;
    EXPECT_EQ(undo_entry_cost(*kept, same), 832u);

    model::Workbook moved = *kept;  // the same sheet at another position still counts as shared
    (void)moved.add_sheet("Other");
    // The added sheet exists only in the newer version and is not charged: the cost looks at what
    // the kept version holds alone.
    EXPECT_EQ(undo_entry_cost(*kept, moved), 832u);

    model::Workbook edited = *kept;
    (void)edited.sheet_mut(0).set_value(0, 0, Value::number(1));
    const std::uint64_t cost = undo_entry_cost(*kept, edited);
    // Two parts come on top of the 832 of an untouched copy: a fixed 1016 once the sheet differs,
    // and the cell bytes that the kept sheet does not share with the edited one. The question is
    // put to the kept sheet, since that is the side an entry keeps alive.
    EXPECT_EQ(cost, 832u + 1016u + kept->sheet(0).cells().unshared_bytes(edited.sheet(0).cells()));
}

TEST(UndoEntryTest, TrimmingKeepsAHundredAndAtLeastOne) {
    const WorkbookPtr book = make_workbook_ptr(model::Workbook());
    UndoList list;
    for (int i = 0; i < 101; ++i)
        push_undo_entry_trimmed(list, "e" + std::to_string(i), book, *book, Selection::fresh());
    // The loop pushes e0 to e100, one more than fits, so e0 alone is dropped and e1 moves to the
    // front.
    ASSERT_EQ(list.size(), 100u);
    EXPECT_EQ(list[0].label, "e1");

    UndoList big;
    // A lone entry over the byte limit survives because trimming leaves at least one. Once "small"
    // follows it, the total is still too high and there is an entry to spare, so the oldest goes
    // and a cost of 10 remains.
    big.push(UndoEntry{"huge", Selection::fresh(), book, kMaxUndoBytes + 1});
    trim_undo_list(big);
    EXPECT_EQ(big.size(), 1u);
    big.push(UndoEntry{"small", Selection::fresh(), book, 10});
    trim_undo_list(big);
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].label, "small");
}

// A trimmed entry lets go of its version whatever its size: a large one on
// the release thread (done once that thread is waited for), a small one at
// once; the entries kept still hold theirs.
TEST(UndoEntryTest, TrimmedEntriesLetGoOfTheirVersions) {
    struct Case {
        const char* name;
        std::uint64_t cost;
    };
    for (const Case c : {Case{"small", 1'000}, Case{"large", kReleaseBesideBytes},
                         Case{"over the limit", kMaxUndoBytes + 1}}) {
        const WorkbookPtr old_version = make_workbook_ptr(model::Workbook());
        const WorkbookPtr kept_version = make_workbook_ptr(model::Workbook());
        UndoList list;
        list.push(UndoEntry{"old", Selection::fresh(), old_version, c.cost});
        // With "old" at the front, these make the list exactly one too long, so only "old" has to
        // go.
        for (std::size_t i = 0; i < kMaxUndoEntries; ++i)
            list.push(UndoEntry{"kept", Selection::fresh(), kept_version, 1});
        // One reference is the local pointer, the other the entry in the list; after trimming only
        // the local one may be left.
        ASSERT_EQ(old_version.use_count(), 2u) << c.name;
        trim_undo_list(list);
        wait_for_background_release();
        EXPECT_EQ(old_version.use_count(), 1u) << c.name;
        EXPECT_EQ(kept_version.use_count(), 1u + kMaxUndoEntries) << c.name;
        ASSERT_EQ(list.size(), kMaxUndoEntries) << c.name;
        EXPECT_EQ(list[0].label, "kept") << c.name;
        // Kept entries cost 1 each, so the total equals their number only if the dropped entry's
        // cost has left it.
        EXPECT_EQ(list.cost_from(0), kMaxUndoEntries) << c.name;
    }
}

// The summed cost of the entries from `from` on, added up entry by entry.
std::uint64_t summed_cost(const UndoList& list, std::size_t from) {
    std::uint64_t sum = 0;
    // The room left is compared before adding, so a sum that would wrap stays at UINT64_MAX
    // instead.
    for (std::size_t i = from; i < list.size(); ++i)
        sum = list[i].cost > UINT64_MAX - sum ? UINT64_MAX : sum + list[i].cost;
    return sum;
}

TEST(UndoEntryTest, ALongHistoryDropsItsOldestInOrder) {
    // Several times the limit, so dropped entries pile up ahead of the kept
    // ones and are closed up again more than once; a snapshot taken along
    // the way keeps what it saw.
    const WorkbookPtr book = make_workbook_ptr(model::Workbook());
    UndoList list;
    std::optional<UndoList> snapshot;
    for (std::uint64_t i = 0; i < 350; ++i) {
        // Costs differ from entry to entry, so a total taken over the wrong span does not match.
        list.push(UndoEntry{"e" + std::to_string(i), Selection::fresh(), book, i});
        trim_undo_list(list);
        // With a limit of 100, step 170 leaves 170 + 1 - 100 = 71 as the oldest. The condition
        // keeps the unsigned subtraction from wrapping in the early steps.
        const std::uint64_t oldest = i < kMaxUndoEntries ? 0 : i + 1 - kMaxUndoEntries;
        ASSERT_EQ(list.size(), i + 1 - oldest);
        ASSERT_EQ(list[0].label, "e" + std::to_string(oldest));
        ASSERT_EQ(list.entries().back().label, "e" + std::to_string(i));
        ASSERT_EQ(list.cost_from(0), summed_cost(list, 0));
        if (i == 170) snapshot = list;
    }
    // The copy has to show e71 to e170 still, although 179 more entries went through the original
    // list.
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->size(), kMaxUndoEntries);
    EXPECT_EQ((*snapshot)[0].label, "e71");
    EXPECT_EQ(snapshot->entries().back().label, "e170");

    // The list holds e250 to e349 here. Truncating keeps e250 to e309, and erasing index 10
    // removes e260, so e261 takes its place among 59 entries.
    list.truncate(60);
    list.erase(10);
    EXPECT_EQ(list.size(), 59u);
    EXPECT_EQ(list[10].label, "e261");
    EXPECT_EQ(list.cost_from(0), summed_cost(list, 0));
    EXPECT_EQ(list.cost_from(30), summed_cost(list, 30));
    // Asking for more than the 59 entries present empties the list and does not fail.
    list.erase_front(1000);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.cost_from(0), 0u);

    UndoList huge;
    for (int i = 0; i < 3; ++i)
        huge.push(UndoEntry{"h", Selection::fresh(), book, UINT64_MAX / 2 + 1});
    // Three costs of 2^63 do not fit in 64 bits, so the total is clamped. After two are dropped
    // the exact cost must come back, which subtracting from the clamped figure would not give.
    EXPECT_EQ(huge.cost_from(0), UINT64_MAX);
    huge.erase_front(2);
    EXPECT_EQ(huge.cost_from(0), UINT64_MAX / 2 + 1);
}

TEST(UndoEntryTest, LabelsNewestFirst) {
    const WorkbookPtr book = make_workbook_ptr(model::Workbook());
    UndoList list;
    EXPECT_TRUE(undo_history_labels(list, 20).empty());
    for (const char* l : {"a", "b", "c"}) push_undo_entry(list, l, book, *book, Selection::fresh());
    EXPECT_EQ(undo_history_labels(list, 20), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(undo_history_labels(list, 2), (std::vector<std::string>{"c", "b"}));
    // Every trailing ellipsis is removed, here two.
    EXPECT_EQ(undo_label("Sort\u2026\u2026"), "Sort");
}

class UndoGroupTest : public ::testing::Test {
  protected:
    void SetUp() override { open(engine, model::Workbook()); }
    void set(double x) {
        // As a top-level undoable command would: the entry and cleared redo.
        Document& doc = active(engine);
        // Version and selection are read before the commit, because the entry must hold the state
        // to go back to; afterwards the document already has the new one.
        const WorkbookPtr before = doc.workbook_ptr();
        const Selection sel = doc.selection;
        // A failed assertion leaves only this helper, so no entry is pushed but the calling test
        // runs on.
        ASSERT_TRUE(commit(engine, [&](Transaction& tx) { return write_number(tx, 0, 0, 0, x); }));
        push_undo_entry(doc.undo, "Set", before, doc.workbook(), sel);
        doc.redo.clear();
    }
    Engine engine;
};

TEST_F(UndoGroupTest, EndingMakesOneEntryWithTheGroupsLabel) {
    Document& doc = active(engine);
    set(1);
    auto g = engine.begin_undo_group("Run\u2026");
    ASSERT_TRUE(g);
    set(2);
    set(3);
    set(4);
    auto changed = engine.end_undo_group(g->first);
    // The result has two layers: whether the group could be ended, and inside it whether the group
    // changed anything.
    ASSERT_TRUE(changed);
    EXPECT_TRUE(*changed);
    // The edit made before the group keeps its own entry; the three inside become the second,
    // labelled without the ellipsis.
    ASSERT_EQ(doc.undo.size(), 2u);
    EXPECT_EQ(doc.undo[1].label, "Run");
    EXPECT_TRUE(engine.group_exit_mark->changed);

    auto again = engine.end_undo_group(g->first);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().text(), "That undo group has already ended.");
}

TEST_F(UndoGroupTest, CancellingPutsEverythingBack) {
    Document& doc = active(engine);
    set(1);
    const WorkbookPtr start = doc.workbook_ptr();
    const Selection sel = doc.selection;
    engine.start_recording();
    recorder_push(*engine.recorder, RecordedCommand{doc.id, 0, "Sheet1", sel, "before", {}});
    auto g = engine.begin_undo_group("Run");
    recorder_push(*engine.recorder, RecordedCommand{doc.id, 0, "Sheet1", sel, "inside", {}});
    recorder_push(*engine.recorder, RecordedCommand{doc.id + 1, 0, "Sheet1", sel, "other", {}});
    set(2);
    // The selection is moved so that its restoration can be seen.
    doc.selection = Selection::at(CellRef{4, 4});
    ASSERT_TRUE(engine.cancel_undo_group(g->first));
    EXPECT_TRUE(doc.workbook_ptr().same(start));
    EXPECT_EQ(doc.selection, sel);
    EXPECT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(number_at(engine, 0, 0), 1.0);
    // Cancelling removes only the step recorded for this document since the group began. The
    // earlier step stays, and so does the one carrying another document's id.
    ASSERT_EQ(engine.recorder->steps.size(), 2u);
    EXPECT_EQ(engine.recorder->steps[0].id, "before");
    EXPECT_EQ(engine.recorder->steps[1].id, "other");
}

TEST_F(UndoGroupTest, InnerGroupsFoldIntoTheOuterOne) {
    Document& doc = active(engine);
    auto outer = engine.begin_undo_group("Outer");
    auto inner = engine.begin_undo_group("Inner");
    set(1);
    set(2);
    ASSERT_TRUE(engine.end_undo_group(inner->first));
    // While the outer group is open, ending the inner one leaves no entry behind; all three edits
    // surface as one when the outer group ends.
    EXPECT_TRUE(doc.undo.empty());
    set(3);
    ASSERT_TRUE(engine.end_undo_group(outer->first));
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(doc.undo[0].label, "Outer");
}

TEST_F(UndoGroupTest, EndingAGroupDropsLaterGroupsOfItsDocumentOnly) {
    auto first = engine.begin_undo_group("First");
    auto second = engine.begin_undo_group("Second");
    open(engine, model::Workbook(), "Book2");
    auto other = engine.begin_undo_group("Other");
    engine.activate_document(0);
    // Second was opened after First on the same document and goes with it, whereas Other belongs
    // to Book2 and stays open.
    ASSERT_TRUE(engine.end_undo_group(first->first));
    EXPECT_FALSE(engine.end_undo_group(second->first));
    ASSERT_EQ(engine.undo_groups.size(), 1u);
    EXPECT_EQ(engine.undo_groups[0].id, other->first);
    EXPECT_TRUE(groups_opened_since(engine.undo_groups, other->first + 1).empty());
}

TEST_F(UndoGroupTest, AGroupOnAClosedDocumentEndsWithoutEffect) {
    auto g = engine.begin_undo_group("Run");
    open(engine, model::Workbook(), "Book2");
    auto g2 = engine.begin_undo_group("Run2");
    // Index 1 is Book2, so only the second group loses its document; the first can still be
    // cancelled.
    engine.remove_document(1);
    EXPECT_FALSE(engine.end_undo_group(g2->first));  // dropped with its document
    ASSERT_TRUE(engine.cancel_undo_group(g->first));
}

}  // namespace
}  // namespace calvix::engine
