// ui/widgets/icons/insert_chart_icons.cpp — the shapes of the insert icons: tables, charts,
// pictures, shapes, links, comments and notes, text, symbols, sparklines and check boxes.
#include "ui/widgets/icons/icon_shapes.h"

namespace calvix::ui::icon_shapes {

namespace {

void speech_bubble(IconCanvas& k, theme::Color fill, theme::Color main) {
    // Seven points for the fill, which closes itself; the line below repeats (2, 3) to close. The
    // tail makes inward corners at (8, 11) and (5, 11), so the fill is cut into triangles. Keep
    // both point lists the same.
    k.polygon({{2, 3}, {14, 3}, {14, 11}, {8, 11}, {5, 14}, {5, 11}, {2, 11}}, fill);
    k.polyline({{2, 3}, {14, 3}, {14, 11}, {8, 11}, {5, 14}, {5, 11}, {2, 11}, {2, 3}}, main, 1.0f);
}

}  // namespace

void table(IconCanvas& k, const IconInk& ink) {
    k.box(2, 2.5f, 12, 11, ink.paper, ink.main);
    // Painted over the box, so the header band also covers its top line. The column line starts at
    // 5.5, where the band ends.
    k.fill(2, 2.5f, 12, 3, ink.blue);
    k.line(2, 9.5f, 14, 9.5f, ink.faint);
    k.line(8, 5.5f, 8, 13.5f, ink.faint);
}

void pivot_table(IconCanvas& k, const IconInk& ink) {
    k.box(2, 2.5f, 12, 11, ink.paper, ink.main);
    k.fill(2, 2.5f, 12, 3, ink.green);
    k.line(6, 5.5f, 6, 13.5f, ink.faint);
    // Fills the lower right corner and covers the box's lines there.
    k.polygon({{14, 13.5f}, {14, 9.5f}, {10, 13.5f}}, ink.orange);
}

// Also the picture of ChartType.
void chart(IconCanvas& k, const IconInk& ink) {
    k.line(2, 14, 14, 14, ink.main);
    // fill() takes the top left corner and a size, so y plus height must be 14 for a bar to stand
    // on the axis: 8 + 6, 4 + 10, 6 + 8.
    k.fill(3, 8, 2.5f, 6, ink.blue);
    k.fill(6.8f, 4, 2.5f, 10, ink.green);
    k.fill(10.6f, 6, 2.5f, 8, ink.orange);
}

// Also the picture of Sparkline.
void line_chart(IconCanvas& k, const IconInk& ink) {
    k.line(2, 14, 14, 14, ink.faint);
    k.line(2, 2, 2, 14, ink.faint);
    k.polyline({{3, 11}, {6, 7}, {9, 9}, {13, 3}}, ink.blue, 1.3f);
}

void pie_chart(IconCanvas& k, const IconInk& ink) {
    k.disc(8, 8, 6, ink.blue);
    // A quarter slice over the disc. (8, 2) and (14, 8) lie on its rim of radius 6, and (12, 3.4)
    // is about 6.1 from the centre, so two straight edges stand in for the arc.
    k.polygon({{8, 8}, {8, 2}, {12, 3.4f}, {14, 8}}, ink.orange);
}

void scatter(IconCanvas& k, const IconInk& ink) {
    // The ends differ, so the path stays open and draws just the two axes.
    k.polyline({{2, 2}, {2, 14}, {14, 14}}, ink.main);
    k.disc(5, 10, 0.9f, ink.blue);
    k.disc(7, 6, 0.9f, ink.blue);
    k.disc(9, 9, 0.9f, ink.blue);
    k.disc(11, 4, 0.9f, ink.blue);
    k.disc(13, 7, 0.9f, ink.blue);
}

void picture(IconCanvas& k, const IconInk& ink) {
    k.box(2, 3, 12, 10, ink.blue_tint, ink.blue);
    // The valley at (10, 10) makes this outline concave, so it is filled triangle by triangle.
    k.polygon({{3, 12}, {7, 7}, {10, 10}, {11.5f, 8.5f}, {13, 12}}, ink.green);
    k.disc(11, 6, 1.3f, ink.gold);
}

void shapes(IconCanvas& k, const IconInk& ink) {
    k.disc(6, 6, 4, ink.blue);
    // Painted second, so the square covers the part of the disc beyond (7, 7).
    k.fill(7, 7, 7, 7, ink.orange);
}

void link(IconCanvas& k, const IconInk& ink) {
    k.outline(1.5f, 1.5f, 6, 6, ink.main);
    k.outline(8.5f, 8.5f, 6, 6, ink.main);
    // Passes through (8, 8), the middle of the gap between the squares' facing corners at 7.5 and
    // 8.5.
    k.line(6, 10, 10, 6, ink.main, 1.3f);
}

void comment(IconCanvas& k, const IconInk& ink) {
    speech_bubble(k, ink.paper, ink.main);
}

void note(IconCanvas& k, const IconInk& ink) {
    // Differs from comment() only in the fill, a gold with its alpha cut to 0.3, so the background
    // shows through.
    speech_bubble(k, ink.gold_tint, ink.main);
}

void text(IconCanvas& k, const IconInk& ink) {
    k.outline(2, 3, 12, 10, ink.main);
    k.text("A", 8, 8, 8, ink.main);
}

void symbol(IconCanvas& k, const IconInk& ink) {
    k.text("\xCE\xA9", 8, 8, 12, ink.main);
}

void checkbox(IconCanvas& k, const IconInk& ink) {
    k.outline(2.5f, 2.5f, 11, 11, ink.main);
    // An open path: down to (7, 10.5), then up to the right, inside the frame.
    k.polyline({{4.5f, 8}, {7, 10.5f}, {11.5f, 5.5f}}, ink.main, 1.3f);
}

}  // namespace calvix::ui::icon_shapes
