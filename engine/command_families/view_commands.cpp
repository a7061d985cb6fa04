// engine/command_families/view_commands.cpp — the records of the view and page layout family:
// panes, show options, zoom and page setup (26), in registry order.
#include "engine/command_families/views/view_commands.h"

#include <nlohmann/json.hpp>

#include "engine/command_families/command_families.h"
#include "engine/command_families/page_layout/page_layout_commands.h"
#include "engine/command_families/page_layout/theme.h"

namespace calvix::engine {

namespace {

using nlohmann::json;

// The toggles share one edit, told which flag to flip.
template <const char* Field>
CommandResult toggle(Engine& engine, const json& params) {
    // The field name is a template argument rather than a captured value, so each instantiation is
    // an ordinary function with the handler signature and can stand in a constexpr row. The
    // parameters and the result pass through unchanged, which leaves reading `on` and reporting
    // errors to toggle_option.
    return views::toggle_option(engine, params, Field);
}

// These names are arrays because a template argument may not point at a string literal; it needs a
// named object with static storage. toggle<kGridlines> therefore compiles where
// toggle<"gridlines"> would not. The text itself is what toggle_option receives to pick the
// option, so changing it changes which option the row asks for, whatever the row's id says.
constexpr char kGridlines[] = "gridlines";
constexpr char kHeadings[] = "headings";
// The field name and the command id are separate strings: the row view.showZeros passes "zeros",
// without the "show" of its id.
constexpr char kZeros[] = "zeros";
constexpr char kOutlineSymbols[] = "outlineSymbols";
// The id and label of this row spell out right-to-left, while the field passed on is the short
// "rtl"; neither is derived from the other.
constexpr char kRtl[] = "rtl";
// The two print fields are distinct from "gridlines" and "headings" above.
// pageLayout.printGridlines and view.gridlines run the same template but name different options,
// so swapping the constants would make one command flip the other's option.
constexpr char kPrintGridlines[] = "printGridlines";
constexpr char kPrintHeadings[] = "printHeadings";

// Designated initialisers must keep the declaration order of CommandRow, so shortcut comes before
// id and held after run. The seven toggle rows and view.showObjects, which has a handler of its
// own, set records_toggle_state. The formula bar and status bar rows also switch display settings,
// but they are marked as queries with RowCheck::Always and record no toggle state. The three zoom
// rows are the ones that set WhileHeld::Allowed. A new on/off option needs a name constant above
// as well as a row here, and its params text has to agree with what the handler reads.
constexpr CommandRow kViewCommandRows[] = {
    {.id = "view.freezePanes",
     .label = "Freeze Panes",
     .menu = {"View", "Window", "Freeze Panes"},
     .params = "{sheet?, cell?: \"B2\" (rows above and columns left of it freeze); without `cell`, "
               "unfreezes a frozen sheet}",
     .run = views::freeze_panes},
    {.id = "view.freezeTopRow",
     .label = "Freeze Top Row",
     .menu = {"View", "Window", "Freeze Panes"},
     .params = "{sheet?}",
     .run = views::freeze_top_row},
    {.id = "view.freezeFirstColumn",
     .label = "Freeze First Column",
     .menu = {"View", "Window", "Freeze Panes"},
     .params = "{sheet?}",
     .run = views::freeze_first_column},
    {.id = "view.unfreezePanes",
     .label = "Unfreeze Panes",
     .menu = {"View", "Window", "Freeze Panes"},
     .params = "{sheet?}",
     .run = views::unfreeze_panes},
    {.id = "view.gridlines",
     .label = "Gridlines",
     .menu = {"View", "Show"},
     .params = "{on?}",
     .run = toggle<kGridlines>,
     .records_toggle_state = true},
    {.id = "view.headings",
     .label = "Headings",
     .menu = {"View", "Show"},
     .params = "{on?}",
     .run = toggle<kHeadings>,
     .records_toggle_state = true},
    {.id = "view.showZeros",
     .label = "Show Zeros",
     .params = "{on?}",
     .run = toggle<kZeros>,
     .records_toggle_state = true},
    {.shortcut = "Ctrl+8",
     .id = "view.showOutlineSymbols",
     .label = "Show Outline Symbols",
     .params = "{on?}",
     .run = toggle<kOutlineSymbols>,
     .records_toggle_state = true},
    {.shortcut = "Ctrl+6",
     .id = "view.showObjects",
     .label = "Show Objects",
     .params = "{on?}",
     .run = views::show_objects,
     .records_toggle_state = true},
    {.id = "view.rightToLeft",
     .label = "Sheet Right-to-Left",
     .menu = {"Page Layout", "Sheet Options"},
     .params = "{on?}",
     .run = toggle<kRtl>,
     .records_toggle_state = true},
    {.id = "view.zoom",
     .label = "Zoom",
     .menu = {"View", "Zoom"},
     .params = "{percent: 10..400}",
     .run = views::zoom,
     .held = WhileHeld::Allowed},
    {.id = "view.zoom100",
     .label = "100%",
     .menu = {"View", "Zoom"},
     .params = "{}",
     .run = views::zoom_100,
     .held = WhileHeld::Allowed},
    {.id = "view.formulaBar",
     .label = "Formula Bar",
     .menu = {"View", "Show"},
     .params = "{on?: bool}",
     .check = RowCheck::Always,
     .flags = RowFlags::Query,
     .run = views::formula_bar},
    {.id = "view.statusBar",
     .label = "Customize Status Bar",
     .params = "{average?, count?, numericalCount?, minimum?, maximum?, sum?: bool (the statistics "
               "shown for a selection; returns all six)}",
     .check = RowCheck::Always,
     .flags = RowFlags::Query,
     .run = views::status_bar},
    {.id = "view.zoomToSelection",
     .label = "Zoom to Selection",
     .menu = {"View", "Zoom"},
     .params = "{viewWidth?, viewHeight?}",
     .run = views::zoom_to_selection,
     .held = WhileHeld::Allowed},
    {.id = "pageLayout.orientation",
     .label = "Orientation",
     .menu = {"Page Layout", "Page Setup"},
     .params = "{orientation: portrait|landscape}",
     .run = page_layout::orientation},
    {.id = "pageLayout.size",
     .label = "Size",
     .menu = {"Page Layout", "Page Setup"},
     .params =
         "{paper: Letter|Legal|A4|A3|A5|A6|Tabloid|Executive|Ledger|B4|B5|B6|B4 (ISO)|B5 (ISO)|B6 "
         "(ISO)|Japanese Postcard|Japanese Double Postcard|Japanese Envelope #3|Japanese Envelope "
         "#4|Japanese Envelope Kaku #2|Japanese Envelope Kaku #3 (B4/B5/B6 are the JIS sizes)}",
     .run = page_layout::size},
    {.id = "pageLayout.margins",
     .label = "Margins",
     .menu = {"Page Layout", "Page Setup"},
     .params =
         "{preset?: normal|wide|narrow, left?, right?, top?, bottom?, header?, footer? (inches)}",
     .run = page_layout::margins},
    {.id = "pageLayout.printArea",
     .label = "Set Print Area",
     .menu = {"Page Layout", "Page Setup", "Print Area"},
     .params = "{range?, clear?: bool}",
     .run = page_layout::print_area},
    {.id = "pageLayout.printTitles",
     .label = "Print Titles",
     .menu = {"Page Layout", "Page Setup"},
     .params = "{rows?: \"1:1\", cols?: \"A:A\"}",
     .run = page_layout::print_titles},
    {.id = "pageLayout.scaleToFit",
     .label = "Scale to Fit",
     .menu = {"Page Layout", "Scale to Fit"},
     .params = "{scale?: 100, width?: pages, height?: pages}",
     .run = page_layout::scale_to_fit},
    {.id = "pageLayout.printGridlines",
     .label = "Print Gridlines",
     .menu = {"Page Layout", "Sheet Options"},
     .params = "{on?}",
     .run = toggle<kPrintGridlines>,
     .records_toggle_state = true},
    {.id = "pageLayout.printHeadings",
     .label = "Print Headings",
     .menu = {"Page Layout", "Sheet Options"},
     .params = "{on?}",
     .run = toggle<kPrintHeadings>,
     .records_toggle_state = true},
    {.id = "pageLayout.breaks",
     .label = "Breaks",
     .menu = {"Page Layout", "Page Setup"},
     .params = "{insert?: bool, remove?: bool, reset?: bool, cell?}",
     .run = page_layout::breaks},
    {.id = "pageLayout.headerFooter",
     .label = "Header & Footer",
     .menu = {"Insert", "Text"},
     .params =
         "{sheet?, header?: \"&C&P\", footer?: \"&CPage &P of &N\", differentFirst?: bool, "
         "differentOddEven?: bool, scaleWithDoc?: bool, alignWithMargins?: bool, firstHeader?, "
         "firstFooter?, evenHeader?, evenFooter?} or one section: {sheet?, page?: odd|even|first, "
         "part: header|footer, section: left|center|right, text: \"Page &[Page] of &[Pages]\"} "
         "(field names or codes) → {header, footer, differentFirst, differentOddEven, "
         "scaleWithDoc, alignWithMargins, firstHeader, firstFooter, evenHeader, evenFooter}",
     .run = page_layout::header_footer},
    {.id = "pageLayout.theme",
     .label = "Themes",
     .menu = {"Page Layout", "Themes"},
     .params = "{name: Ostrel|Slate|Meadow|Ember|Ocean|Orchid|Graphite, colors?: [12 hex], "
               "majorFont?, minorFont?}",
     .run = page_layout::theme},
};

}  // namespace

// Callers get a view of the table, not a copy; the table has static storage, so the span stays
// valid for the whole run of the program.
std::span<const CommandRow> view_commands() {
    // The span takes its length from the array type, so a row added to or removed from the table
    // needs no count changed here.
    return kViewCommandRows;
}

}  // namespace calvix::engine
