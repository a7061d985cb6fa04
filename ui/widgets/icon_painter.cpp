// ui/widgets/icon_painter.cpp — the icons' table: every `Icon` with the
// function that paints it (ui/widgets/icons/, one file per family), the
// square an icon is painted in, the icon colours and the named icons.
#include "ui/widgets/icon_painter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ui/widgets/icons/icon_shapes.h"

namespace calvix::ui {

namespace {

// Paints an icon, given as an `Icon` or as a number, through a table that is indexed directly by
// the icon's code. The compile-time check ties the table's order to the enum, which is what makes
// that indexing right. The overloads form a chain: a number is checked and turned into an `Icon`,
// the palette is reduced to the icon colours, and the last one fits a square, sets up a canvas of
// sixteen units and calls the table's function. Names are looked up in a separate, shorter list.
// Both tables are constant, so no state is kept between calls.
struct IconShapeEntry {
    // Repeats the row's own index; painting never reads it, only the order check does.
    Icon icon;
    // Rows may share a function: Find, Zoom and Search use one picture, as do ViewNormal, Grid and
    // SheetGrid, so changing that function changes each of them.
    IconShape paint;
};

// Every icon's painting function, in the order of `Icon`.
constexpr IconShapeEntry kIconShapes[] = {
    {Icon::Paste, icon_shapes::paste},
    {Icon::Cut, icon_shapes::cut},
    {Icon::Copy, icon_shapes::copy},
    {Icon::FormatPainter, icon_shapes::format_painter},
    {Icon::Bold, icon_shapes::bold},
    {Icon::Italic, icon_shapes::italic},
    {Icon::Underline, icon_shapes::underline},
    {Icon::Strikethrough, icon_shapes::strikethrough},
    {Icon::BorderBottom, icon_shapes::border_bottom},
    {Icon::BorderAll, icon_shapes::border_all},
    {Icon::BorderNone, icon_shapes::border_none},
    {Icon::BorderOutside, icon_shapes::border_outside},
    {Icon::BorderThickOutside, icon_shapes::border_thick_outside},
    {Icon::FillColor, icon_shapes::fill_color},
    {Icon::FontColor, icon_shapes::font_color},
    {Icon::AlignTop, icon_shapes::align_top},
    {Icon::AlignMiddle, icon_shapes::align_middle},
    {Icon::AlignBottom, icon_shapes::align_bottom},
    {Icon::AlignLeft, icon_shapes::align_left},
    {Icon::AlignCenter, icon_shapes::align_center},
    {Icon::AlignRight, icon_shapes::align_right},
    {Icon::TextOrientation, icon_shapes::text_orientation},
    {Icon::IndentDecrease, icon_shapes::indent_decrease},
    {Icon::IndentIncrease, icon_shapes::indent_increase},
    {Icon::WrapText, icon_shapes::wrap_text},
    {Icon::MergeCenter, icon_shapes::merge_center},
    {Icon::Accounting, icon_shapes::accounting},
    {Icon::Percent, icon_shapes::percent},
    {Icon::Comma, icon_shapes::comma},
    {Icon::DecimalIncrease, icon_shapes::decimal_increase},
    {Icon::DecimalDecrease, icon_shapes::decimal_decrease},
    {Icon::ConditionalFormat, icon_shapes::conditional_format},
    {Icon::FormatAsTable, icon_shapes::format_as_table},
    {Icon::CellStyles, icon_shapes::cell_styles},
    {Icon::InsertCells, icon_shapes::insert_cells},
    {Icon::DeleteCells, icon_shapes::delete_cells},
    {Icon::FormatCells, icon_shapes::format_cells},
    {Icon::Sum, icon_shapes::sum},
    {Icon::FillDown, icon_shapes::fill_down},
    {Icon::Eraser, icon_shapes::eraser},
    {Icon::SortFilter, icon_shapes::sort_filter},
    {Icon::Find, icon_shapes::find},
    {Icon::Undo, icon_shapes::undo},
    {Icon::Redo, icon_shapes::redo},
    {Icon::Save, icon_shapes::save},
    {Icon::Home, icon_shapes::home},
    {Icon::More, icon_shapes::more},
    {Icon::ChevronDown, icon_shapes::chevron_down},
    {Icon::ChevronUp, icon_shapes::chevron_up},
    {Icon::Close, icon_shapes::close},
    {Icon::Check, icon_shapes::check},
    {Icon::FormulaFx, icon_shapes::formula_fx},
    {Icon::Plus, icon_shapes::plus},
    {Icon::ChevronLeft, icon_shapes::chevron_left},
    {Icon::ChevronRight, icon_shapes::chevron_right},
    {Icon::ViewNormal, icon_shapes::view_normal},
    {Icon::ViewPageLayout, icon_shapes::view_page_layout},
    {Icon::PageBreak, icon_shapes::page_break},
    {Icon::Minus, icon_shapes::minus},
    {Icon::Table, icon_shapes::table},
    {Icon::PivotTable, icon_shapes::pivot_table},
    {Icon::Chart, icon_shapes::chart},
    {Icon::ChartType, icon_shapes::chart},
    {Icon::LineChart, icon_shapes::line_chart},
    {Icon::PieChart, icon_shapes::pie_chart},
    {Icon::Scatter, icon_shapes::scatter},
    {Icon::Picture, icon_shapes::picture},
    {Icon::Shapes, icon_shapes::shapes},
    {Icon::Link, icon_shapes::link},
    {Icon::Comment, icon_shapes::comment},
    {Icon::Note, icon_shapes::note},
    {Icon::Text, icon_shapes::text},
    {Icon::Symbol, icon_shapes::symbol},
    {Icon::Sparkline, icon_shapes::line_chart},
    {Icon::Checkbox, icon_shapes::checkbox},
    {Icon::Function, icon_shapes::function},
    {Icon::Name, icon_shapes::name},
    {Icon::Trace, icon_shapes::trace},
    {Icon::Calculator, icon_shapes::calculator},
    {Icon::Filter, icon_shapes::filter},
    {Icon::SortAscending, icon_shapes::sort_ascending},
    {Icon::SortDescending, icon_shapes::sort_descending},
    {Icon::RemoveDuplicates, icon_shapes::remove_duplicates},
    {Icon::TextToColumns, icon_shapes::text_to_columns},
    {Icon::Validation, icon_shapes::validation},
    {Icon::Group, icon_shapes::group},
    {Icon::Ungroup, icon_shapes::ungroup},
    {Icon::Subtotal, icon_shapes::subtotal},
    {Icon::Lock, icon_shapes::lock},
    {Icon::Spelling, icon_shapes::spelling},
    {Icon::FreezePanes, icon_shapes::freeze_panes},
    {Icon::Zoom, icon_shapes::find},
    {Icon::Grid, icon_shapes::view_normal},
    {Icon::Theme, icon_shapes::theme},
    {Icon::Margins, icon_shapes::margins},
    {Icon::PageOrientation, icon_shapes::page_orientation},
    {Icon::RightToLeft, icon_shapes::right_to_left},
    {Icon::PaperSize, icon_shapes::view_page_layout},
    {Icon::PrintArea, icon_shapes::print_area},
    {Icon::Console, icon_shapes::console},
    {Icon::Pen, icon_shapes::pen},
    {Icon::Share, icon_shapes::share},
    {Icon::Search, icon_shapes::find},
    {Icon::Settings, icon_shapes::settings},
    {Icon::DarkMode, icon_shapes::dark_mode},
    {Icon::SheetGrid, icon_shapes::view_normal},
    {Icon::List, icon_shapes::list},
    {Icon::Book, icon_shapes::book},
    {Icon::Folder, icon_shapes::folder},
    {Icon::GoToHeader, icon_shapes::go_to_header},
    {Icon::GoToFooter, icon_shapes::go_to_footer},
    {Icon::PageNumber, icon_shapes::page_number},
    {Icon::PageCount, icon_shapes::page_count},
    {Icon::CurrentDate, icon_shapes::current_date},
    {Icon::CurrentTime, icon_shapes::current_time},
    {Icon::FileName, icon_shapes::file_name},
    {Icon::Back, icon_shapes::back},
    {Icon::NewDocument, icon_shapes::new_document},
    {Icon::Open, icon_shapes::open},
    {Icon::Info, icon_shapes::info},
    {Icon::Print, icon_shapes::print},
    {Icon::Macro, icon_shapes::macro},
    {Icon::Record, icon_shapes::record},
    {Icon::MoveBox, icon_shapes::move_box},
    {Icon::CollapseEditor, icon_shapes::collapse_editor},
    {Icon::ExpandEditor, icon_shapes::expand_editor},
    {Icon::Run, icon_shapes::run},
    {Icon::Step, icon_shapes::step},
    {Icon::Continue, icon_shapes::continue_run},
    {Icon::RunToHere, icon_shapes::run_to_here},
    {Icon::Stop, icon_shapes::stop},
};

// Every icon has its entry, at its code.
constexpr bool every_icon_in_order() {
    // Compared before the loop so that a short table isn't indexed past its end. A table that is
    // too long fails here too, since the loop stops at kIconCount and wouldn't notice the extra
    // rows.
    if (std::size(kIconShapes) != kIconCount) return false;
    // Catches two swapped rows, which would otherwise compile and paint each other's picture, and
    // a row whose function was left out.
    for (int code = 0; code < kIconCount; ++code)
        if (static_cast<int>(kIconShapes[code].icon) != code || kIconShapes[code].paint == nullptr)
            return false;
    return true;
}
// A new `Icon` put in the middle of the enum needs its row at the same place in the table; with
// the row missing or elsewhere, the build stops here.
static_assert(every_icon_in_order(), "kIconShapes holds one entry per Icon, in code order");

// Needs no particular order for the lookup, but the order is what named_icons hands to its
// callers. Keep the names distinct, because the search returns the first match and a second row of
// the same name could not be reached.
constexpr NamedIcon kNamedIcons[] = {
    {"check", Icon::Check},
    {"close", Icon::Close},
    {"plus", Icon::Plus},
    {"minus", Icon::Minus},
    {"chart", Icon::Chart},
    {"line chart", Icon::LineChart},
    {"pie chart", Icon::PieChart},
    {"scatter", Icon::Scatter},
    {"table", Icon::Table},
    {"sum", Icon::Sum},
    {"filter", Icon::Filter},
    {"lock", Icon::Lock},
    {"comment", Icon::Comment},
    {"note", Icon::Note},
    {"picture", Icon::Picture},
    {"book", Icon::Book},
    {"folder", Icon::Folder},
    {"search", Icon::Search},
    {"calculator", Icon::Calculator},
    {"link", Icon::Link},
    {"pen", Icon::Pen},
    {"share", Icon::Share},
    {"settings", Icon::Settings},
    {"home", Icon::Home},
    {"save", Icon::Save},
    {"theme", Icon::Theme},
    {"shapes", Icon::Shapes},
    {"text", Icon::Text},
    {"trace", Icon::Trace},
    {"validation", Icon::Validation},
};

}  // namespace

IconColors icon_colors(const theme::Palette& p) noexcept {
    // Filled in by position, so this sequence has to follow that of IconColors; two colours
    // exchanged here would compile and only show on screen. The last one is the palette's general
    // red, separate from the icon red in fourth place.
    return IconColors{p.icon_blue, p.icon_green, p.icon_orange, p.icon_red,   p.icon_purple,
                      p.icon_teal, p.icon_gold,  p.icon_slate,  p.icon_paper, p.red};
}

std::span<const NamedIcon> named_icons() noexcept {
    // The span views an array that lives as long as the program, so a caller may keep it.
    return kNamedIcons;
}

std::optional<Icon> icon_by_name(std::string_view name) noexcept {
    // The match is exact, including case and blanks: "line chart" is found, "Line Chart" and
    // "linechart" are not.
    for (const NamedIcon& n : kNamedIcons)
        if (n.name == name) return n.icon;
    return std::nullopt;
}

void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, Icon icon, theme::Color color,
                const IconColors& colors) {
    // A NaN in max.y makes h NaN, which is taken below as a box without a set height, treated as
    // being as tall as it is wide.
    const float w = max.x - min.x, h = max.y - min.y;
    float side = std::isnan(h) ? w : std::min(w, h);
    // Written as a negation so that a NaN width is caught along with zero and negative ones; `side
    // <= 0` would let NaN through. A side of 0 shrinks the icon to a point.
    if (!(side > 0)) side = 0;
    // Centres the square in the box. For min (10, 20) and max (40, 40) the box is 30 by 20, so
    // side is 20, left is 25 - 10 = 15 and top is 30 - 10 = 20.
    const float left = (min.x + max.x) * 0.5f - side * 0.5f;
    // With no height set, min.y + w stands in for the bottom edge, and the square starts at min.y:
    // for min.y 20 and w 16, (20 + 36) / 2 - 8 = 20.
    const float top = (min.y + (std::isnan(h) ? min.y + w : max.y)) * 0.5f - side * 0.5f;
    const auto code = static_cast<std::size_t>(icon);
    // A cast can put any number into an `Icon`, and the static check vouches for the table only,
    // so the index is bounded here before use. An unknown code paints nothing.
    if (code >= std::size(kIconShapes)) return;
    // One sixteenth of the side is the canvas's unit, so the painting functions work in
    // coordinates from 0 to 16 at every size. With a side of 20 a unit is 1.25, and x = 8 lands 10
    // from the left edge, in the middle.
    IconCanvas canvas(painter, left, top, side * 0.0625f);
    // Each painting function receives the whole ink, built from the main colour and the icon
    // colours, and picks what it needs.
    kIconShapes[code].paint(canvas, icon_ink(color, colors));
}

void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, Icon icon, theme::Color color,
                const theme::Palette& palette) {
    // Derives the icon colours again on each call; a caller painting many icons can call
    // icon_colors once and use the overload above.
    paint_icon(painter, min, max, icon, color, icon_colors(palette));
}

std::optional<Icon> icon_from_code(std::uint8_t code) noexcept {
    // The test comes before the cast, so a number equal to kIconCount already gives none and the
    // highest one accepted is Icon::Stop.
    if (code >= kIconCount) return std::nullopt;
    return static_cast<Icon>(code);
}

void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::uint8_t code, theme::Color color,
                const theme::Palette& palette) {
    // `*icon` is an `Icon`, so this picks the palette overload and doesn't call itself.
    if (const auto icon = icon_from_code(code))
        paint_icon(painter, min, max, *icon, color, palette);
}

}  // namespace calvix::ui
