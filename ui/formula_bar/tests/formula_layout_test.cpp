// Laying the edit text out: rows at line breaks and at the wrap width, the
// caret's place, clicks back to characters, and coloured runs that skip
// stale or overlapping references.
#include "ui/formula_bar/formula_layout.h"

#include <gtest/gtest.h>

#include "ui/editor/cell_editor.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {
namespace {

struct LayoutFixture : ::testing::Test {
    toolkit::Context context;
    TextFont font;
    void SetUp() override {
        context.install_default_fonts();
        context.begin_frame({});
        font = TextFont{ImGui::GetFont(), 13};
    }
    void TearDown() override { context.end_frame(); }
    FormulaGalley lay(std::string_view text, const std::vector<FormulaReference>& refs = {},
                      float wrap = 0) {
        return formula_layouter(font, text, refs, kReferenceColoursLight, theme::Color{}, wrap);
    }
};

FormulaReference ref(std::size_t start, std::size_t end, std::uint8_t colour) {
    FormulaReference r;
    r.start = start;
    r.end = end;
    r.colour = colour;
    return r;
}

TEST_F(LayoutFixture, LineBreaksStartRowsAndTheCaretFindsItsRow) {
    const FormulaGalley g = lay("ab\ncd\n");
    ASSERT_EQ(g.rows.size(), 3u);
    EXPECT_EQ(g.rows[1].first_char, 3u);
    EXPECT_FLOAT_EQ(g.height, 3 * 13.0f);
    EXPECT_EQ(galley_row_of(g, 4), 1u);
    EXPECT_FLOAT_EQ(galley_caret(g, 3).x, 0);
    EXPECT_FLOAT_EQ(galley_caret(g, 3).y, 13);
    // A click right of the second row's text lands at its end.
    EXPECT_EQ(galley_char_at(g, ImVec2(500, 15)), 5u);
    EXPECT_EQ(lay("").rows.size(), 1u);
}

TEST_F(LayoutFixture, WrappingBreaksAfterABlankWithinTheWidth) {
    const float word = lay("aaaa").width;
    const FormulaGalley g = lay("aaaa aaaa aaaa", {}, word * 1.6f);
    ASSERT_EQ(g.rows.size(), 3u);
    EXPECT_EQ(g.rows[1].first_char, 5u);
    EXPECT_EQ(lay("aaaa aaaa aaaa").rows.size(), 1u);
}

TEST_F(LayoutFixture, ReferencesAreColouredAndStaleOnesSkipped) {
    // "=A1+B2": A1 in colour 0, B2 in colour 9 (9 mod 8 = 1); a span past
    // the text's end and one overlapping A1 are left out.
    const FormulaGalley g = lay("=A1+B2", {ref(4, 6, 9), ref(1, 3, 0), ref(5, 9, 2), ref(2, 4, 3)});
    std::vector<std::uint32_t> colours;
    for (const ColouredRun& run : g.runs) colours.push_back(run.colour);
    const std::uint32_t plain = theme::Color{}.packed();
    EXPECT_EQ(colours, (std::vector<std::uint32_t>{plain, kReferenceColoursLight[0].packed(), plain,
                                                   kReferenceColoursLight[1].packed()}));
    // A span that splits a character is skipped.
    const FormulaGalley u =
        lay("=\xC3\xA9"
            "A1",
            {ref(2, 5, 1)});
    ASSERT_EQ(u.runs.size(), 1u);
}

// A long text is laid out only in a window around the caret, and that
// window's rows, offsets and x positions are those of the whole layout.
TEST_F(LayoutFixture, ALongTextIsLaidOutInAWindowThatAgreesWithTheWhole) {
    std::string text;
    while (text.size() < 3 * kWholeLayoutBytes) text += "line \u00E9t\u00E9 of words\n";
    const std::size_t chars = char_count(text);
    const FormulaGalley whole = lay(text);
    ASSERT_EQ(whole.laid_out_chars, chars);
    for (const std::size_t caret : {std::size_t{0}, chars / 2, chars - 3, chars}) {
        SCOPED_TRACE(caret);
        const LayoutWindow window = edit_layout_window(text, caret);
        EXPECT_LE(window.end - window.begin, kLayoutWindowBytes + 4);
        const FormulaGalley part =
            formula_layouter(font, text, {}, kReferenceColoursLight, theme::Color{}, 0, window);
        EXPECT_LE(part.laid_out_chars, kLayoutWindowBytes);
        EXPECT_EQ(part.cut_before, window.begin > 0);
        // The caret lies inside the window.
        EXPECT_LE(part.rows.front().first_char, caret);
        EXPECT_GE(part.rows.back().first_char + part.rows.back().x.size() - 1, caret);
        // Every row but a last cut one matches the whole layout's row.
        const std::size_t first = galley_row_of(whole, part.rows.front().first_char);
        for (std::size_t r = 0; r + 1 < part.rows.size(); ++r) {
            const LaidOutRow& a = part.rows[r];
            const LaidOutRow& b = whole.rows[first + r];
            ASSERT_EQ(a.begin, b.begin) << r;
            EXPECT_EQ(a.end, b.end);
            EXPECT_EQ(a.first_char, b.first_char);
            EXPECT_EQ(a.x, b.x);
        }
    }
    // A short text is laid out whole.
    const LayoutWindow short_window = edit_layout_window("abc", 1);
    EXPECT_EQ(short_window.begin, 0u);
    EXPECT_EQ(lay("abc").laid_out_chars, 3u);
}

}  // namespace
}  // namespace calvix::ui
