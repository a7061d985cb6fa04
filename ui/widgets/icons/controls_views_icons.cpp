// ui/widgets/icons/controls_views_icons.cpp — the shapes of the icons of the bars and buttons
// (Home, More, the chevrons, Close, Check, fx, Plus, Minus) and of the sheet views.
#include "ui/widgets/icons/icon_shapes.h"

namespace calvix::ui::icon_shapes {

namespace {

// The page spans 3.5 to 12.5 by 1.5 to 14.5, centred on (8, 8). Callers paint their own marks on
// top of it, so moving it means moving those as well.
void page_icon(IconCanvas& k, theme::Color line_color) {
    k.outline(3.5f, 1.5f, 9, 13, line_color);
}

}  // namespace

void home(IconCanvas& k, const IconInk& ink) {
    k.polyline({{2, 8}, {8, 2.5f}, {14, 8}}, ink.main, 1.2f);
    // Left open at the top, under the roof. At x = 4 the roof line is at about y = 6.2, so walls
    // starting at 6.5 sit just beneath it.
    k.polyline({{4, 6.5f}, {4, 13.5f}, {12, 13.5f}, {12, 6.5f}}, ink.main, 1.2f);
}

void more(IconCanvas& k, const IconInk& ink) {
    k.disc(4, 8, 1, ink.main);
    k.disc(8, 8, 1, ink.main);
    k.disc(12, 8, 1, ink.main);
}

void chevron_down(IconCanvas& k, const IconInk& ink) {
    // Screen y grows downwards, so the middle point at y = 10 is the lowest. The up chevron uses
    // the same 6.5 to 10 band, which keeps the picture in place when one replaces the other.
    k.polyline({{4.5f, 6.5f}, {8, 10}, {11.5f, 6.5f}}, ink.main, 1.2f);
}

void chevron_up(IconCanvas& k, const IconInk& ink) {
    k.polyline({{4.5f, 10}, {8, 6.5f}, {11.5f, 10}}, ink.main, 1.2f);
}

void chevron_left(IconCanvas& k, const IconInk& ink) {
    // Mirrors the right chevron about x = 8.
    k.polyline({{10, 4}, {6, 8}, {10, 12}}, ink.main, 1.2f);
}

void chevron_right(IconCanvas& k, const IconInk& ink) {
    k.polyline({{6, 4}, {10, 8}, {6, 12}}, ink.main, 1.2f);
}

void close(IconCanvas& k, const IconInk& ink) {
    k.line(4, 4, 12, 12, ink.main, 1.3f);
    k.line(12, 4, 4, 12, ink.main, 1.3f);
}

void check(IconCanvas& k, const IconInk& ink) {
    k.polyline({{3, 8.5f}, {6.5f, 12}, {13, 4.5f}}, ink.main, 1.3f);
}

void plus(IconCanvas& k, const IconInk& ink) {
    k.line(8, 3, 8, 13, ink.main, 1.3f);
    k.line(3, 8, 13, 8, ink.main, 1.3f);
}

void minus(IconCanvas& k, const IconInk& ink) {
    // Same stroke as the horizontal bar of plus(), so the two line up when swapped.
    k.line(3, 8, 13, 8, ink.main, 1.3f);
}

void formula_fx(IconCanvas& k, const IconInk& ink) {
    k.text("fx", 8, 8, 10.5f, ink.main, IconTextStyle::Italic);
}

// Also the picture of Grid and SheetGrid.
void view_normal(IconCanvas& k, const IconInk& ink) {
    // The inner lines cut the width of 12 into three columns of 4 and the height of 11 into rows
    // of about 3.7.
    k.outline(2, 2.5f, 12, 11, ink.main);
    k.line(6, 2.5f, 6, 13.5f, ink.main);
    k.line(10, 2.5f, 10, 13.5f, ink.main);
    k.line(2, 6.2f, 14, 6.2f, ink.main);
    k.line(2, 9.8f, 14, 9.8f, ink.main);
}

// Also the picture of PaperSize.
void view_page_layout(IconCanvas& k, const IconInk& ink) {
    page_icon(k, ink.main);
    k.line(5.5f, 5, 10.5f, 5, ink.faint);
    k.line(5.5f, 8, 10.5f, 8, ink.faint);
    k.line(5.5f, 11, 10.5f, 11, ink.faint);
}

void page_break(IconCanvas& k, const IconInk& ink) {
    page_icon(k, ink.main);
    // Runs 2 units past the page on both sides, and is painted after it to cross its edges.
    k.line(1.5f, 8, 14.5f, 8, ink.blue, 1.4f);
}

}  // namespace calvix::ui::icon_shapes
