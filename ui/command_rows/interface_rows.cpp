// ui/command_rows/interface_rows.cpp — the rows: one per command the
// interface names, by family and then by id, and the lookups by id and by
// key press.
//
// A row says only what is its own: most have no keys and no dialog, only
// their place in the table, which the keytips and menus that name their id
// are checked against.
#include "ui/command_rows/interface_rows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/cmd/command_ids.h"
#include "ui/ui_command_ids.h"

namespace calvix::ui {

namespace {

namespace ids = engine::command_ids;
namespace ui_ids = ui_command_ids;
namespace reserved = reserved_ids;
using toolkit::Key;

// Holds the constant table of interface rows and answers three questions about it: which row has
// an id, which rows draw a tab's buttons, and which row a key press runs. Small constexpr helpers
// build the chords and ribbon places, so a row states only what differs from the defaults. Each
// lookup makes its own index of pointers into the table on its first call and keeps it. The
// lookups take for granted what check_interface_rows tests: ids, places within a tab and chords
// within a table are not held twice.
constexpr Key fkey(int n) {
    // Counts from 1, hence the - 1: fkey(4) is F1 + 3, which is F4, and fkey(12) is F1 + 11. This
    // relies on the function keys standing one after another in toolkit::Key. The result is not
    // checked against the enum, so `n` must name a function key that exists there.
    return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
}

// A chord of the key map, and one of the Ctrl+key table.
constexpr KeyChord map(Key key, ChordMods mods, ChordShift shift, std::string_view params = {}) {
    // Any combination of Ctrl and Alt can be given here, also none, as for F12 or Shift+Space. The
    // params let several chords share one command: Ctrl+] runs kFormulasSelectDependents plainly,
    // and Ctrl+Shift+] runs it with {"all":true}. The text is kept as a view, so it must be a
    // literal or something else that lives as long as the program.
    return KeyChord{key, mods, shift, ChordTable::KeyMap, params};
}
// Ctrl is fixed and no parameters can be given, so a chord that needs Alt or parameters belongs in
// the key map. Shift has no default, which makes each row decide it. Ctrl+S shows why: No saves
// and Yes saves under another name, and an Any on either row would shadow the other.
constexpr KeyChord ctrl_key(Key key, ChordShift shift) {
    // The table tag keeps this chord apart from an equal one in the key map, since the two are
    // looked up and checked separately. Ctrl+Shift+U fits kHomeUnderline here, through Any, and
    // kViewExpandFormulaBar in the key map. The check allows that, and the key map, being looked
    // up first, decides.
    return KeyChord{key, ChordMods::Ctrl, shift, ChordTable::CtrlKeys, {}};
}

// A button on the Data tab. The tab has no captions; its groups and stacks
// are the runs of buttons between its separators and its drop-downs.
constexpr RibbonPlace data_button(std::string_view group, std::uint8_t order, RibbonButton button,
                                  std::uint8_t icon, std::string_view label,
                                  std::string_view tooltip, std::string_view opens = {},
                                  bool badge = true) {
    // The values follow the declaration order of RibbonPlace, so a field added in its middle has
    // to be added here and in the other helpers as well. The last two are an empty name, which
    // makes the tooltip the control's name, and a width of 0. Because of that 0 the kind can't be
    // Icon: check_place refuses an icon button without a width. The sort buttons pass an empty
    // label and rely on their tooltips.
    return RibbonPlace{"Data", group, order, button, icon, label, tooltip, opens, badge, {}, 0};
}
// A large button on the Draw tab; the pens are the tab's own, one command
// with four presets.
constexpr RibbonPlace draw_button(std::string_view group, std::uint8_t order, std::uint8_t icon,
                                  std::string_view label, std::string_view tooltip,
                                  std::string_view name, bool badge) {
    // Name and badge have no defaults, so each Draw row states them. The tooltips here are whole
    // phrases, and the name keeps the control's own name short: the lasso's button explains itself
    // as "Select and move ink and shapes" but is known as "Select Objects".
    return RibbonPlace{"Draw", group, order, RibbonButton::Large, icon, label, tooltip, {},
                       badge,  name,  0};
}
// A button on the Formulas tab; `name` is the control's name where its
// tooltip adds the key that runs it.
constexpr RibbonPlace formulas_button(std::string_view group, std::uint8_t order,
                                      RibbonButton button, std::uint8_t icon,
                                      std::string_view label, std::string_view tooltip,
                                      std::string_view opens = {}, bool badge = true,
                                      std::string_view name = {}) {
    // The name keeps the key out of the control's name: "Calculate Now (F9)" is the tooltip,
    // "Calculate Now" the name. As the name is the last parameter, a row that gives one must write
    // out the two before it as well, even where they equal their defaults. Positions in this tab
    // have gaps, for example from 1 to 10, which the lookup allows because it only compares them.
    return RibbonPlace{"Formulas", group, order, button, icon, label,
                       tooltip,    opens, badge, name,   0};
}
// A large button on the View tab; a view's button is known by its id.
constexpr RibbonPlace view_button(std::string_view group, std::uint8_t order, std::uint8_t icon,
                                  std::string_view label, std::string_view tooltip,
                                  std::string_view opens = {}, std::string_view name = {}) {
    // The three view buttons pass their command id as the name. Two of them have a line break in
    // the tooltip, "Page Break\nPreview" and "Page\nLayout", which would otherwise become part of
    // the control's name. The badge is fixed to true, so a View button without one can't be made
    // through this helper.
    return RibbonPlace{"View", group, order, RibbonButton::Large, icon, label, tooltip, opens,
                       true,   name,  0};
}
// A large button on the Page Layout tab, which handles its click itself.
constexpr RibbonPlace page_layout_button(std::uint8_t order, std::uint8_t icon,
                                         std::string_view label, std::string_view tooltip,
                                         bool badge) {
    // The group is the same for the whole tab, so only the position separates the buttons. The
    // tab's two rows stand far apart in the table and belong to different families: Print Titles
    // at 1 and the right-to-left switch at 2. A new button needs a position neither of them has.
    return RibbonPlace{"Page Layout", "own_click", order,   RibbonButton::Large,
                       icon,          label,       tooltip, {},
                       badge,         {},          0};
}
// A large button on the Insert tab.
constexpr RibbonPlace insert_button(std::string_view group, std::uint8_t order, std::uint8_t icon,
                                    std::string_view label, std::string_view tooltip,
                                    std::string_view opens = {}, bool badge = true) {
    // The family of an id does not decide the tab. Header & Footer is a kPageLayout command, yet
    // its row uses this helper and takes position 8 on Insert. Look for free positions by tab
    // name, not among the neighbouring rows.
    return RibbonPlace{"Insert", group, order, RibbonButton::Large, icon, label, tooltip, opens,
                       badge,    {},    0};
}
// A button on the Review tab.
constexpr RibbonPlace review_button(std::string_view group, std::uint8_t order, RibbonButton button,
                                    std::uint8_t icon, std::string_view label,
                                    std::string_view tooltip, std::string_view opens = {},
                                    bool badge = true) {
    // No name is passed on, so the tooltip is also what the control is known by, including the key
    // in "Spelling (F7)". Rewording a Review tooltip therefore renames its control for whatever
    // finds it by name. Large and small buttons share one run of positions, 1 to 10.
    return RibbonPlace{"Review", group, order, button, icon, label, tooltip, opens, badge, {}, 0};
}
// A large button on the Table Design tab, which sends its table with it.
constexpr RibbonPlace table_design_button(std::string_view group, std::uint8_t order,
                                          std::uint8_t icon, std::string_view label,
                                          std::string_view tooltip, std::string_view opens,
                                          bool badge) {
    // The last two parameters have no defaults, so each row says whether a click opens something
    // and whether the badge is shown. Two of the three rows are in the group "own_click" and the
    // third, at position 1, is in "resize". Positions count across the tab, not within a group, so
    // these groups can't both start at 1.
    return RibbonPlace{"Table Design", group, order,   RibbonButton::Large,
                       icon,           label, tooltip, opens,
                       badge,          {},    0};
}
// A large button on the Chart Design tab, which sends its chart with it.
constexpr RibbonPlace chart_design_button(std::uint8_t order, std::uint8_t icon,
                                          std::string_view label, std::string_view tooltip,
                                          bool badge) {
    // Group and kind are fixed and no dialog can be given. A button here that should be small, or
    // stand in a group of its own, needs a wider helper or a RibbonPlace written out in its row,
    // as the Automate tab's only row does.
    return RibbonPlace{"Chart Design", "own_click", order,   RibbonButton::Large,
                       icon,           label,       tooltip, {},
                       badge,          {},          0};
}
// An icon button of the Home tab's rows, and one that shows an on state
// (the tab reads it from the active cell); `name` where the tooltip says
// more than the control's name.
constexpr RibbonPlace home_icon(std::string_view group, std::uint8_t order, std::uint8_t icon,
                                std::string_view tooltip, std::uint8_t width) {
    // This is the one helper that takes a width, because check_place refuses an icon button whose
    // width is 0. The rows use 22, 24 and 26 points. The label stays empty, so the tooltip is the
    // only text the button has and must not be empty either.
    return RibbonPlace{"Home", group, order, RibbonButton::Icon, icon, {}, tooltip, {},
                       true,   {},    width};
}
// Toggles share the tab's run of positions with the icons: Cut and Copy are icons at 1 and 2,
// Format Painter is a toggle at 3, and the font size icons follow at 4 and 5. Changing a button
// from one kind to the other therefore need not move it.
constexpr RibbonPlace home_toggle(std::string_view group, std::uint8_t order, std::uint8_t icon,
                                  std::string_view tooltip, std::string_view name = {}) {
    // The width stays 0, which check_place allows because it asks only the Icon kind for one. The
    // name is needed where the tooltip carries advice: Format Painter's tooltip adds the
    // double-click hint, and the name leaves it out. For the other toggles an empty name lets the
    // tooltip serve, as with "Bold".
    return RibbonPlace{"Home", group, order, RibbonButton::Toggle, icon, {}, tooltip, {},
                       true,   name,  0};
}
// Short names for the kind, so that a table row fits on a line or two. They matter only where a
// tab mixes kinds, as Data, Formulas and Review do; the helpers of tabs with large buttons alone
// set the kind themselves.
constexpr auto kLarge = RibbonButton::Large;
// Small buttons with consecutive positions make one stack, so a large button placed between two of
// them splits it. On Data, positions 6 to 8 are the small Clear, Reapply and Advanced, closed in
// by the large Filter at 5 and Text to Columns at 9.
constexpr auto kSmall = RibbonButton::Small;
// Says at the call what a bare false would hide among the other arguments. The helpers with a
// default show the badge, so a row writes this only to turn it off, and then has to fill in the
// parameter before it, if only with {}.
constexpr bool kNoBadge = false;

// Designated initialisers must keep the order of InterfaceRow's members, so .guard comes before
// .chords and .place is last. What a row leaves out takes its default: a plain command without
// guard, keys or button. To add a row, choose an id no row has, a position free in its tab, and
// chords that no row holds in the same table. A reserved id needs its kind written, since the
// default claims that it is a command. An eighth chord does not compile: kHomeNumberFormat fills
// all seven slots. Pointers into this array stay valid for the whole run.
constexpr InterfaceRow kRows[] = {
    {.id = ui_ids::kAppCheckForUpdates},
    {.id = ui_ids::kAppLanguageEnglish},
    {.id = ui_ids::kAppLanguageJapanese},
    {.id = ui_ids::kAppLanguageSet},
    {.id = ids::kArrangeBringForward},
    {.id = ids::kArrangeSelectionPane},
    {.id = ids::kArrangeSendBackward},
    {.id = ids::kAutomateDeleteScript},
    {.id = ids::kAutomateRunScript},
    {.id = ids::kAutomateTrustScripts},
    {.id = ids::kCellGet},
    {.id = ids::kCellSet},
    {.id = ids::kCellToggleCheckbox},
    {.id = ids::kChartAddElement},
    {.id = ids::kChartChangeColors},
    {.id = ids::kChartChangeType},
    {.id = ids::kChartDelete,
     .place = chart_design_button(3, 35, "Delete\nChart", "Delete chart", true)},
    {.id = ids::kChartFormatSelection},
    {.id = ids::kChartQuickLayout},
    {.id = ids::kChartSelectData,
     .place = chart_design_button(2, 59, "Select\nData", "Select Data", kNoBadge)},
    {.id = ids::kChartSet},
    {.id = ids::kChartSwitchRowColumn,
     .place = chart_design_button(1, 43, "Switch\nRow/Column", "Switch Row/Column", true)},
    {.id = ids::kDataAdvancedFilter,
     .place = data_button("filter_stack", 8, kSmall, 79, "Advanced", "Advanced Filter",
                          "advancedFilter")},
    {.id = ids::kDataAnalysisToolPak,
     .place = data_button("analysis", 19, kLarge, 62, "Data\nAnalysis", "Data Analysis",
                          "analysisToolPak", kNoBadge)},
    {.id = reserved::kDataAnalyzeData, .kind = RowKind::Later},
    {.id = reserved::kDataAutoOutline, .kind = RowKind::Later},
    {.id = reserved::kDataCancelRefresh, .kind = RowKind::Later},
    {.id = ids::kDataCircleInvalid},
    {.id = ids::kDataClearFilter,
     .place = data_button("filter_stack", 6, kSmall, 39, "Clear", "Clear Filter")},
    {.id = reserved::kDataClearOutline, .kind = RowKind::Later},
    {.id = reserved::kDataClearValidationCircles, .kind = RowKind::Later},
    {.id = reserved::kDataConnectionProperties, .kind = RowKind::Later},
    {.id = ids::kDataConsolidate},
    {.id = reserved::kDataDataSourceSettings, .kind = RowKind::Later},
    {.id = ids::kDataDataTable},
    {.id = reserved::kDataExistingConnections, .kind = RowKind::Later},
    {.id = ids::kDataFilter,
     .chords = {map(Key::L, ChordMods::Ctrl, ChordShift::Yes), ctrl_key(Key::F, ChordShift::Yes)},
     .place = data_button("sort_filter", 5, kLarge, 79, "Filter", "Filter")},
    {.id = ids::kDataFilterBy},
    {.id = ids::kDataForecastSheet,
     .place = data_button("forecast", 12, kLarge, 63, "Forecast\nSheet", "Forecast Sheet",
                          "forecastSheet", kNoBadge)},
    {.id = reserved::kDataFromAccess, .kind = RowKind::Later},
    {.id = reserved::kDataFromDatabase, .kind = RowKind::Later},
    {.id = reserved::kDataFromHtml, .kind = RowKind::Later},
    {.id = reserved::kDataFromOtherSources, .kind = RowKind::Later},
    {.id = reserved::kDataFromSqlServer, .kind = RowKind::Later},
    {.id = reserved::kDataFromTable, .kind = RowKind::Later},
    {.id = reserved::kDataFromText, .kind = RowKind::Later},
    {.id = reserved::kDataFromTextLegacy, .kind = RowKind::Later},
    {.id = reserved::kDataFromWeb, .kind = RowKind::Later},
    {.id = ids::kDataGetData,
     .place = data_button("get_data", 1, kLarge, 108, "Get Data\n(Text/CSV)",
                          "Import a text or CSV file")},
    {.id = ids::kDataGoalSeek},
    {.id = ids::kDataGroup,
     .chords = {map(Key::ArrowRight, ChordMods::Alt, ChordShift::Yes)},
     .place = data_button("outline_stack", 13, kSmall, 85, "Group", "Group")},
    {.id = ids::kDataHideDetail,
     .place =
         data_button("detail_stack", 17, kSmall, 58, "Hide Detail", "Hide Detail", {}, kNoBadge)},
    {.id = ids::kDataOutlineSettings,
     .place = data_button("detail_stack", 18, kSmall, 103, "Settings", "Outline Settings",
                          "outlineSettings", kNoBadge)},
    {.id = reserved::kDataPowerQueryEditor, .kind = RowKind::Later},
    {.id = ids::kDataQueriesConnections},
    {.id = ids::kDataReapply,
     .place = data_button("filter_stack", 7, kSmall, 43, "Reapply", "Reapply")},
    {.id = reserved::kDataRecentSources, .kind = RowKind::Later},
    {.id = ids::kDataRefreshAll},
    {.id = reserved::kDataRefreshStatus, .kind = RowKind::Later},
    {.id = ids::kDataRemoveDuplicates,
     .place = data_button("data_tools", 11, kLarge, 82, "Remove\nDuplicates", "Remove Duplicates",
                          "removeDuplicates")},
    {.id = ids::kDataScenarioAdd},
    {.id = ids::kDataScenarioDelete},
    {.id = ids::kDataScenarioManager},
    {.id = ids::kDataScenarioShow},
    {.id = ids::kDataShowDetail,
     .place =
         data_button("detail_stack", 16, kSmall, 52, "Show Detail", "Show Detail", {}, kNoBadge)},
    {.id = ids::kDataShowLevels},
    {.id = ids::kDataSolver,
     .place = data_button("solver", 20, kLarge, 75, "Solver", "Solver", "solver", kNoBadge)},
    {.id = ids::kDataSolverReport},
    {.id = ids::kDataSort,
     .place = data_button("sort_filter", 4, kLarge, 40, "Sort", "Custom Sort", "sort")},
    {.id = ids::kDataSortAscending,
     .place = data_button("sort_stack", 2, kSmall, 80, "", "Sort A to Z")},
    {.id = ids::kDataSortDescending,
     .place = data_button("sort_stack", 3, kSmall, 81, "", "Sort Z to A")},
    {.id = ids::kDataSubtotal,
     .place = data_button("outline_stack", 15, kSmall, 87, "Subtotal", "Subtotal", "subtotal")},
    {.id = ids::kDataTextToColumns,
     .place = data_button("data_tools", 9, kLarge, 83, "Text to\nColumns", "Text to Columns",
                          "textToColumns")},
    {.id = ids::kDataUngroup,
     .chords = {map(Key::ArrowLeft, ChordMods::Alt, ChordShift::Yes)},
     .place = data_button("outline_stack", 14, kSmall, 86, "Ungroup", "Ungroup")},
    {.id = ids::kDataValidation},
    {.id = ids::kDocumentInspect},
    {.id = ids::kDrawEraser,
     .place = draw_button("pens", 2, 39, "Eraser", "Erase ink strokes", "Eraser", false)},
    {.id = ids::kDrawInkToShape,
     .place = draw_button("convert", 3, 67, "Ink to\nShape",
                          "Convert the last ink stroke to a shape", "Ink to Shape", true)},
    {.id = ids::kDrawLasso,
     .place = draw_button("select", 1, 67, "Select\nObjects", "Select and move ink and shapes",
                          "Select Objects", true)},
    {.id = ids::kDrawPen},
    {.id = ids::kDrawStroke},
    {.id = ids::kEditAutoFill},
    {.id = ids::kEditClearAll},
    {.id = ids::kEditClearClipboard},
    {.id = ids::kEditClearComments},
    {.id = ids::kEditClearContents},
    {.id = ids::kEditClearFormats},
    {.id = ids::kEditClearHyperlinks},
    {.id = ids::kEditCopy, .place = home_icon("clipboard", 2, 2, "Copy", 26)},
    {.id = ids::kEditCut, .place = home_icon("clipboard", 1, 1, "Cut", 26)},
    {.id = ids::kEditFillDown, .chords = {ctrl_key(Key::D, ChordShift::Any)}},
    {.id = ids::kEditFillLeft},
    {.id = ids::kEditFillRight, .chords = {ctrl_key(Key::R, ChordShift::Any)}},
    {.id = ids::kEditFillSeries},
    {.id = ids::kEditFillUp},
    {.id = ids::kEditFind},
    {.id = ids::kEditFlashFill,
     .chords = {ctrl_key(Key::E, ChordShift::Any)},
     .place = data_button("data_tools", 10, kLarge, 38, "Flash\nFill", "Flash Fill")},
    {.id = ids::kEditFormatPainter,
     .place = home_toggle("clipboard", 3, 3, "Format Painter (double-click to keep it on)",
                          "Format Painter")},
    {.id = ids::kEditGoTo},
    {.id = ids::kEditGoToSpecial},
    {.id = ids::kEditPaste},
    {.id = ids::kEditPasteSpecial},
    {.id = ids::kEditRedo,
     .guard = RowGuard::TextBox,
     .chords = {ctrl_key(Key::Y, ChordShift::Any), ctrl_key(Key::Z, ChordShift::Yes)}},
    {.id = ids::kEditReplace},
    {.id = ids::kEditSelectAll,
     .chords = {map(Key::Space, ChordMods::Ctrl, ChordShift::Yes),
                ctrl_key(Key::A, ChordShift::Any)}},
    {.id = ids::kEditUndo,
     .guard = RowGuard::TextBox,
     .chords = {ctrl_key(Key::Z, ChordShift::No)}},
    {.id = ids::kFileClose,
     .guard = RowGuard::CellEdit,
     .chords = {map(fkey(4), ChordMods::Ctrl, ChordShift::No), ctrl_key(Key::W, ChordShift::Any)}},
    {.id = ids::kFileExportCsv, .guard = RowGuard::CellEdit},
    {.id = ids::kFileExportHtml, .guard = RowGuard::CellEdit},
    {.id = ids::kFileExportPdf, .guard = RowGuard::CellEdit},
    {.id = ids::kFileNew,
     .guard = RowGuard::CellEdit,
     .chords = {ctrl_key(Key::N, ChordShift::Any)}},
    {.id = ids::kFileOpen,
     .guard = RowGuard::CellEdit,
     .chords = {ctrl_key(Key::O, ChordShift::Any)}},
    {.id = ids::kFileOptions, .guard = RowGuard::CellEdit},
    {.id = ids::kFilePrint,
     .guard = RowGuard::CellEdit,
     .chords = {map(Key::P, ChordMods::Ctrl, ChordShift::No)}},
    {.id = ids::kFilePrintPreview, .guard = RowGuard::CellEdit},
    {.id = ids::kFileProperties, .guard = RowGuard::CellEdit},
    {.id = ids::kFileSave,
     .guard = RowGuard::CellEdit,
     .stores_view = true,
     .chords = {ctrl_key(Key::S, ChordShift::No)}},
    {.id = ids::kFileSaveAs,
     .guard = RowGuard::CellEdit,
     .stores_view = true,
     .chords = {map(fkey(12), ChordMods::None, ChordShift::No), ctrl_key(Key::S, ChordShift::Yes)}},
    {.id = ids::kFileSaveBytes, .guard = RowGuard::CellEdit, .stores_view = true},
    {.id = ids::kFormulasAutoSum,
     .chords = {map(Key::Equals, ChordMods::Alt, ChordShift::No),
                ctrl_key(Key::T, ChordShift::Yes)}},
    {.id = ids::kFormulasCalculateNow,
     .chords = {map(fkey(9), ChordMods::CtrlAlt, ChordShift::Any)},
     .place = formulas_button("calculate_stack", 22, kSmall, 78, "Calculate Now",
                              "Calculate Now (F9)", {}, true, "Calculate Now")},
    {.id = ids::kFormulasCalculateSheet,
     .chords = {map(fkey(9), ChordMods::None, ChordShift::Yes)},
     .place = formulas_button("calculate_stack", 23, kSmall, 105, "Calculate Sheet",
                              "Calculate Sheet (⇧F9)", {}, true, "Calculate Sheet")},
    {.id = ids::kFormulasCalculationOptions},
    {.id = ids::kFormulasConvertToNumber},
    {.id = ids::kFormulasCreateFromSelection,
     .chords = {map(fkey(3), ChordMods::Ctrl, ChordShift::Yes)},
     .place = formulas_button("names_stack", 13, kSmall, 59, "Create from Selection",
                              "Create from Selection")},
    {.id = ids::kFormulasDateTime},
    {.id = ids::kFormulasDefineName,
     .place = formulas_button("names_stack", 11, kSmall, 76, "Define Name", "Define Name",
                              "defineName")},
    {.id = ids::kFormulasDeleteName},
    {.id = ids::kFormulasErrorChecking},
    {.id = ids::kFormulasEvaluateFormula,
     .place = formulas_button("check_stack", 19, kSmall, 78, "Evaluate Formula", "Evaluate Formula",
                              "evaluateFormula")},
    {.id = ids::kFormulasFinancial},
    {.id = ids::kFormulasInsertFunction,
     .place = formulas_button("insert_function", 1, kLarge, 75, "Insert\nFunction",
                              "Insert Function (⇧F3)", "insertFunction", true, "Insert Function")},
    {.id = ids::kFormulasLogical},
    {.id = reserved::kFormulasLookup, .kind = RowKind::Control},
    {.id = ids::kFormulasMathTrig},
    {.id = ids::kFormulasMoreFunctions},
    {.id = ids::kFormulasNameManager,
     .place = formulas_button("name_manager", 10, kLarge, 76, "Name\nManager", "Name Manager",
                              "nameManager")},
    {.id = ids::kFormulasPasteName},
    {.id = ids::kFormulasRemoveArrows,
     .place = formulas_button("trace_stack", 16, kSmall, 49, "Remove Arrows", "Remove Arrows", {},
                              false)},
    {.id = reserved::kFormulasRemovePrecedentArrows, .kind = RowKind::Later},
    {.id = ids::kFormulasSelectDependents,
     .chords = {map(Key::CloseBracket, ChordMods::Ctrl, ChordShift::No),
                map(Key::CloseBracket, ChordMods::Ctrl, ChordShift::Yes, "{\"all\":true}")}},
    {.id = ids::kFormulasSelectPrecedents,
     .chords = {map(Key::OpenBracket, ChordMods::Ctrl, ChordShift::No),
                map(Key::OpenBracket, ChordMods::Ctrl, ChordShift::Yes, "{\"all\":true}")}},
    {.id = ids::kFormulasShowFormulas,
     .chords = {ctrl_key(Key::Backtick, ChordShift::Any)},
     .place = formulas_button("check_stack", 17, kSmall, 51, "Show Formulas", "Show Formulas")},
    {.id = ids::kFormulasText},
    {.id = ids::kFormulasTraceDependents,
     .place = formulas_button("trace_stack", 15, kSmall, 77, "Trace Dependents", "Trace Dependents",
                              {}, false)},
    {.id = ids::kFormulasTracePrecedents,
     .place = formulas_button("trace_stack", 14, kSmall, 77, "Trace Precedents", "Trace Precedents",
                              {}, false)},
    {.id = ids::kFormulasUseInFormula},
    {.id = ids::kFormulasWatchWindow,
     .place =
         formulas_button("watch", 20, kLarge, 102, "Watch\nWindow", "Watch Window", {}, false)},
    {.id = ui_ids::kHelpCheckForUpdates},
    {.id = ids::kHomeAccounting},
    {.id = ids::kHomeAddIns},
    {.id = ids::kHomeAlignBottom, .place = home_toggle("alignment", 11, 17, "Bottom Align")},
    {.id = ids::kHomeAlignCenter, .place = home_toggle("alignment", 14, 19, "Center")},
    {.id = ids::kHomeAlignLeft, .place = home_toggle("alignment", 13, 18, "Align Left")},
    {.id = ids::kHomeAlignMiddle, .place = home_toggle("alignment", 10, 16, "Middle Align")},
    {.id = ids::kHomeAlignRight, .place = home_toggle("alignment", 15, 20, "Align Right")},
    {.id = ids::kHomeAlignTop, .place = home_toggle("alignment", 9, 15, "Top Align")},
    {.id = ids::kHomeAutofitColumnWidth},
    {.id = ids::kHomeAutofitRowHeight},
    {.id = ids::kHomeBold,
     .chords = {map(Key::Num2, ChordMods::Ctrl, ChordShift::No), ctrl_key(Key::B, ChordShift::Any)},
     .place = home_toggle("font", 6, 4, "Bold")},
    {.id = reserved::kHomeBorderLineColor, .kind = RowKind::Later},
    {.id = reserved::kHomeBorderLineStyle, .kind = RowKind::Later},
    {.id = ids::kHomeBorders,
     .chords = {map(Key::Num7, ChordMods::Ctrl, ChordShift::Yes, "{\"preset\":\"outside\"}"),
                map(Key::Minus, ChordMods::Ctrl, ChordShift::Yes, "{\"preset\":\"none\"}")}},
    {.id = ids::kHomeCellStyle},
    {.id = ids::kHomeClearRules},
    {.id = ids::kHomeColumnWidth},
    {.id = ids::kHomeComma, .place = home_icon("number", 19, 28, "Comma Style", 24)},
    {.id = ids::kHomeConditionalFormat},
    {.id = ids::kHomeDecreaseDecimal, .place = home_icon("number", 21, 30, "Decrease Decimal", 26)},
    {.id = ids::kHomeDecreaseFontSize,
     .chords = {map(Key::Comma, ChordMods::Ctrl, ChordShift::Yes)},
     .place = home_icon("font", 5, 58, "Decrease Font Size", 22)},
    {.id = ids::kHomeDecreaseIndent,
     .place = home_icon("alignment", 16, 22, "Decrease Indent", 24)},
    {.id = ids::kHomeDefaultWidth},
    {.id = ids::kHomeDeleteCells},
    {.id = ids::kHomeDeleteColumns},
    {.id = ids::kHomeDeleteRows},
    {.id = ids::kHomeDeleteSheet, .guard = RowGuard::TextBox},
    {.id = ids::kHomeDrawBorder},
    {.id = reserved::kHomeEraseBorder, .kind = RowKind::Later},
    {.id = reserved::kHomeFillAcrossWorksheets, .kind = RowKind::Later},
    {.id = ids::kHomeFillColor},
    {.id = ids::kHomeFontColor},
    {.id = ids::kHomeFontName},
    {.id = ids::kHomeFontSize},
    {.id = ids::kHomeFormatAsTable},
    {.id = ids::kHomeFormatCells},
    {.id = ids::kHomeHideColumns, .chords = {ctrl_key(Key::Num0, ChordShift::No)}},
    {.id = ids::kHomeHideRows, .chords = {ctrl_key(Key::Num9, ChordShift::No)}},
    {.id = ids::kHomeIncreaseDecimal, .place = home_icon("number", 20, 29, "Increase Decimal", 26)},
    {.id = ids::kHomeIncreaseFontSize,
     .chords = {map(Key::Period, ChordMods::Ctrl, ChordShift::Yes)},
     .place = home_icon("font", 4, 52, "Increase Font Size", 22)},
    {.id = ids::kHomeIncreaseIndent,
     .place = home_icon("alignment", 17, 23, "Increase Indent", 24)},
    {.id = ids::kHomeInsertCells},
    {.id = ids::kHomeInsertColumns},
    {.id = ids::kHomeInsertCopiedCells},
    {.id = ids::kHomeInsertRows},
    {.id = ids::kHomeInsertSheet,
     .guard = RowGuard::TextBox,
     .chords = {map(fkey(1), ChordMods::Alt, ChordShift::Yes),
                map(fkey(11), ChordMods::None, ChordShift::Yes)}},
    {.id = ids::kHomeItalic,
     .chords = {map(Key::Num3, ChordMods::Ctrl, ChordShift::No), ctrl_key(Key::I, ChordShift::Any)},
     .place = home_toggle("font", 7, 5, "Italic")},
    {.id = ids::kHomeJustify},
    {.id = ids::kHomeLockCell},
    {.id = ids::kHomeManageRules},
    {.id = ids::kHomeMergeAcross},
    {.id = ids::kHomeMergeCells},
    {.id = ids::kHomeMergeCenter},
    {.id = ids::kHomeNewCellStyle},
    {.id = ids::kHomeNumberFormat,
     .chords = {map(Key::Num1, ChordMods::Ctrl, ChordShift::Yes, "{\"code\":\"#,##0.00\"}"),
                map(Key::Num2, ChordMods::Ctrl, ChordShift::Yes, "{\"code\":\"h:mm AM/PM\"}"),
                map(Key::Num3, ChordMods::Ctrl, ChordShift::Yes, "{\"code\":\"d-mmm-yy\"}"),
                map(Key::Num4, ChordMods::Ctrl, ChordShift::Yes,
                    "{\"code\":\"$#,##0.00_);($#,##0.00)\"}"),
                map(Key::Num5, ChordMods::Ctrl, ChordShift::Yes, "{\"code\":\"0%\"}"),
                map(Key::Num6, ChordMods::Ctrl, ChordShift::Yes, "{\"code\":\"0.00E+00\"}"),
                map(Key::Backtick, ChordMods::Ctrl, ChordShift::Yes, "{\"format\":\"General\"}")}},
    {.id = ids::kHomeOrientation},
    {.id = ids::kHomePercent, .place = home_icon("number", 18, 27, "Percent Style", 24)},
    {.id = ids::kHomeRowHeight},
    {.id = reserved::kHomeSelectObjects, .kind = RowKind::Later},
    {.id = ids::kHomeStrikethrough,
     .chords = {map(Key::Num5, ChordMods::Ctrl, ChordShift::No)},
     .place = home_toggle("font", 8, 7, "Strikethrough")},
    {.id = ids::kHomeUnderline,
     .chords = {map(Key::Num4, ChordMods::Ctrl, ChordShift::No),
                ctrl_key(Key::U, ChordShift::Any)}},
    {.id = ids::kHomeUnhideColumns, .chords = {ctrl_key(Key::Num0, ChordShift::Yes)}},
    {.id = ids::kHomeUnhideRows, .chords = {ctrl_key(Key::Num9, ChordShift::Yes)}},
    {.id = ids::kHomeUnmergeCells},
    {.id = ids::kHomeWrapText, .place = home_toggle("alignment", 12, 24, "Wrap Text")},
    {.id = ids::kInsertChart, .chords = {map(fkey(1), ChordMods::Alt, ChordShift::No)}},
    {.id = reserved::kInsertChartColumn, .kind = RowKind::Control},
    {.id = reserved::kInsertChartHierarchy, .kind = RowKind::Control},
    {.id = reserved::kInsertChartLine, .kind = RowKind::Control},
    {.id = reserved::kInsertChartPie, .kind = RowKind::Control},
    {.id = reserved::kInsertChartScatter, .kind = RowKind::Control},
    {.id = reserved::kInsertChartStatistic, .kind = RowKind::Control},
    {.id = ids::kInsertChartRecommendations},
    {.id = ids::kInsertCheckbox,
     .place = insert_button("controls", 5, 74, "Checkbox",
                            "Insert checkboxes in the selected cells", {}, kNoBadge)},
    {.id = reserved::kInsertEquation, .kind = RowKind::Later},
    {.id = ids::kInsertIcons},
    {.id = ids::kInsertLink,
     .place = insert_button("links", 6, 68, "Link", "Insert Link", "insertLink")},
    {.id = reserved::kInsertObject, .kind = RowKind::Later},
    {.id = ids::kInsertPicture},
    {.id = ids::kInsertPivotChart},
    {.id = ids::kInsertPivotTable,
     .place = insert_button("tables", 1, 60, "PivotTable", "PivotTable")},
    {.id = ids::kInsertRecommendedCharts,
     .dialog = {"recommendedCharts", "", {"type"}},
     .place = insert_button("charts", 3, 61, "Recommended\nCharts", "Recommended Charts")},
    {.id = ids::kInsertRecommendedPivotTables},
    {.id = reserved::kInsertScreenshot, .kind = RowKind::Later},
    {.id = ids::kInsertShape},
    {.id = ids::kInsertSlicer,
     .place = insert_button("filters", 4, 79, "Slicer", "Insert a slicer to filter a table", {},
                            kNoBadge)},
    {.id = ids::kInsertSparkline},
    {.id = ids::kInsertSymbol},
    {.id = ids::kInsertTable,
     .chords = {map(Key::L, ChordMods::Ctrl, ChordShift::No), ctrl_key(Key::T, ChordShift::No)},
     .place = insert_button("tables", 2, 59, "Table", "Table")},
    {.id = ids::kInsertTextBox, .place = insert_button("text", 7, 71, "Text\nBox", "Text Box")},
    {.id = reserved::kInsertTimeline, .kind = RowKind::Later},
    {.id = reserved::kInsertWordArt, .kind = RowKind::Later},
    {.id = ids::kLinkOpen},
    {.id = ids::kMacroCheck},
    {.id = ids::kMacroDebug},
    {.id = ids::kMacroDelete},
    {.id = ids::kMacroGet},
    {.id = ids::kMacroRecord},
    {.id = ids::kMacroRename},
    {.id = ids::kMacroRun},
    {.id = ids::kMacroSave},
    {.id = ids::kObjectDelete, .guard = RowGuard::TextBox},
    {.id = ids::kObjectMove, .guard = RowGuard::TextBox},
    {.id = ui_ids::kOptionsAutoComplete},
    {.id = ids::kPageLayoutBackground},
    {.id = ids::kPageLayoutBreaks},
    {.id = ids::kPageLayoutHeaderFooter,
     .place =
         insert_button("own_click", 8, 56, "Header &\nFooter", "Header & Footer", "headerFooter")},
    {.id = ids::kPageLayoutMargins},
    {.id = ids::kPageLayoutOrientation},
    {.id = ids::kPageLayoutPageSetup},
    {.id = ids::kPageLayoutPrintArea},
    {.id = ids::kPageLayoutPrintGridlines},
    {.id = ids::kPageLayoutPrintHeadings},
    {.id = ids::kPageLayoutPrintTitles,
     .dialog = {"pageSetup", "{\"tab\":\"Sheet\"}", {"rows", "cols"}},
     .place = page_layout_button(1, 105, "Print\nTitles", "Print Titles", true)},
    {.id = ids::kPageLayoutSize},
    {.id = ids::kPageLayoutTheme},
    {.id = ids::kPageLayoutThemeColors},
    {.id = ids::kPageLayoutThemeEffects},
    {.id = ids::kPageLayoutThemeFonts},
    {.id = ids::kPivotAddField},
    {.id = ids::kPivotCalculatedField},
    {.id = ids::kPivotFields},
    {.id = ids::kPivotGroup},
    {.id = ids::kPivotLayout},
    {.id = ids::kPivotMoveField},
    {.id = ids::kPivotRefresh},
    {.id = ids::kPivotRemoveField},
    {.id = ids::kPivotShowDetails},
    {.id = ids::kPivotSort},
    {.id = ids::kPivotValueSettings},
    {.id = ids::kRangeFill},
    {.id = ids::kReviewAddToDictionary},
    {.id = ids::kReviewAllowEditRanges,
     .place = review_button("allow_edit", 10, kLarge, 84, "Allow Edit\nRanges", "Allow Edit Ranges",
                            "allowEditRanges", kNoBadge)},
    {.id = ids::kReviewChangeSpelling},
    {.id = ids::kReviewCheckAccessibility,
     .place = review_button("accessibility", 3, kLarge, 84, "Check\nAccessibility",
                            "Check Accessibility", "accessibility")},
    {.id = ids::kReviewConvertToComments},
    {.id = ids::kReviewDeleteComment,
     .place = review_button("delete", 5, kLarge, 35, "Delete", "Delete Comment")},
    {.id = ids::kReviewNewComment,
     .place = review_button("own_click", 4, kLarge, 69, "New\nComment", "New Comment", "comment")},
    {.id = ids::kReviewNewNote},
    {.id = ids::kReviewNextComment,
     .place = review_button("comment_stack", 7, kSmall, 54, "Next", "Next Comment", {}, kNoBadge)},
    {.id = ids::kReviewPreviousComment,
     .place = review_button("comment_stack", 6, kSmall, 53, "Previous", "Previous Comment", {},
                            kNoBadge)},
    {.id = ids::kReviewProtectSheet},
    {.id = ids::kReviewProtectWorkbook,
     .place = review_button("own_click", 9, kLarge, 107, "Protect\nWorkbook",
                            "Protect Workbook structure")},
    {.id = ids::kReviewReplyComment},
    {.id = ids::kReviewResolveComment},
    {.id = ids::kReviewShowAllNotes},
    {.id = reserved::kReviewShowChanges, .kind = RowKind::Later},
    {.id = ids::kReviewShowComments,
     .place = review_button("own_click", 8, kLarge, 69, "Show\nComments", "Comments pane", {},
                            kNoBadge)},
    {.id = ids::kReviewShowNote},
    {.id = reserved::kReviewSmartLookup, .kind = RowKind::Later},
    {.id = ids::kReviewSpelling,
     .place = review_button("proofing", 1, kLarge, 89, "Spelling", "Spelling (F7)", "spelling")},
    {.id = reserved::kReviewTranslate, .kind = RowKind::Later},
    {.id = ids::kReviewUnprotectSheet},
    {.id = ids::kReviewWorkbookStatistics,
     .place = review_button("proofing", 2, kLarge, 78, "Workbook\nStatistics",
                            "Workbook Statistics", "statistics", kNoBadge)},
    {.id = ids::kSelectionColumn, .chords = {map(Key::Space, ChordMods::Ctrl, ChordShift::No)}},
    {.id = ids::kSelectionCurrentRegion,
     .chords = {map(Key::Num8, ChordMods::Ctrl, ChordShift::Yes)}},
    {.id = ids::kSelectionMove},
    {.id = ids::kSelectionNext},
    {.id = ids::kSelectionRow, .chords = {map(Key::Space, ChordMods::None, ChordShift::Yes)}},
    {.id = ids::kSelectionSet},
    {.id = ids::kSelectionStats},
    {.id = ids::kShapeSetText},
    {.id = ids::kSheetActivate, .guard = RowGuard::TextBox},
    {.id = ids::kSheetHide, .guard = RowGuard::TextBox},
    {.id = ids::kSheetMove, .guard = RowGuard::TextBox},
    {.id = ids::kSheetMoveColumns},
    {.id = ids::kSheetNext, .guard = RowGuard::TextBox},
    {.id = ids::kSheetPrevious, .guard = RowGuard::TextBox},
    {.id = ids::kSheetRead},
    {.id = ids::kSheetRename},
    {.id = ids::kSheetTabColor},
    {.id = ids::kSheetUnhide, .guard = RowGuard::TextBox},
    {.id = ids::kSlicerClear},
    {.id = ids::kSlicerToggle},
    {.id = ids::kTableBandedColumns},
    {.id = ids::kTableBandedRows},
    {.id = ids::kTableConvertToRange,
     .place = table_design_button("own_click", 2, 59, "Convert\nto Range", "Convert to Range", {},
                                  true)},
    {.id = ids::kTableFirstColumn},
    {.id = ids::kTableHeaderRow},
    {.id = ids::kTableInsertSlicer,
     .place =
         table_design_button("own_click", 3, 79, "Insert\nSlicer", "Insert Slicer", {}, kNoBadge)},
    {.id = ids::kTableLastColumn},
    {.id = ids::kTableRename},
    {.id = ids::kTableResize,
     .place = table_design_button("resize", 1, 59, "Resize\nTable", "Resize Table", "tableResize",
                                  true)},
    {.id = ids::kTableStyle},
    {.id = ids::kTableSummarizePivot},
    {.id = ids::kTableTotalRow},
    {.id = ui_ids::kUiBackstage},
    {.id = ui_ids::kUiDialog},
    {.id = ui_ids::kUiMessageDismiss},
    {.id = ui_ids::kUiNotice},
    {.id = ui_ids::kUiNoticeDismiss},
    {.id = ui_ids::kUiPrintSettings},
    {.id = ui_ids::kUiPrintSubmit},
    {.id = ui_ids::kUiRibbonTab},
    {.id = reserved::kUiSearch, .kind = RowKind::Later},
    {.id = ui_ids::kViewAnimations},
    {.id = ids::kViewArrangeAll,
     .place = view_button("arrange", 12, 59, "Arrange\nAll", "Arrange All")},
    {.id = ui_ids::kViewCollapseRibbon, .chords = {map(fkey(1), ChordMods::Ctrl, ChordShift::No)}},
    {.id = ids::kViewCustomViews},
    {.id = ui_ids::kViewDarkMode},
    {.id = ui_ids::kViewExpandFormulaBar,
     .chords = {map(Key::U, ChordMods::Ctrl, ChordShift::Yes)}},
    {.id = reserved::kViewFocusCell, .kind = RowKind::Later},
    {.id = ids::kViewFormulaBar},
    {.id = ids::kViewFreezeFirstColumn},
    {.id = ids::kViewFreezePanes},
    {.id = ids::kViewFreezeTopRow},
    {.id = ids::kViewGridlines},
    {.id = ids::kViewHeadings},
    {.id = ids::kViewHideWindow, .guard = RowGuard::CellEdit},
    {.id = ui_ids::kViewInterfaceScale},
    {.id = ids::kViewMacros,
     .place = {"Automate", "macros", 1, kLarge, 99, "Macros",
               "Macros and scripts in this workbook (Alt+F8)", "macros", kNoBadge, "Macros", 0}},
    {.id = reserved::kViewNavigation, .kind = RowKind::Later},
    {.id = ids::kViewNewWindow,
     .guard = RowGuard::CellEdit,
     .place = view_button("window", 11, 117, "New\nWindow", "New Window")},
    {.id = ids::kViewNormal,
     .place = view_button("views", 1, 55, "Normal", "Normal", {}, ids::kViewNormal)},
    {.id = ids::kViewPageBreakPreview,
     .place = view_button("views", 2, 57, "Page Break\nPreview", "Page Break\nPreview", {},
                          ids::kViewPageBreakPreview)},
    {.id = ids::kViewPageLayout,
     .place =
         view_button("views", 3, 56, "Page\nLayout", "Page\nLayout", {}, ids::kViewPageLayout)},
    {.id = reserved::kViewResetWindowPosition, .kind = RowKind::Later},
    {.id = ids::kViewRightToLeft,
     .place = page_layout_button(2, 96, "Sheet\nRight-to-Left", "Sheet Right-to-Left", kNoBadge)},
    {.id = ids::kViewRuler},
    {.id = ids::kViewShowObjects, .chords = {map(Key::Num6, ChordMods::Ctrl, ChordShift::No)}},
    {.id = ids::kViewSplit},
    {.id = ids::kViewStatusBar},
    {.id = ids::kViewSwitchWindows, .guard = RowGuard::CellEditToTarget},
    {.id = ui_ids::kViewTheme},
    {.id = ids::kViewUnfreezePanes},
    {.id = ids::kViewUnhideWindow, .guard = RowGuard::CellEdit},
    {.id = ids::kViewZoom},
    {.id = ids::kViewZoomToSelection,
     .place = view_button("zoom", 10, 91, "Zoom to\nSelection", "Zoom to Selection")},
    {.id = ids::kWindowActivate, .guard = RowGuard::CellEdit},
    {.id = ids::kWindowClose, .guard = RowGuard::CellEdit},
    {.id = ids::kWindowList, .guard = RowGuard::CellEdit},
};

}  // namespace

// Gives the table in the order it is written, which is neither by position on a tab nor relied on
// as sorted by id. That order still shows in two places: check_interface_rows counts rows along it
// in its messages, and find_chord tries the chords along it.
std::span<const InterfaceRow> interface_rows() noexcept {
    // The array turns into a span that carries its length, so adding a row changes no count
    // elsewhere. Nothing is copied: callers see the same objects that the lookups below point to,
    // and a row's address can serve as its identity.
    return kRows;
}

// Finds a row by halves in an index sorted by id, and gives null when no row has exactly that id,
// so callers must test the result. The match covers the whole text and its case. A row found may
// still be of the kind Later or Control, so a result does not prove that the command exists.
const InterfaceRow* find_interface_row(std::string_view id) noexcept {
    // By id, built once from the table.
    static const std::vector<const InterfaceRow*> by_id = [] {
        // Pointers are gathered instead of rows, because a row with its seven chord slots and
        // thirteen keytip slots is large to move about while sorting. The initialiser of a
        // function's static runs once, even when two threads make the first call together.
        std::vector<const InterfaceRow*> out;
        // The loop takes each row by reference. With a copy, the address would be that of a loop
        // variable that is gone on the next turn, and the index would point at nothing.
        for (const InterfaceRow& row : kRows) out.push_back(&row);
        // The table is written by family for its readers, so its order can't be trusted for a
        // search by halves. Sorting here means a row put in the wrong place is still found. The
        // empty braces stand for the default less-than, applied to the id that each pointer leads
        // to.
        std::ranges::sort(out, {}, &InterfaceRow::id);
        // The finished index becomes the static above, and later calls go straight to the search.
        // The index is const, so it can be read from several threads at once.
        return out;
    }();
    // The comparison and the projection must be the same as in the sort above, or the search would
    // step into the wrong half. The result is the first row whose id is not less than the one
    // asked for, which is not yet a match.
    const auto it = std::ranges::lower_bound(by_id, id, {}, &InterfaceRow::id);
    // An id that no row has lands on its next greater neighbour, or on the end if it is greater
    // than all of them. The end is tested first because it can't be dereferenced; the comparison
    // then rules out the neighbour.
    return it != by_id.end() && (*it)->id == id ? *it : nullptr;
}

// Gives the rows with a button on `tab`, in order of position, as a window into one shared index.
// For "Table Design" that is Resize, Convert to Range and Insert Slicer at 1, 2 and 3, though the
// table lists Resize last. The tab must be spelt as in the rows; any other text gives an empty
// span. The span stays valid between frames.
std::span<const InterfaceRow* const> ribbon_place_rows(std::string_view tab) noexcept {
    // By tab and then position, built once: the tabs ask every frame.
    static const std::vector<const InterfaceRow*> placed = [] {
        // One index serves all tabs. Since it is sorted by tab first, each tab's rows lie side by
        // side, and a call only has to find the two ends of its stretch, without building a list
        // per frame.
        std::vector<const InterfaceRow*> out;
        // Most rows have no button, and their tab is empty. Left in, they would sort to the front
        // and be handed out as the buttons of a tab named "".
        for (const InterfaceRow& row : kRows)
            if (!row.place.tab.empty()) out.push_back(&row);
        // The sort does not keep equal elements in their old order, so two buttons at one position
        // could come out either way round. check_interface_rows refuses such a pair, which is what
        // makes the order on screen certain.
        std::ranges::sort(out, [](const InterfaceRow* a, const InterfaceRow* b) {
            // Pairs compare the tab first and the position only within equal tabs. The order must
            // start with the tab, because the range search below looks at nothing else. Positions
            // are compared as numbers, so 10 comes after 9 and gaps do no harm.
            return std::pair(a->place.tab, a->place.order) <
                   std::pair(b->place.tab, b->place.order);
        });
        // The vector is not changed after this, which the returned spans depend on: adding to it
        // later could move its storage and leave the tabs with dead pointers.
        return out;
    }();
    // Compares by tab alone, which works on an index sorted by tab and position because equal tabs
    // are still together. For "Page Layout" the two ends enclose two rows, Print Titles and then
    // the right-to-left switch.
    const auto [first, last] = std::ranges::equal_range(
        placed, tab, {}, [](const InterfaceRow* row) { return row->place.tab; });
    // An unknown tab makes both ends equal, so the span is empty and a caller's loop simply does
    // not run. No special value has to be tested for.
    return {first, last};
}

// Gives the row and the very chord that a press matches, since the chord carries the parameters to
// run with: Ctrl+Shift+2 and Ctrl+Shift+3 reach the same kHomeNumberFormat row with different
// codes. Only the table named is searched, so a caller that wants both asks twice, and the order
// of asking decides between them. No match gives an empty hit.
ChordHit find_chord(ChordTable table, Key key, ChordMods mods, bool shift) noexcept {
    // The used chords alone, built once: the grid asks for every key press.
    static const std::vector<ChordHit> chords = [] {
        // Each entry pairs a chord with its row, because a chord alone does not say which command
        // it belongs to. Both point into the constant table, so a hit can be kept after the call.
        std::vector<ChordHit> out;
        // Goes by row and then by slot, and the search below keeps that order. Both loops take
        // references, so the stored addresses are those of the table's own rows and chords.
        for (const InterfaceRow& row : kRows)
            for (const KeyChord& chord : row.chords)
                if (chord.used()) out.push_back({&row, &chord});
        // Leaving the empty slots out is what makes a plain walk cheap enough: each row has seven
        // slots, and many rows use none. matches() would refuse an empty slot as well, so this
        // saves time and does not change the answer.
        return out;
    }();
    // The first match wins, and the check of the table sees to it that there is no second one
    // within a table. Ctrl+Shift+T in the Ctrl+key table stops at kFormulasAutoSum, which wants
    // Shift. Without Shift that chord is passed over and kInsertTable is found. The modifiers must
    // be equal, so Ctrl+Alt+T finds neither.
    for (const ChordHit& hit : chords)
        if (hit.chord->table == table && hit.chord->matches(key, mods, shift)) return hit;
    // An ordinary result, not an error: keys that run no command, such as typed letters, end here.
    // The caller has to recognise the empty hit before it uses the row or the chord.
    return {};
}

}  // namespace calvix::ui
