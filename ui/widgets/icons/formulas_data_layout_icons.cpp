// ui/widgets/icons/formulas_data_layout_icons.cpp — the shapes of the formulas, data, review, view
// and page layout icons.
#include "ui/widgets/icons/icon_shapes.h"

namespace calvix::ui::icon_shapes {

namespace {

// The stem and foot stay an open path because the last point differs from the first. The rows
// start at x = 7, clear of the foot that ends at 6. Group, Ungroup and Subtotal all build on this.
void bracket(IconCanvas& k, theme::Color main, theme::Color faint) {
    k.polyline({{3, 3}, {3, 13}, {6, 13}}, main);
    k.line(7, 4, 14, 4, faint);
    k.line(7, 7, 14, 7, faint);
    k.line(7, 10, 14, 10, faint);
}

// SortAscending and SortDescending, told apart by `icon`.
void sort_letters(IconCanvas& k, const IconInk& ink, Icon icon) {
    // Only the letters depend on the direction: A above Z when ascending, Z above A when
    // descending. The arrow points down in both.
    const bool up = icon == Icon::SortAscending;
    k.text(up ? "A" : "Z", 5, 4.5f, 6.5f, ink.main);
    k.text(up ? "Z" : "A", 5, 11.5f, 6.5f, ink.main);
    // The shaft stops at 13, inside the head that runs from 11 to its tip at 14, so no gap shows
    // between them.
    k.line(11, 2.5f, 11, 13, ink.blue);
    k.polygon({{9, 11}, {13, 11}, {11, 14}}, ink.blue);
}

// Group and Ungroup, told apart by `icon`.
void group_bracket(IconCanvas& k, const IconInk& ink, Icon icon) {
    bracket(k, ink.main, ink.faint);
    // Centred on the stem at x = 3, half a unit above its top end.
    k.text(icon == Icon::Group ? "+" : "\xE2\x88\x92", 3, 2.5f, 6, ink.blue, IconTextStyle::Bold);
}

}  // namespace

void function(IconCanvas& k, const IconInk& ink) {
    k.text("fx", 8, 8, 11, ink.main, IconTextStyle::Italic);
}

void name(IconCanvas& k, const IconInk& ink) {
    k.outline(1.5f, 4, 13, 8, ink.main);
    k.text("ab", 8, 8, 8, ink.main);
}

void trace(IconCanvas& k, const IconInk& ink) {
    k.disc(3, 12, 1.5f, ink.blue);
    k.disc(13, 4, 1.5f, ink.blue);
    k.line(4.5f, 10.8f, 10, 6.4f, ink.blue);
    // The tip at (11.8, 5) is about 1.56 from the centre of the upper disc, whose radius is 1.5,
    // so the arrow just reaches its rim.
    k.polygon({{11.8f, 5}, {8.8f, 5.6f}, {10.6f, 8}}, ink.blue);
}

void calculator(IconCanvas& k, const IconInk& ink) {
    k.box(3, 1.5f, 10, 13, ink.paper, ink.main);
    k.fill(4.5f, 3, 7, 3, ink.faint);
    // Two rows of three keys. With a width of 1.6 the columns cover 4.8 to 11.2, which centres
    // them on x = 8.
    for (const float y : {8.0f, 11.0f})
        for (const float x : {4.8f, 7.2f, 9.6f}) k.fill(x, y, 1.6f, 1.6f, ink.main);
}

void filter(IconCanvas& k, const IconInk& ink) {
    // A concave outline: it bends inwards at (9.5, 8) and (6.5, 8), so fill_polygon() cuts it into
    // triangles.
    k.polygon({{2, 3}, {14, 3}, {9.5f, 8}, {9.5f, 13.5f}, {6.5f, 12}, {6.5f, 8}}, ink.main);
}

void sort_ascending(IconCanvas& k, const IconInk& ink) {
    sort_letters(k, ink, Icon::SortAscending);
}

void sort_descending(IconCanvas& k, const IconInk& ink) {
    sort_letters(k, ink, Icon::SortDescending);
}

void remove_duplicates(IconCanvas& k, const IconInk& ink) {
    k.box(1.5f, 3, 9, 4, ink.paper, ink.main);
    k.box(4, 7.5f, 9, 4, ink.paper, ink.main);
    // The cross comes after the boxes because it lies over the right end of the lower one.
    k.line(10, 10, 14, 14, ink.red, 1.4f);
    k.line(14, 10, 10, 14, ink.red, 1.4f);
}

void text_to_columns(IconCanvas& k, const IconInk& ink) {
    k.outline(1.5f, 2.5f, 4.5f, 11, ink.main);
    k.outline(10, 2.5f, 4.5f, 11, ink.main);
    // The arrow fits the gap between the columns, which is open from x = 6 to x = 10.
    k.line(6.8f, 8, 8.6f, 8, ink.blue);
    k.polygon({{9.6f, 8}, {7.8f, 6.6f}, {7.8f, 9.4f}}, ink.blue);
}

void validation(IconCanvas& k, const IconInk& ink) {
    k.outline(2, 2, 12, 12, ink.main);
    k.polyline({{4.5f, 8.5f}, {7, 11}, {11.5f, 5}}, ink.green, 1.4f);
}

void group(IconCanvas& k, const IconInk& ink) {
    group_bracket(k, ink, Icon::Group);
}

void ungroup(IconCanvas& k, const IconInk& ink) {
    group_bracket(k, ink, Icon::Ungroup);
}

void subtotal(IconCanvas& k, const IconInk& ink) {
    bracket(k, ink.main, ink.faint);
    // Placed below the last row at y = 10 and to the right of the bracket's foot.
    k.text("\xCE\xA3", 11, 13, 6, ink.blue);
}

void lock(IconCanvas& k, const IconInk& ink) {
    // The open ends of the shackle stop at y = 7, the top edge of the body filled next.
    k.polyline({{5, 7}, {5, 4.5f}, {6.5f, 2.5f}, {9.5f, 2.5f}, {11, 4.5f}, {11, 7}}, ink.gold,
               1.3f);
    k.fill(3, 7, 10, 7.5f, ink.gold);
    k.disc(8, 10.2f, 1, ink.paper);
}

void spelling(IconCanvas& k, const IconInk& ink) {
    k.text("abc", 7, 6, 7, ink.main);
    k.polyline({{4, 11}, {6.5f, 13.5f}, {12, 8.5f}}, ink.green, 1.4f);
}

void freeze_panes(IconCanvas& k, const IconInk& ink) {
    k.outline(2, 2, 12, 12, ink.main);
    // The two tints meet at y = 5.5 without overlapping. They are translucent, so an overlap would
    // show as a darker corner.
    k.fill(2, 2, 12, 3.5f, ink.blue_tint);
    k.fill(2, 5.5f, 3.5f, 8.5f, ink.blue_tint);
    k.line(2, 5.5f, 14, 5.5f, ink.blue);
    k.line(5.5f, 2, 5.5f, 14, ink.blue);
}

void theme(IconCanvas& k, const IconInk& ink) {
    // Four squares of 5.5 with a gap of 1 between them: 2 to 7.5, then 8.5 to 14.
    k.fill(2, 2, 5.5f, 5.5f, ink.blue);
    k.fill(8.5f, 2, 5.5f, 5.5f, ink.orange);
    k.fill(2, 8.5f, 5.5f, 5.5f, ink.green);
    k.fill(8.5f, 8.5f, 5.5f, 5.5f, ink.purple);
}

void margins(IconCanvas& k, const IconInk& ink) {
    k.outline(3, 1.5f, 10, 13, ink.main);
    // Inset by 2 units on every side of the page: 3 + 2 = 5 on the left, 13 - 2 = 11 on the right.
    k.outline(5, 3.5f, 6, 9, ink.blue);
}

void page_orientation(IconCanvas& k, const IconInk& ink) {
    k.outline(2, 1.5f, 8, 12, ink.main);
    // The paper fill hides the corner of the upright page behind it, so the sideways page has to
    // be painted second.
    k.box(5, 7, 9.5f, 7, ink.paper, ink.blue);
}

void right_to_left(IconCanvas& k, const IconInk& ink) {
    k.outline(2, 1.5f, 12, 8, ink.main);
    k.line(6, 1.5f, 6, 9.5f, ink.main);
    k.line(10, 1.5f, 10, 9.5f, ink.main);
    k.line(2, 5.5f, 14, 5.5f, ink.main);
    k.line(4, 12.5f, 14, 12.5f, ink.blue);
    // The tip is at the smaller x, so the arrow points left; the shaft starts at x = 4, just
    // inside the head.
    k.polygon({{2, 12.5f}, {4.5f, 10.8f}, {4.5f, 14.2f}}, ink.blue);
}

void print_area(IconCanvas& k, const IconInk& ink) {
    k.outline(2.5f, 1.5f, 11, 13, ink.faint);
    // Closed by its repeated first point. The page uses outline(), fixed at 1 point, while this
    // frame's width scales with the unit.
    k.polyline({{4.5f, 4}, {11.5f, 4}, {11.5f, 12}, {4.5f, 12}, {4.5f, 4}}, ink.blue, 1.2f);
}

void console(IconCanvas& k, const IconInk& ink) {
    k.outline(1.5f, 2.5f, 13, 11, ink.main);
    k.line(1.5f, 5, 14.5f, 5, ink.main);
    // An open path whose middle point lies furthest right, which makes the prompt's angle bracket.
    k.polyline({{4, 7.5f}, {6.5f, 9.5f}, {4, 11.5f}}, ink.green, 1.2f);
    k.line(8, 11.5f, 11.5f, 11.5f, ink.main);
}

}  // namespace calvix::ui::icon_shapes
