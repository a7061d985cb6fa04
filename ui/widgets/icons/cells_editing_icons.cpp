// ui/widgets/icons/cells_editing_icons.cpp — the shapes of the style, cells and editing icons, with
// Undo, Redo and Save.
#include "ui/widgets/icons/icon_shapes.h"

namespace calvix::ui::icon_shapes {

namespace {

// Paints the pictures of cell styles, cell changes and editing commands from plain shapes in icon
// units. The insert, delete and format icons start from one small grid and lay their mark over it;
// the grid fills its whole area with paper, so it has to be painted first. The same rule of later
// over earlier holds for the other icons with fills. No state is shared.
void small_grid(IconCanvas& k, theme::Color main, theme::Color faint, theme::Color paper) {
    k.fill(2, 3, 12, 10, paper);
    k.outline(2, 3, 12, 10, faint);
    (void)main;
    // These rows and the column line at x 6 bound the cell area x 6 to 14, y 6.5 to 10, which
    // insert_cells and format_cells cover exactly; moving a line means moving their boxes too.
    k.line(2, 6.5f, 14, 6.5f, faint);
    k.line(2, 10, 14, 10, faint);
    k.line(6, 3, 6, 13, faint);
}

}  // namespace

void conditional_format(IconCanvas& k, const IconInk& ink) {
    k.box(2, 2, 12, 12, ink.paper, ink.faint);
    // The bars share a left edge and grow by 3 units each: 4, 7, 10.
    k.fill(3, 3.5f, 4, 2.5f, ink.red);
    k.fill(3, 7, 7, 2.5f, ink.gold);
    k.fill(3, 10.5f, 10, 2.5f, ink.blue);
}

void format_as_table(IconCanvas& k, const IconInk& ink) {
    k.box(2, 2.5f, 12, 11, ink.paper, ink.faint);
    k.fill(2, 2.5f, 12, 3, ink.blue);
    k.fill(2, 8, 12, 2.5f, ink.blue_tint);
    // Column lines follow the header and the band, which would otherwise cover them.
    k.line(6, 2.5f, 6, 13.5f, ink.faint);
    k.line(10, 2.5f, 10, 13.5f, ink.faint);
}

void cell_styles(IconCanvas& k, const IconInk& ink) {
    k.box(1.5f, 2.5f, 6, 11, ink.blue_tint, ink.blue);
    k.box(8.5f, 2.5f, 6, 11, ink.red_tint, ink.red);
    k.line(3, 8, 6, 8, ink.green);
    k.line(10, 8, 13, 8, ink.red);
}

void insert_cells(IconCanvas& k, const IconInk& ink) {
    small_grid(k, ink.main, ink.faint, ink.paper);
    k.box(6, 6.5f, 8, 3.5f, ink.blue_tint, ink.blue);
    // Crosses the next line near (2.75, 8.2), forming a plus sign left of the new cells.
    k.line(1, 8.2f, 4.5f, 8.2f, ink.green, 1.6f);
    k.line(2.75f, 6.5f, 2.75f, 10, ink.green, 1.6f);
}

void delete_cells(IconCanvas& k, const IconInk& ink) {
    small_grid(k, ink.main, ink.faint, ink.paper);
    k.line(8, 6, 13, 11, ink.red, 1.6f);
    k.line(13, 6, 8, 11, ink.red, 1.6f);
}

void format_cells(IconCanvas& k, const IconInk& ink) {
    small_grid(k, ink.main, ink.faint, ink.paper);
    k.fill(6, 6.5f, 8, 3.5f, ink.blue_tint);
}

void sum(IconCanvas& k, const IconInk& ink) {
    // Spelled as UTF-8 bytes, so the result doesn't depend on the encoding the source file is read
    // in.
    k.text("\xCE\xA3", 8, 8, 13, ink.main);
}

void fill_down(IconCanvas& k, const IconInk& ink) {
    k.box(3, 1.5f, 5, 13, ink.paper, ink.main);
    k.line(11.5f, 3, 11.5f, 11, ink.blue);
    k.polygon({{9.5f, 10.5f}, {13.5f, 10.5f}, {11.5f, 14}}, ink.blue);
}

void eraser(IconCanvas& k, const IconInk& ink) {
    // Shares the edge from (4, 6) to (10, 12) with the next shape; the weaker alpha sets the two
    // parts apart although both use one red.
    k.polygon({{8, 2}, {14, 8}, {10, 12}, {4, 6}}, times_alpha(ink.red, 0.55f));
    k.polygon({{4, 6}, {10, 12}, {8, 14}, {2, 8}}, ink.red);
    k.line(8, 14.5f, 14, 14.5f, ink.main);
}

void sort_filter(IconCanvas& k, const IconInk& ink) {
    k.text("A", 4.5f, 4.5f, 6, ink.main);
    k.text("Z", 4.5f, 11.5f, 6, ink.main);
    k.line(8, 3, 8, 13, ink.blue);
    k.polygon({{6.5f, 11}, {9.5f, 11}, {8, 13.5f}}, ink.blue);
    k.polygon({{10, 3}, {15, 3}, {13, 7.5f}, {13, 12}, {12, 11}, {12, 7.5f}}, ink.faint);
}

// Also the picture of Zoom and Search.
void find(IconCanvas& k, const IconInk& ink) {
    k.ring(6.5f, 6.5f, 4, ink.main);
    // Begins just outside the ring, whose rim lies at about 9.33 on the diagonal (6.5 + 4 ×
    // 0.707).
    k.line(9.5f, 9.5f, 14, 14, ink.main, 1.6f);
}

void undo(IconCanvas& k, const IconInk& ink) {
    k.bezier({4, 7}, {9, 3}, {15, 6}, {12, 12.5f}, ink.main, 1.2f);
    k.polygon({{2.5f, 7.5f}, {6.5f, 4.5f}, {6.5f, 9.5f}}, ink.main);
}

void redo(IconCanvas& k, const IconInk& ink) {
    // The mirror image of undo, each x replaced by 16 - x (4 becomes 12, 15 becomes 1); change
    // both together.
    k.bezier({12, 7}, {7, 3}, {1, 6}, {4, 12.5f}, ink.main, 1.2f);
    k.polygon({{13.5f, 7.5f}, {9.5f, 4.5f}, {9.5f, 9.5f}}, ink.main);
}

void save(IconCanvas& k, const IconInk& ink) {
    k.outline(2.5f, 2.5f, 11, 11, ink.main);
    k.outline(5, 2.5f, 6, 4, ink.main);
    // Ends level with the body: 9 + 4.5 = 2.5 + 11 = 13.5.
    k.outline(4.5f, 9, 7, 4.5f, ink.main);
}

}  // namespace calvix::ui::icon_shapes
