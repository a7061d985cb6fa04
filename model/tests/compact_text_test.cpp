// model/tests/compact_text_test.cpp — CompactText keeps every length intact
// across the inline/heap boundary, through copies, moves and assignments.
#include "model/cells/compact_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace calvix::model {
namespace {

TEST(CompactText, KeepsTextsOfEveryLengthAroundTheInlineLimit) {
    // Neighbouring lengths such as 15 and 16 or 64 and 65 expose an off-by-one at a boundary.
    for (const std::size_t n : {0u, 1u, 14u, 15u, 16u, 17u, 24u, 25u, 64u, 65u, 300u}) {
        std::string source;
        // The letter depends on the position, so a lost or shifted character changes the text.
        for (std::size_t i = 0; i < n; ++i) source += static_cast<char>('A' + i % 26);
        const CompactText text(source);
        EXPECT_EQ(text.view(), source) << n;
        EXPECT_EQ(text.size(), n);
        EXPECT_EQ(text.on_heap(), n > CompactText::kInline) << n;

        CompactText copy = text;
        EXPECT_EQ(copy, text) << n;
        if (text.on_heap()) {
            EXPECT_NE(copy.view().data(), text.view().data()) << "a copy owns its characters";
        }
        CompactText moved = std::move(copy);
        EXPECT_EQ(moved.view(), source) << n;
        EXPECT_TRUE(copy.empty())
            << "a moved-from text is empty";  // NOLINT(bugprone-use-after-move)

        CompactText assigned("x");
        // The target starts with one character and takes a text of each length; the next
        // assignment replaces that with 40 characters, so old storage of either sort has to be
        // given up correctly.
        assigned = text;
        EXPECT_EQ(assigned.view(), source) << n;
        assigned = CompactText(std::string(40, 'y'));
        EXPECT_EQ(assigned.view(), std::string(40, 'y'));
        // Releasing the old characters before copying the new ones would destroy the source here.
        assigned = assigned;  // self-assignment keeps the text
        EXPECT_EQ(assigned.view(), std::string(40, 'y'));
    }
}

TEST(CompactText, ComparesByCharactersWhereverTheyAreStored) {
    const CompactText short_text("SUM(A1:B2)");
    EXPECT_EQ(short_text, "SUM(A1:B2)");
    EXPECT_EQ(short_text, std::string("SUM(A1:B2)"));
    EXPECT_NE(short_text, "SUM(A1:B3)");
    // The shorter text is a prefix of the longer, so the length must take part in the comparison.
    EXPECT_NE(CompactText("ABCDEFGHIJKLMNO"), CompactText("ABCDEFGHIJKLMNOP"));
    // The explicit length 4 matters: read as a C string, the literal would end after "A1".
    EXPECT_EQ(CompactText(std::string_view("A1\0B", 4)).size(), 4u)
        << "embedded zero bytes are kept";
}

}  // namespace
}  // namespace calvix::model
