// ui/widgets/icons/app_file_macro_icons.cpp — the shapes of the icons of the title bar and panes,
// the header and footer fields, the File view and the macro runs.
#include <cmath>

#include "ui/widgets/icons/icon_shapes.h"

namespace calvix::ui::icon_shapes {

namespace {

// Paints the pictures of the panes, page fields, File view and macro runs on a canvas 16 units
// wide and high. Shapes are laid down in call order, so a later one covers an earlier one, and
// pages and boxes come before the marks on them. Small helpers hold the shapes that several icons
// share: the page with a hash sign, the page with a folded corner and the editor box. The hash
// page takes an offset so that it can also lie in front of a second page. Nothing is kept between
// calls.
void hash_page(IconCanvas& k, float dx, float dy, theme::Color main, const IconColors& ic) {
    k.box(3 + dx, 1.5f + dy, 10, 13, ic.paper, main);
    k.line(7.2f + dx, 5 + dy, 6.5f + dx, 11 + dy, ic.blue, 1.1f);
    k.line(9.9f + dx, 5 + dy, 9.2f + dx, 11 + dy, ic.blue, 1.1f);
    k.line(5.4f + dx, 7 + dy, 11 + dx, 7 + dy, ic.blue, 1.1f);
    k.line(5.2f + dx, 9 + dy, 10.8f + dx, 9 + dy, ic.blue, 1.1f);
}

void folded_page(IconCanvas& k, theme::Color main) {
    // The first point is repeated at the end because the polyline has to close itself; the slanted
    // step from (9.5, 1.5) to (13, 5) is the cut corner.
    k.polyline({{3, 1.5f}, {9.5f, 1.5f}, {13, 5}, {13, 14.5f}, {3, 14.5f}, {3, 1.5f}}, main, 1.0f);
    // Starts and ends on the two ends of that cut, which completes the fold.
    k.polyline({{9.5f, 1.5f}, {9.5f, 5}, {13, 5}}, main, 1.0f);
}

void editor_box(IconCanvas& k, theme::Color main) {
    // Keeps to the lower half, leaving y 1 to 7 for the arrows of collapse_editor and
    // expand_editor. The filling is inset by 1.5 on each side: 12 - 3 = 9 wide, 6 - 3 = 3 high.
    k.outline(2, 8, 12, 6, main);
    k.fill(3.5f, 9.5f, 9, 3, main);
}

}  // namespace

void pen(IconCanvas& k, const IconInk& ink) {
    k.polygon({{3, 13}, {3.5f, 10.5f}, {11, 3}, {13, 5}, {5.5f, 12.5f}}, ink.blue);
}

void share(IconCanvas& k, const IconInk& ink) {
    k.polyline({{2.5f, 9}, {2.5f, 13.5f}, {13.5f, 13.5f}, {13.5f, 9}}, ink.main, 1.2f);
    k.line(8, 11, 8, 2.5f, ink.main, 1.2f);
    k.polyline({{5, 5.5f}, {8, 2.5f}, {11, 5.5f}}, ink.main, 1.2f);
}

void settings(IconCanvas& k, const IconInk& ink) {
    k.ring(8, 8, 5, ink.main);
    k.disc(8, 8, 2, ink.main);
}

void dark_mode(IconCanvas& k, const IconInk& ink) {
    k.ring(8, 8, 5.5f, ink.main);
    std::vector<ImVec2> half;
    // Runs to 12 inclusive, giving 13 points: i = 0 is the top of the ring (8, 2.5), i = 6 its
    // right side (13.5, 8), i = 12 its bottom (8, 13.5). Stopping at 11 would slant the straight
    // edge of the half.
    for (int i = 0; i <= 12; ++i) {
        const float t = (float(i) / 12.0f - 0.5f) * 3.14159265f;
        // Points are passed through k.p as they are collected, unlike the literal lists elsewhere,
        // which are given in icon units.
        half.push_back(k.p(8 + 5.5f * std::cos(t), 8 + 5.5f * std::sin(t)));
    }
    k.polygon(half, ink.main);
}

void list(IconCanvas& k, const IconInk& ink) {
    for (const float y : {3.0f, 7.0f, 11.0f}) {
        k.fill(2, y, 2, 2, ink.main);
        // The bullet is 2 high, so y + 1 puts the line level with its middle.
        k.line(6, y + 1, 14, y + 1, ink.main);
    }
}

void book(IconCanvas& k, const IconInk& ink) {
    k.fill(2, 2, 12, 12, ink.green);
    k.fill(6, 4, 6.5f, 8, ink.paper);
    // Both lines use the cover's green and cross in the middle of the paper, at 9.25 = 6 + 6.5 / 2
    // and 8 = 4 + 8 / 2, cutting it into four cells. They have to follow the paper.
    k.line(6, 8, 12.5f, 8, ink.green);
    k.line(9.25f, 4, 9.25f, 12, ink.green);
}

void folder(IconCanvas& k, const IconInk& ink) {
    k.polygon({{1.5f, 4}, {6, 4}, {7.5f, 5.5f}, {14.5f, 5.5f}, {14.5f, 13}, {1.5f, 13}}, ink.gold);
}

void go_to_header(IconCanvas& k, const IconInk& ink) {
    k.outline(3, 1.5f, 10, 13, ink.main);
    k.fill(3, 1.5f, 10, 3.5f, ink.blue);
}

void go_to_footer(IconCanvas& k, const IconInk& ink) {
    k.outline(3, 1.5f, 10, 13, ink.main);
    // Starts at 11 so that the band of 3.5 ends on the page's lower edge, 1.5 + 13 = 14.5.
    k.fill(3, 11, 10, 3.5f, ink.blue);
}

void page_number(IconCanvas& k, const IconInk& ink) {
    // The ink is passed a second time as the IconColors that hash_page asks for, so IconInk has to
    // stay usable as one.
    hash_page(k, 0, 0, ink.main, ink);
}

void page_count(IconCanvas& k, const IconInk& ink) {
    // The rear page goes first; the front one, moved by (-1, 1), then covers x 2 to 12 and y 2.5
    // to 15.5, leaving the rear page's top and right side in view.
    k.outline(5, 0.5f, 9.5f, 12.5f, ink.faint);
    hash_page(k, -1, 1, ink.main, ink);
}

void current_date(IconCanvas& k, const IconInk& ink) {
    k.box(2, 3, 12, 11, ink.paper, ink.main);
    k.fill(2, 3, 12, 3, ink.blue);
    // Day squares 3 units apart, three in the first row and two in the second.
    for (const Pt q :
         {Pt{3.9f, 7.9f}, Pt{6.9f, 7.9f}, Pt{9.9f, 7.9f}, Pt{3.9f, 10.9f}, Pt{6.9f, 10.9f}})
        k.fill(q.x, q.y, 1.4f, 1.4f, ink.main);
}

void current_time(IconCanvas& k, const IconInk& ink) {
    k.ring_pen(8, 8, 6, ink.main);
    // One stroke bent at the centre makes both hands, showing four o'clock.
    k.polyline({{8, 4.5f}, {8, 8}, {10.8f, 9.6f}}, ink.blue);
}

void file_name(IconCanvas& k, const IconInk& ink) {
    folded_page(k, ink.main);
    k.line(5, 8, 11, 8, ink.blue);
    k.line(5, 11, 11, 11, ink.faint);
}

void back(IconCanvas& k, const IconInk& ink) {
    k.ring(8, 8, 6.5f, ink.main);
    k.line(11.5f, 8, 4.8f, 8, ink.main, 1.2f);
    k.polyline({{7.5f, 5.3f}, {4.8f, 8}, {7.5f, 10.7f}}, ink.main, 1.2f);
}

void new_document(IconCanvas& k, const IconInk& ink) {
    folded_page(k, ink.main);
}

void open(IconCanvas& k, const IconInk& ink) {
    k.polyline({{1.5f, 13}, {1.5f, 3.5f}, {5.5f, 3.5f}, {7, 5}, {12.5f, 5}, {12.5f, 7}}, ink.main,
               1.1f);
    // The front flap starts at the same corner as the back, (1.5, 13), and its top edge at y 7
    // meets the point where the back's outline stops.
    k.polyline({{1.5f, 13}, {4, 7}, {14.5f, 7}, {12, 13}, {1.5f, 13}}, ink.main, 1.1f);
}

void info(IconCanvas& k, const IconInk& ink) {
    k.ring(8, 8, 6.5f, ink.main);
    k.line(8, 7, 8, 11.8f, ink.main, 1.3f);
    k.disc(8, 4.8f, 0.8f, ink.main);
}

void print(IconCanvas& k, const IconInk& ink) {
    k.outline(4, 1.5f, 8, 4, ink.main);
    k.box(1.5f, 5.5f, 13, 6, ink.paper, ink.main);
    // The printed sheet comes after the body, whose lower part it overlaps from y 9 to 11.5.
    k.box(4, 9, 8, 5.5f, ink.paper, ink.main);
    k.line(5.5f, 11.5f, 10.5f, 11.5f, ink.faint);
}

void macro(IconCanvas& k, const IconInk& ink) {
    k.box(3, 1.5f, 10, 13, ink.paper, ink.main);
    k.line(5, 4, 11, 4, ink.faint);
    k.line(5, 6.5f, 9, 6.5f, ink.faint);
    k.polygon({{7, 8.5f}, {7, 13.5f}, {11.5f, 11}}, ink.green);
}

void record(IconCanvas& k, const IconInk& ink) {
    k.ring(8, 8, 6, ink.main);
    k.disc(8, 8, 3.5f, ink.alert);
}

void move_box(IconCanvas& k, const IconInk& ink) {
    k.box(1.5f, 1.5f, 5, 5, ink.paper, ink.main);
    k.outline(9.5f, 9.5f, 5, 5, ink.main);
    // Leaves the source box from just below its lower edge and ends under the arrowhead, whose tip
    // at 9.5 touches the target box.
    k.polyline({{4, 7}, {4, 12}, {7.8f, 12}}, ink.main, 1.2f);
    k.polygon({{9.5f, 12}, {7.5f, 10.5f}, {7.5f, 13.5f}}, ink.main);
}

void collapse_editor(IconCanvas& k, const IconInk& ink) {
    editor_box(k, ink.main);
    k.line(8, 6.5f, 8, 3.5f, ink.main);
    k.polygon({{8, 1}, {5.5f, 4}, {10.5f, 4}}, ink.main);
}

void expand_editor(IconCanvas& k, const IconInk& ink) {
    editor_box(k, ink.main);
    // Same head base at y 4 as in collapse_editor, with the tip at 7 instead of 1, so the arrow
    // points down to the box.
    k.line(8, 1.5f, 8, 4.5f, ink.main);
    k.polygon({{8, 7}, {5.5f, 4}, {10.5f, 4}}, ink.main);
}

void run(IconCanvas& k, const IconInk& ink) {
    k.polygon({{4.5f, 2.5f}, {4.5f, 13.5f}, {13, 8}}, ink.green);
}

void step(IconCanvas& k, const IconInk& ink) {
    k.line(8, 2, 8, 9, ink.main);
    k.polygon({{5, 8}, {11, 8}, {8, 11.5f}}, ink.main);
    k.line(3, 14, 13, 14, ink.main, 1.3f);
}

void continue_run(IconCanvas& k, const IconInk& ink) {
    k.fill(2.5f, 3, 2.5f, 10, ink.main);
    k.polygon({{7, 3}, {7, 13}, {14, 8}}, ink.green);
}

void run_to_here(IconCanvas& k, const IconInk& ink) {
    k.line(2, 7, 9, 7, ink.main);
    // The tip stops at 11.5, short of the bar at 13, so the arrow and its goal stay apart.
    k.polygon({{11.5f, 7}, {8.5f, 4.5f}, {8.5f, 9.5f}}, ink.main);
    k.line(13, 2.5f, 13, 11.5f, ink.main, 1.3f);
    k.line(2, 14, 14, 14, ink.main, 1.8f);
}

void stop(IconCanvas& k, const IconInk& ink) {
    k.fill(3, 3, 10, 10, ink.alert);
}

}  // namespace calvix::ui::icon_shapes
