// ui/widgets/icons/clipboard_font_icons.cpp — the shapes of the clipboard and font icons: Paste,
// Cut, Copy, the Format Painter, the text styles, the borders and the two colours.
#include "ui/widgets/icons/icon_shapes.h"

namespace calvix::ui::icon_shapes {

namespace {

// The boxed cross of the border icons, in `c`.
void border_cross(IconCanvas& k, theme::Color c) {
    // Both strokes span 2.5 to 13.5 and cross at (8, 8), the middle of the square the border icons
    // frame.
    k.line(8, 2.5f, 8, 13.5f, c);
    k.line(2.5f, 8, 13.5f, 8, c);
}

// BorderOutside and BorderThickOutside, told apart by `icon`.
void outside_borders(IconCanvas& k, const IconInk& ink, Icon icon) {
    border_cross(k, ink.faint);
    // The last point repeats the first, so polyline() closes the path and joins the corner at
    // (2.5, 2.5). A polyline is used because outline() has a fixed 1-point width; here the pen
    // scales, so at unit 1.5 the widths are 1.8 and 3.3.
    k.polyline({{2.5f, 2.5f}, {13.5f, 2.5f}, {13.5f, 13.5f}, {2.5f, 13.5f}, {2.5f, 2.5f}}, ink.main,
               icon == Icon::BorderOutside ? 1.2f : 2.2f);
}

}  // namespace

void paste(IconCanvas& k, const IconInk& ink) {
    k.fill(3, 2.5f, 9, 12, ink.gold);
    k.fill(5, 1.5f, 5, 2.5f, ink.slate);
    // Painted after the board and its clip, so the sheet's paper fill covers the board's lower
    // right part.
    k.box(6.5f, 6, 7.5f, 9, ink.paper, ink.main);
    k.line(8, 8.5f, 12.5f, 8.5f, ink.faint);
    k.line(8, 10.5f, 12.5f, 10.5f, ink.faint);
    k.line(8, 12.5f, 12.5f, 12.5f, ink.faint);
}

// The two halves mirror each other about x = 8: 6.3 pairs with 9.7, and 11.5 with 4.5. Move a
// point on one side and its partner must move too.
void cut(IconCanvas& k, const IconInk& ink) {
    k.ring(5, 12, 2, ink.main);
    k.ring(11, 12, 2, ink.main);
    k.line(6.3f, 10.6f, 11.5f, 2, ink.main);
    k.line(9.7f, 10.6f, 4.5f, 2, ink.main);
}

void copy(IconCanvas& k, const IconInk& ink) {
    k.box(2.5f, 2.5f, 7.5f, 9, ink.paper, ink.main);
    // Has to come second: its paper fill hides the corner of the first sheet where they overlap, x
    // 6 to 10 and y 5.5 to 11.5.
    k.box(6, 5.5f, 7.5f, 9, ink.paper, ink.main);
}

void format_painter(IconCanvas& k, const IconInk& ink) {
    k.box(3, 2, 10, 4, ink.gold, ink.main);
    // Starts on the lower edge of the head (2 + 4 = 6) and ends at y = 10, where the handle
    // begins, centred on x = 5.
    k.polyline({{8, 6}, {8, 8.5f}, {5, 8.5f}, {5, 10}}, ink.main);
    k.fill(4, 10, 2, 4.5f, ink.main);
}

void bold(IconCanvas& k, const IconInk& ink) {
    k.text("B", 8, 8.5f, 12, ink.main, IconTextStyle::Bold);
}

void italic(IconCanvas& k, const IconInk& ink) {
    k.text("I", 8, 8.5f, 12, ink.main, IconTextStyle::Italic);
}

void underline(IconCanvas& k, const IconInk& ink) {
    // Set higher and smaller than the B and I, which leaves room for the line at y = 14.
    k.text("U", 8, 7.5f, 11, ink.main);
    k.line(4, 14, 12, 14, ink.main);
}

void strikethrough(IconCanvas& k, const IconInk& ink) {
    k.text("ab", 8, 8, 10, ink.main);
    k.line(2.5f, 8.5f, 13.5f, 8.5f, ink.main);
}

void border_bottom(IconCanvas& k, const IconInk& ink) {
    k.outline(2.5f, 2.5f, 11, 11, ink.faint);
    border_cross(k, ink.faint);
    // Painted last to cover the faint lower edge at y = 13.5, and half a unit longer at both ends.
    k.line(2, 13.5f, 14, 13.5f, ink.main, 1.6f);
}

void border_all(IconCanvas& k, const IconInk& ink) {
    k.outline(2.5f, 2.5f, 11, 11, ink.faint);
    border_cross(k, ink.faint);
    k.outline(2.5f, 2.5f, 11, 11, ink.main);
    border_cross(k, ink.main);
}

void border_none(IconCanvas& k, const IconInk& ink) {
    // Six stops 2.2 apart, from 2.5 to 13.5. Each pass dots all four sides at one stop, and the
    // first and last stops land on the corners.
    const float at[] = {2.5f, 4.7f, 6.9f, 9.1f, 11.3f, 13.5f};
    for (const float t : at) {
        k.disc(t, 2.5f, 0.4f, ink.faint);
        k.disc(t, 13.5f, 0.4f, ink.faint);
        k.disc(2.5f, t, 0.4f, ink.faint);
        k.disc(13.5f, t, 0.4f, ink.faint);
    }
}

void border_outside(IconCanvas& k, const IconInk& ink) {
    outside_borders(k, ink, Icon::BorderOutside);
}

void border_thick_outside(IconCanvas& k, const IconInk& ink) {
    outside_borders(k, ink, Icon::BorderThickOutside);
}

void fill_color(IconCanvas& k, const IconInk& ink) {
    k.polygon({{3, 7}, {8, 2}, {13, 7}, {8, 12}}, ink.paper);
    // The fill closes itself from four points, but the line needs (3, 7) again to be closed.
    k.polyline({{3, 7}, {8, 2}, {13, 7}, {8, 12}, {3, 7}}, ink.main, 1.1f);
    k.disc(13.5f, 10, 1.2f, ink.main);
}

void font_color(IconCanvas& k, const IconInk& ink) {
    k.text("A", 8, 7, 11, ink.main);
}

}  // namespace calvix::ui::icon_shapes
