// ui/widgets/icons/alignment_number_icons.cpp — the shapes of the alignment and number icons: the
// six alignments, orientation, indents, wrapping, merging and the number formats.
#include "ui/widgets/icons/icon_shapes.h"

namespace calvix::ui::icon_shapes {

namespace {

// Four text lines at y 3.5, 6.5, 9.5, 12.5 with the spans given.
void four_lines(IconCanvas& k, theme::Color c, std::array<std::array<float, 2>, 4> spans) {
    const float ys[] = {3.5f, 6.5f, 9.5f, 12.5f};
    for (int i = 0; i < 4; ++i) k.line(spans[i][0], ys[i], spans[i][1], ys[i], c);
}

// IndentDecrease and IndentIncrease, told apart by `icon`.
void indent_lines(IconCanvas& k, const IconInk& ink, Icon icon) {
    // The two middle lines start at 7 to leave room for the arrowhead, which takes x 2 to 5 and y
    // 6 to 10 beside them.
    four_lines(k, ink.main, {{{2, 14}, {7, 14}, {7, 14}, {2, 14}}});
    // Any icon other than IndentDecrease gets the arrow pointing right, its tip at (5, 8); the
    // decrease arrow has its tip at (2, 8).
    if (icon == Icon::IndentDecrease)
        k.polygon({{5, 6}, {2, 8}, {5, 10}}, ink.blue);
    else
        k.polygon({{2, 6}, {5, 8}, {2, 10}}, ink.blue);
}

}  // namespace

void align_top(IconCanvas& k, const IconInk& ink) {
    // The faint line is the cell edge that the text leans on. align_bottom is this picture
    // mirrored about y = 8 (1.5 becomes 14.5, 3 becomes 13), so change the two together.
    k.line(2, 1.5f, 14, 1.5f, ink.faint);
    k.line(3, 3, 13, 3, ink.main);
    k.line(4, 5.5f, 12, 5.5f, ink.main);
    k.line(3, 8, 13, 8, ink.main);
}

void align_middle(IconCanvas& k, const IconInk& ink) {
    // No edge line here: the lines lie evenly about y = 8, the middle of the canvas.
    k.line(3, 5.5f, 13, 5.5f, ink.main);
    k.line(4, 8, 12, 8, ink.main);
    k.line(3, 10.5f, 13, 10.5f, ink.main);
}

void align_bottom(IconCanvas& k, const IconInk& ink) {
    k.line(2, 14.5f, 14, 14.5f, ink.faint);
    k.line(3, 8, 13, 8, ink.main);
    k.line(4, 10.5f, 12, 10.5f, ink.main);
    k.line(3, 13, 13, 13, ink.main);
}

void align_left(IconCanvas& k, const IconInk& ink) {
    // In the left, centre and right icons the short lines are all 8 units long and only shift: 2
    // to 10, 4 to 12, 6 to 14.
    four_lines(k, ink.main, {{{2, 14}, {2, 10}, {2, 14}, {2, 10}}});
}

void align_center(IconCanvas& k, const IconInk& ink) {
    four_lines(k, ink.main, {{{2, 14}, {4, 12}, {2, 14}, {4, 12}}});
}

void align_right(IconCanvas& k, const IconInk& ink) {
    four_lines(k, ink.main, {{{2, 14}, {6, 14}, {2, 14}, {6, 14}}});
}

void indent_decrease(IconCanvas& k, const IconInk& ink) {
    indent_lines(k, ink, Icon::IndentDecrease);
}

void indent_increase(IconCanvas& k, const IconInk& ink) {
    indent_lines(k, ink, Icon::IndentIncrease);
}

void text_orientation(IconCanvas& k, const IconInk& ink) {
    k.text("ab", 6, 9, 8.5f, ink.main);
    // Ends inside the arrowhead painted next, which hides the blunt end of the line.
    k.line(9, 13, 14, 3, ink.blue);
    k.polygon({{14.5f, 2}, {12, 4}, {14.6f, 5.2f}}, ink.blue);
}

void wrap_text(IconCanvas& k, const IconInk& ink) {
    k.line(2, 4, 14, 4, ink.main);
    k.line(2, 8, 12, 8, ink.main);
    // Starts where the second line ends and returns to x 11 under the arrowhead, so line, curve
    // and head read as one stroke; the last line stops at 7 to keep clear of the tip at 9.
    k.bezier({12, 8}, {15, 8}, {15, 12}, {11, 12}, ink.blue, 1.1f);
    k.polygon({{9, 12}, {11.5f, 10.5f}, {11.5f, 13.5f}}, ink.blue);
    k.line(2, 12, 7, 12, ink.main);
}

void merge_center(IconCanvas& k, const IconInk& ink) {
    k.outline(1.5f, 3.5f, 13, 9, ink.main);
    // Shorter than the distance between the tips at 3 and 13, so that both ends stay under the
    // heads.
    k.line(4, 8, 12, 8, ink.blue);
    k.polygon({{3, 8}, {5.5f, 6.5f}, {5.5f, 9.5f}}, ink.blue);
    k.polygon({{13, 8}, {10.5f, 6.5f}, {10.5f, 9.5f}}, ink.blue);
}

void accounting(IconCanvas& k, const IconInk& ink) {
    k.text("$", 8, 8.5f, 12, ink.main);
}

void percent(IconCanvas& k, const IconInk& ink) {
    k.text("%", 8, 8.5f, 11, ink.main);
}

void comma(IconCanvas& k, const IconInk& ink) {
    k.text(",", 8, 7, 14, ink.main, IconTextStyle::Bold);
}

void decimal_increase(IconCanvas& k, const IconInk& ink) {
    k.text(".0", 5, 5, 6.5f, ink.main);
    k.text(".00", 10, 11, 6.5f, ink.main);
    // The arrow points left with its tip at 1, beside the longer text below; decimal_decrease
    // swaps the two texts and points right with its tip at 7.
    k.line(2, 12, 5, 12, ink.blue);
    k.polygon({{1, 12}, {2.8f, 10.6f}, {2.8f, 13.4f}}, ink.blue);
}

void decimal_decrease(IconCanvas& k, const IconInk& ink) {
    k.text(".00", 6, 5, 6.5f, ink.main);
    k.text(".0", 11, 11, 6.5f, ink.main);
    k.line(2, 12, 5.5f, 12, ink.blue);
    k.polygon({{7, 12}, {5.2f, 10.6f}, {5.2f, 13.4f}}, ink.blue);
}

}  // namespace calvix::ui::icon_shapes
