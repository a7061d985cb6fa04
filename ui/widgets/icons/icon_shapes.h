// ui/widgets/icons/icon_shapes.h — the painting function of every icon, by
// family (one file each, named after it). Each paints its picture on the
// canvas in the colours of the ink; the painter's table gives every icon
// its function.
#pragma once

#include "ui/widgets/icons/icon_canvas.h"

namespace calvix::ui::icon_shapes {

// clipboard_font_icons.cpp: the clipboard and font icons: Paste, Cut, Copy, the Format Painter, the
// text styles, the borders and the two colours.
void paste(IconCanvas& k, const IconInk& ink);
void cut(IconCanvas& k, const IconInk& ink);
void copy(IconCanvas& k, const IconInk& ink);
void format_painter(IconCanvas& k, const IconInk& ink);
void bold(IconCanvas& k, const IconInk& ink);
void italic(IconCanvas& k, const IconInk& ink);
void underline(IconCanvas& k, const IconInk& ink);
void strikethrough(IconCanvas& k, const IconInk& ink);
void border_bottom(IconCanvas& k, const IconInk& ink);
void border_all(IconCanvas& k, const IconInk& ink);
void border_none(IconCanvas& k, const IconInk& ink);
void border_outside(IconCanvas& k, const IconInk& ink);
void border_thick_outside(IconCanvas& k, const IconInk& ink);
void fill_color(IconCanvas& k, const IconInk& ink);
void font_color(IconCanvas& k, const IconInk& ink);

// alignment_number_icons.cpp: the alignment and number icons: the six alignments, orientation,
// indents, wrapping, merging and the number formats.
void align_top(IconCanvas& k, const IconInk& ink);
void align_middle(IconCanvas& k, const IconInk& ink);
void align_bottom(IconCanvas& k, const IconInk& ink);
void align_left(IconCanvas& k, const IconInk& ink);
void align_center(IconCanvas& k, const IconInk& ink);
void align_right(IconCanvas& k, const IconInk& ink);
void indent_decrease(IconCanvas& k, const IconInk& ink);
void indent_increase(IconCanvas& k, const IconInk& ink);
void text_orientation(IconCanvas& k, const IconInk& ink);
void wrap_text(IconCanvas& k, const IconInk& ink);
void merge_center(IconCanvas& k, const IconInk& ink);
void accounting(IconCanvas& k, const IconInk& ink);
void percent(IconCanvas& k, const IconInk& ink);
void comma(IconCanvas& k, const IconInk& ink);
void decimal_increase(IconCanvas& k, const IconInk& ink);
void decimal_decrease(IconCanvas& k, const IconInk& ink);

// cells_editing_icons.cpp: the style, cells and editing icons, with Undo, Redo and Save.
void conditional_format(IconCanvas& k, const IconInk& ink);
void format_as_table(IconCanvas& k, const IconInk& ink);
void cell_styles(IconCanvas& k, const IconInk& ink);
void insert_cells(IconCanvas& k, const IconInk& ink);
void delete_cells(IconCanvas& k, const IconInk& ink);
void format_cells(IconCanvas& k, const IconInk& ink);
void sum(IconCanvas& k, const IconInk& ink);
void fill_down(IconCanvas& k, const IconInk& ink);
void eraser(IconCanvas& k, const IconInk& ink);
void sort_filter(IconCanvas& k, const IconInk& ink);
void find(IconCanvas& k, const IconInk& ink);
void undo(IconCanvas& k, const IconInk& ink);
void redo(IconCanvas& k, const IconInk& ink);
void save(IconCanvas& k, const IconInk& ink);

// controls_views_icons.cpp: the icons of the bars and buttons (Home, More, the chevrons, Close,
// Check, fx, Plus, Minus) and of the sheet views.
void home(IconCanvas& k, const IconInk& ink);
void more(IconCanvas& k, const IconInk& ink);
void chevron_down(IconCanvas& k, const IconInk& ink);
void chevron_up(IconCanvas& k, const IconInk& ink);
void chevron_left(IconCanvas& k, const IconInk& ink);
void chevron_right(IconCanvas& k, const IconInk& ink);
void close(IconCanvas& k, const IconInk& ink);
void check(IconCanvas& k, const IconInk& ink);
void plus(IconCanvas& k, const IconInk& ink);
void minus(IconCanvas& k, const IconInk& ink);
void formula_fx(IconCanvas& k, const IconInk& ink);
void view_normal(IconCanvas& k, const IconInk& ink);
void view_page_layout(IconCanvas& k, const IconInk& ink);
void page_break(IconCanvas& k, const IconInk& ink);

// insert_chart_icons.cpp: the insert icons: tables, charts, pictures, shapes, links, comments and
// notes, text, symbols, sparklines and check boxes.
void table(IconCanvas& k, const IconInk& ink);
void pivot_table(IconCanvas& k, const IconInk& ink);
void chart(IconCanvas& k, const IconInk& ink);
void line_chart(IconCanvas& k, const IconInk& ink);
void pie_chart(IconCanvas& k, const IconInk& ink);
void scatter(IconCanvas& k, const IconInk& ink);
void picture(IconCanvas& k, const IconInk& ink);
void shapes(IconCanvas& k, const IconInk& ink);
void link(IconCanvas& k, const IconInk& ink);
void comment(IconCanvas& k, const IconInk& ink);
void note(IconCanvas& k, const IconInk& ink);
void text(IconCanvas& k, const IconInk& ink);
void symbol(IconCanvas& k, const IconInk& ink);
void checkbox(IconCanvas& k, const IconInk& ink);

// formulas_data_layout_icons.cpp: the formulas, data, review, view and page layout icons.
void function(IconCanvas& k, const IconInk& ink);
void name(IconCanvas& k, const IconInk& ink);
void trace(IconCanvas& k, const IconInk& ink);
void calculator(IconCanvas& k, const IconInk& ink);
void filter(IconCanvas& k, const IconInk& ink);
void sort_ascending(IconCanvas& k, const IconInk& ink);
void sort_descending(IconCanvas& k, const IconInk& ink);
void remove_duplicates(IconCanvas& k, const IconInk& ink);
void text_to_columns(IconCanvas& k, const IconInk& ink);
void validation(IconCanvas& k, const IconInk& ink);
void group(IconCanvas& k, const IconInk& ink);
void ungroup(IconCanvas& k, const IconInk& ink);
void subtotal(IconCanvas& k, const IconInk& ink);
void lock(IconCanvas& k, const IconInk& ink);
void spelling(IconCanvas& k, const IconInk& ink);
void freeze_panes(IconCanvas& k, const IconInk& ink);
void theme(IconCanvas& k, const IconInk& ink);
void margins(IconCanvas& k, const IconInk& ink);
void page_orientation(IconCanvas& k, const IconInk& ink);
void right_to_left(IconCanvas& k, const IconInk& ink);
void print_area(IconCanvas& k, const IconInk& ink);
void console(IconCanvas& k, const IconInk& ink);

// app_file_macro_icons.cpp: the icons of the title bar and panes, the header and footer fields, the
// File view and the macro runs.
void pen(IconCanvas& k, const IconInk& ink);
void share(IconCanvas& k, const IconInk& ink);
void settings(IconCanvas& k, const IconInk& ink);
void dark_mode(IconCanvas& k, const IconInk& ink);
void list(IconCanvas& k, const IconInk& ink);
void book(IconCanvas& k, const IconInk& ink);
void folder(IconCanvas& k, const IconInk& ink);
void go_to_header(IconCanvas& k, const IconInk& ink);
void go_to_footer(IconCanvas& k, const IconInk& ink);
void page_number(IconCanvas& k, const IconInk& ink);
void page_count(IconCanvas& k, const IconInk& ink);
void current_date(IconCanvas& k, const IconInk& ink);
void current_time(IconCanvas& k, const IconInk& ink);
void file_name(IconCanvas& k, const IconInk& ink);
void back(IconCanvas& k, const IconInk& ink);
void new_document(IconCanvas& k, const IconInk& ink);
void open(IconCanvas& k, const IconInk& ink);
void info(IconCanvas& k, const IconInk& ink);
void print(IconCanvas& k, const IconInk& ink);
void macro(IconCanvas& k, const IconInk& ink);
void record(IconCanvas& k, const IconInk& ink);
void move_box(IconCanvas& k, const IconInk& ink);
void collapse_editor(IconCanvas& k, const IconInk& ink);
void expand_editor(IconCanvas& k, const IconInk& ink);
void run(IconCanvas& k, const IconInk& ink);
void step(IconCanvas& k, const IconInk& ink);
void continue_run(IconCanvas& k, const IconInk& ink);
void run_to_here(IconCanvas& k, const IconInk& ink);
void stop(IconCanvas& k, const IconInk& ink);

}  // namespace calvix::ui::icon_shapes
