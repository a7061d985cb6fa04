// The argument hint's pieces and which of them is bold.
#include "ui/formula_bar/autocomplete_popup.h"

#include <gtest/gtest.h>

namespace calvix::ui {
namespace {

// Checks how a signature is cut into argument pieces and which piece is marked bold for a given
// argument index. Brackets stay on the pieces, and the separator follows the semicolon flag.
TEST(HintPieces, TheCaretsArgumentIsBold) {
    using Bold = std::vector<bool>;
    struct Case {
        std::string_view signature;
        bool semicolons;
        std::size_t index;
        std::vector<std::string> pieces;
        Bold bold;
    };
    const std::vector<std::string> sum = {"number1", "[number2]", "..."};
    // Index 4 lies beyond the three pieces of SUM and falls on the last, the "..." that stands for
    // further arguments. "PI" has no argument list and still yields one piece, empty and bold.
    for (const Case& c :
         {Case{"SUM(number1, [number2], ...)", false, 0, sum, Bold{true, false, false}},
          Case{"SUM(number1, [number2], ...)", false, 1, sum, Bold{false, true, false}},
          Case{"SUM(number1, [number2], ...)", false, 4, sum, Bold{false, false, true}},
          Case{"SUMA(número1; [número2])", true, 1, {"número1", "[número2]"}, Bold{false, true}},
          Case{"PI", false, 0, {""}, Bold{true}}}) {
        const HintPieces h = hint_pieces(c.signature, c.semicolons, c.index);
        EXPECT_EQ(h.pieces, c.pieces) << c.signature;
        EXPECT_EQ(h.bold, c.bold) << c.signature << " " << c.index;
    }
}

}  // namespace
}  // namespace calvix::ui
