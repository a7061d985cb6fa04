// Flash fill: the programs learnt from one example, the choice between
// counting words from the front or the back, and the fill of a column.
#include "engine/fill/flash_fill.h"

#include <gtest/gtest.h>

#include "engine/fill/tests/fill_fixture.h"

namespace calvix::engine {
namespace {

using namespace test;
using Kind = FlashToken::Kind;

// Indexes count from 0 at the front and from -1 at the back, so word(-1) is the last word.
FlashToken word(std::int32_t i, LetterCase c = LetterCase::Same) {
    return {Kind::Word, {}, i, c};
}
FlashToken initial(std::int32_t i, LetterCase c) {
    return {Kind::Initial, {}, i, c};
}
// The index and the case have no part in a literal; they are fixed so that two literals differ
// only in their text.
FlashToken literal(std::string text) {
    return {Kind::Literal, std::move(text), 0, LetterCase::Same};
}

// The last argument of learn_flash_program chooses how words are counted: false from the front,
// true from the back. Where the example's case differs from the source, the token carries the
// change, as in john to John.
TEST(FlashProgram, LearnsWordsInitialsAndLiterals) {
    EXPECT_EQ(learn_flash_program("John Smith", "Smith, John", false),
              (FlashProgram{word(1), literal(", "), word(0)}));
    EXPECT_EQ(learn_flash_program("john smith", "J.S.", false),
              (FlashProgram{initial(0, LetterCase::Upper), literal("."),
                            initial(1, LetterCase::Upper), literal(".")}));
    EXPECT_EQ(learn_flash_program("john smith", "John", false),
              (FlashProgram{word(0, LetterCase::Capitalized)}));
    EXPECT_EQ(learn_flash_program("Ann Lee", "Lee", true), (FlashProgram{word(-1)}));
}

// A program is applied as a whole: swap ignores the third word of Ann Lee Ray, but gives no result
// for Ann, which has no word 1, rather than a partial text.
TEST(FlashProgram, AppliesAndChoosesTheFirstThatFitsEveryExample) {
    const FlashProgram swap{word(1), literal(", "), word(0)};
    EXPECT_EQ(apply_flash_program(swap, "Ann Lee Ray"), "Lee, Ann");
    EXPECT_EQ(apply_flash_program(swap, "Ann"), std::nullopt);
    const FlashProgram initials{initial(0, LetterCase::Upper), literal("."),
                                initial(1, LetterCase::Upper), literal(".")};
    EXPECT_EQ(apply_flash_program(initials, "ann lee"), "A.L.");

    // Both candidates turn Ann Lee into Lee. On Bo Van Dyke the one counting from the front gives
    // Van and the one counting from the back gives Dyke, so only the second fits both examples.
    const FlashExample examples[] = {{"Ann Lee", "Lee"}, {"Bo Van Dyke", "Dyke"}};
    const FlashProgram candidates[] = {learn_flash_program("Ann Lee", "Lee", false),
                                       learn_flash_program("Ann Lee", "Lee", true)};
    EXPECT_EQ(choose_flash_program(candidates, examples), FlashProgram{word(-1)});
    // Here both candidates give Dyke for the second source where the example says Bo, so none is
    // chosen.
    const FlashExample contradicting[] = {{"Ann Lee", "Lee"}, {"Bo Dyke", "Bo"}};
    EXPECT_EQ(choose_flash_program(candidates, contradicting), std::nullopt);
}

// The target is one character longer than the limit and shares none with the source. A learnt
// program may therefore fail to rebuild its own example, and learning alone is no proof that it
// fits.
TEST(FlashProgram, StopsAfterSixtyFourSteps) {
    const std::string target(65, '-');
    const FlashProgram program = learn_flash_program("a b", target, false);
    EXPECT_NE(apply_flash_program(program, "a b"), target);
}

// Upper casing can lengthen a text, as ß becomes SS. Capitalized raises the first character and
// also lowers the rest, so éCOLE becomes École.
TEST(ApplyCase, MapsWholeTextsAndCapitalizesCharacterByCharacter) {
    EXPECT_EQ(apply_case("straße", LetterCase::Upper), "STRASSE");
    EXPECT_EQ(apply_case("ÉCOLE", LetterCase::Lower), "école");
    EXPECT_EQ(apply_case("éCOLE", LetterCase::Capitalized), "École");
    EXPECT_EQ(apply_case("MiXeD", LetterCase::Same), "MiXeD");
}

class FlashFillSheet : public ::testing::Test {
  protected:
    // Runs the fill on the first sheet from the given cell and returns the number of cells filled.
    std::uint64_t run(std::string_view a1) {
        const CellRef c = at(a1);
        return flash_fill(book, changed, 0, c.row, c.col);
    }
    model::Workbook book;
    std::vector<calc::CellKey> changed;
};

// The empty A6 ends the block, so row 7 is not touched. The example Smith is word 1 from the front
// and also the last word; B4 becomes Dyke and not 2024, so the count from the front wins when both
// fit. B5 stays empty because solo has no second word.
TEST_F(FlashFillSheet, FillsTheGapsOfTheBlockAsText) {
    put_text(book, "A2", "john smith");
    put_text(book, "A3", "ann lee");
    put_text(book, "A4", "bo dyke 2024");
    put_text(book, "A5", "solo");
    put_text(book, "A7", "outside the block");
    const std::uint32_t style = format_style(book, "@");
    put_text(book, "B2", "Smith", style);
    ASSERT_EQ(run("B3"), 2u);
    // The new cells take the style of the block's top cell in the column.
    EXPECT_EQ(cell_at(book, "B4")->style, style);
    EXPECT_EQ(shown_line(book, "B1:B7"),
              (std::vector<std::string>{"", "Smith", "Lee", "Dyke", "", "", ""}));
    // B3 and B4 only: neither the example in B2 nor the gap left in B5 counts as changed.
    const std::vector<calc::CellKey> expected = {{0, 2, 1}, {0, 3, 1}};
    EXPECT_EQ(changed, expected);
}

// The result 2025 looks like a number but must stay text. The run starts on the example cell
// itself, which is allowed.
TEST_F(FlashFillSheet, DigitsAreStoredAsText) {
    put_text(book, "A1", "order 2024 done");
    put_text(book, "A2", "order 2025 done");
    put_text(book, "B1", "2024");
    ASSERT_EQ(run("B1"), 1u);
    ASSERT_TRUE(cell_at(book, "B2")->value.is_text());
    EXPECT_EQ(shown(book, "B2"), "2025");
}

TEST_F(FlashFillSheet, AnEmptySourceAtTheStartDoesNotEndTheBlock) {
    put_text(book, "A1", "ann lee");
    put_text(book, "A3", "bo dyke");
    put_text(book, "B1", "ann");
    put_text(book, "A5", "not reached");
    // Row 2 has no source, yet the block runs on from it to rows 1 and 3; its
    // own gap gets nothing, as the program finds no word there.
    EXPECT_EQ(run("B2"), 1u);
    EXPECT_EQ(shown_line(book, "B2:B5"), (std::vector<std::string>{"", "bo", "", ""}));
}

// Column A has no column to its left to read from, and B1 has a source but no example in its
// block. The call with sheet index 4 must return 0 as well.
TEST_F(FlashFillSheet, FillsNothingWithoutASourceColumnOrAnExample) {
    put_text(book, "A1", "ann lee");
    EXPECT_EQ(run("A1"), 0u);
    EXPECT_EQ(run("B1"), 0u);
    EXPECT_EQ(flash_fill(book, changed, 4, 0, 1), 0u);
    EXPECT_TRUE(changed.empty());
}

}  // namespace
}  // namespace calvix::engine
