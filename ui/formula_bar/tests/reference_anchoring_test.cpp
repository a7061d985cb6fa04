// F4: the reference at the caret cycles its anchoring.
#include "ui/formula_bar/reference_anchoring.h"

#include <gtest/gtest.h>

#include "ui/editor/cell_editor.h"

namespace calvix::ui {
namespace {

// Checks anchoring changes at two levels: first on a lone reference string, then through a
// CellEditor whose text and caret are both rewritten. The single-part cases go round the ring A1,
// $A$1, A$1, $A1 and back, and a sheet prefix is left as it is.
TEST(CycleReferenceAnchoring, OnePartGoesRoundTheCycle) {
    struct Case {
        std::string_view from, to;
    };
    for (const Case& c :
         {Case{"A1", "$A$1"}, Case{"$A$1", "A$1"}, Case{"A$1", "$A1"}, Case{"$A1", "A1"},
          Case{"Sheet2!B3", "Sheet2!$B$3"}, Case{"'My Sheet'!$C$10", "'My Sheet'!C$10"},
          Case{"C", "$C"}, Case{"$3", "3"}}) {
        EXPECT_EQ(cycle_reference_anchoring(c.from), c.to) << c.from;
    }
}

TEST(CycleAnchoringAtCaret, RangesCycleEachPartAndTheCaretFollows) {
    struct Case {
        std::string text;
        std::size_t caret;
        std::string expected;
        std::size_t caret_after;
    };
    // Caret 2 is inside A1 and 3 is just behind it; both count as on the reference, and the caret
    // lands at its new end, 5 in =$A$1+2.
    for (const Case& c : {Case{"=A1+2", 2, "=$A$1+2", 5}, Case{"=A1+2", 3, "=$A$1+2", 5},
                          Case{"=SUM(Sheet2!B3:C4)", 10, "=SUM(Sheet2!$B$3:$C$4)", 21},
                          Case{"=A1:$B$2", 1, "=$A$1:B$2", 9}, Case{"=A1+2", 5, "=A1+2", 5}}) {
        CellEditor e;
        e.text = c.text;
        e.caret = e.anchor = c.caret;
        cycle_anchoring_at_caret(e);
        EXPECT_EQ(e.text, c.expected) << c.text;
        EXPECT_EQ(e.caret, c.caret_after) << c.text;
    }
}

}  // namespace
}  // namespace calvix::ui
