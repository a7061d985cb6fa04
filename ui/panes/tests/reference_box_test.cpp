// The selection text a reference box follows, and what activating a box
// keeps of the grid selection.
#include "ui/panes/reference_box.h"

#include <gtest/gtest.h>

#include "model/workbook.h"
#include "ui/app/tests/bar_fixture.h"

namespace calvix::ui::test {
namespace {

// Checks how the grid selection becomes reference text and what activating a reference box stores.
// The fixture adds two sheets, so index 1 is Sheet2 and index 2 is My Sheet. Both tests place a
// selection with select and then compare what the reference functions read back from the engine.
// Each resets the active window only at its end, because nothing can be selected through it
// afterwards.
struct SelectionFixture : BarFixture {
    SelectionFixture() {
        engine::Document& doc = **app.engine->active_document();
        for (const char* name : {"Sheet2", "My Sheet"})
            EXPECT_TRUE(doc.workbook_mut().add_sheet(name).has_value());
    }
    engine::Document& doc() { return **app.engine->active_document(); }
    void select(std::uint64_t sheet, std::vector<RangeRef> ranges, CellRef active) {
        doc().set_active_sheet(sheet);
        doc().selection = engine::Selection{std::move(ranges), active, active};
    }
};

TEST(CurrentSelectionText, AbsoluteRangesWithTheSheetWhenItIsNotTheAnchor) {
    // Cells are zero-based row, then column: {2, 0} is A3 and {0, 2} is C1.
    const RangeRef a1_a3{{0, 0}, {2, 0}}, c1_c3{{0, 2}, {2, 2}}, a1{{0, 0}, {0, 0}};
    const RangeRef b_column{{0, 1}, {kLastRow, 1}};
    struct Case {
        std::uint64_t sheet;
        std::vector<RangeRef> ranges;
        std::optional<std::uint64_t> anchor;
        const char* text;
    };
    // The sheet name appears once the sheet differs from a given anchor, and then on each range of
    // the list. A range of one cell shrinks to that cell, as {4, 2} does to $C$5.
    const std::vector<Case> cases = {
        {0, {{{0, 0}, {2, 1}}}, std::nullopt, "$A$1:$B$3"},
        {0, {{{4, 2}, {4, 2}}}, 0, "$C$5"},
        {0, {a1_a3, c1_c3}, std::nullopt, "$A$1:$A$3,$C$1:$C$3"},
        {0, {b_column}, std::nullopt, "$B$1:$B$1048576"},
        {1, {a1}, 0, "Sheet2!$A$1"},
        {1, {a1}, 1, "$A$1"},
        {1, {a1_a3, c1_c3}, 0, "Sheet2!$A$1:$A$3,Sheet2!$C$1:$C$3"},
        {2, {a1}, 0, "'My Sheet'!$A$1"},
    };
    SelectionFixture f;
    for (const Case& c : cases) {
        f.select(c.sheet, c.ranges, c.ranges.front().start);
        EXPECT_EQ(current_selection_text(*f.app.engine, c.anchor), c.text) << c.text;
    }
    f.app.engine->active_window.reset();
    EXPECT_EQ(current_selection_text(*f.app.engine, std::nullopt), "");
}

TEST(ActivateReferenceBox, TheFirstActivationKeepsTheSelectionAndLaterOnesDoNot) {
    SelectionFixture f;
    f.select(1, {{{0, 0}, {2, 1}}, {{6, 3}, {6, 3}}}, {6, 3});
    RefBoxState boxes;
    activate_reference_box(*f.app.engine, boxes, "ref:@example:example");
    EXPECT_EQ(boxes.active, "ref:@example:example");
    // The snapshot holds relative text with the sheet index beside it, while the baseline has
    // dollar signs. The baseline needs no sheet name here because the snapshot was taken on the
    // same sheet.
    EXPECT_EQ(boxes.snapshot, (RefBoxSnapshot{"A1:B3,D7", 1, "D7"}));
    EXPECT_EQ(boxes.baseline, "$A$1:$B$3,$D$7");

    // On another sheet the baseline is written relative to the snapshot's.
    f.select(2, {{{0, 0}, {0, 0}}}, {0, 0});
    activate_reference_box(*f.app.engine, boxes, "ref:1:range");
    EXPECT_EQ(boxes.active, "ref:1:range");
    EXPECT_EQ(boxes.snapshot, (RefBoxSnapshot{"A1:B3,D7", 1, "D7"}));
    EXPECT_EQ(boxes.baseline, "'My Sheet'!$A$1");

    // Without an active window nothing is kept, but the box still activates.
    RefBoxState fresh;
    f.app.engine->active_window.reset();
    activate_reference_box(*f.app.engine, fresh, "ref:@output:anchor");
    EXPECT_EQ(fresh.active, "ref:@output:anchor");
    EXPECT_EQ(fresh.snapshot, std::nullopt);
    EXPECT_EQ(fresh.baseline, "");
}

}  // namespace
}  // namespace calvix::ui::test
