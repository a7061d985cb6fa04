// ui/keytips/keytip_table.cpp — the keytip table's rows, in the order that
// decides ties and the first-seen order of badges, and its lookups through
// indexes built once (by keys, by command and by proper prefix).
#include "ui/keytips/keytip_table.h"

#include <array>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "engine/cmd/command_ids.h"
#include "ui/ui_command_ids.h"

namespace calvix::ui {

namespace ids = engine::command_ids;
namespace ui_ids = ui_command_ids;
namespace reserved = reserved_ids;

// The rows under a name no other file uses (a file's own names share a
// unity batch); the header's table is a view of them, so adding a row
// changes this file only.
constexpr keytips::KeytipEntry kKeytipTableRows[] = {
    {"F", 7, "File", ""},
    {"H", 7, "Home", ""},
    {"N", 7, "Insert", ""},
    {"JI", 7, "Draw", ""},
    {"P", 7, "Page Layout", ""},
    {"M", 7, "Formulas", ""},
    {"A", 7, "Data", ""},
    {"R", 7, "Review", ""},
    {"W", 7, "View", ""},
    {"E", 7, "Home", ""},
    {"O", 7, "Home", ""},
    {"HAR", 1, ids::kHomeAlignRight, ""},
    {"HAT", 1, ids::kHomeAlignTop, ""},
    {"HAM", 1, ids::kHomeAlignMiddle, ""},
    {"HAB", 1, ids::kHomeAlignBottom, ""},
    {"HAL", 1, ids::kHomeAlignLeft, ""},
    {"HAC", 1, ids::kHomeAlignCenter, ""},
    {"HVS", 3, "pasteSpecial", ""},
    {"ES", 3, "pasteSpecial", ""},
    {"HOI", 1, ids::kHomeAutofitColumnWidth, ""},
    {"OCA", 1, ids::kHomeAutofitColumnWidth, ""},
    {"WVG", 1, ids::kViewGridlines, ""},
    {"H0", 1, ids::kHomeIncreaseDecimal, ""},
    {"H1", 1, ids::kHomeBold, ""},
    {"H2", 1, ids::kHomeItalic, ""},
    {"H3", 1, ids::kHomeUnderline, ""},
    {"H5", 1, ids::kHomeDecreaseIndent, ""},
    {"H6", 1, ids::kHomeIncreaseIndent, ""},
    {"H9", 1, ids::kHomeDecreaseDecimal, ""},
    {"HAN", 1, ids::kHomeAccounting, ""},
    {"HAS", 1, ids::kHomeAddIns, ""},
    {"HB", 8, "", ""},
    {"HBA", 2, ids::kHomeBorders, "{\"preset\":\"all\"}"},
    {"HBB", 2, ids::kHomeBorders, "{\"preset\":\"doubleBottom\"}"},
    {"HBC", 2, ids::kHomeBorders, "{\"preset\":\"topThickBottom\"}"},
    {"HBD", 2, ids::kHomeBorders, "{\"preset\":\"topBottom\"}"},
    {"HBE", 5, reserved::kHomeEraseBorder, ""},
    {"HBG", 1, ids::kHomeDrawBorder, ""},
    {"HBH", 2, ids::kHomeBorders, "{\"preset\":\"thickBottom\"}"},
    {"HBI", 5, reserved::kHomeBorderLineColor, ""},
    {"HBL", 2, ids::kHomeBorders, "{\"preset\":\"left\"}"},
    {"HBM", 4, "formatCells", "{\"tab\":\"Border\"}"},
    {"HBN", 2, ids::kHomeBorders, "{\"preset\":\"none\"}"},
    {"HBO", 2, ids::kHomeBorders, "{\"preset\":\"bottom\"}"},
    {"HBP", 2, ids::kHomeBorders, "{\"preset\":\"top\"}"},
    {"HBR", 2, ids::kHomeBorders, "{\"preset\":\"right\"}"},
    {"HBS", 2, ids::kHomeBorders, "{\"preset\":\"outside\"}"},
    {"HBT", 2, ids::kHomeBorders, "{\"preset\":\"thickOutside\"}"},
    {"HBU", 2, ids::kHomeBorders, "{\"preset\":\"topDoubleBottom\"}"},
    {"HBW", 1, ids::kHomeDrawBorder, ""},
    {"HBY", 5, reserved::kHomeBorderLineStyle, ""},
    {"HC", 1, ids::kEditCopy, ""},
    {"HDC", 1, ids::kHomeDeleteColumns, ""},
    {"HDD", 3, "deleteCells", ""},
    {"HDR", 1, ids::kHomeDeleteRows, ""},
    {"HDS", 1, ids::kHomeDeleteSheet, ""},
    {"HEA", 1, ids::kEditClearAll, ""},
    {"HEC", 1, ids::kEditClearContents, ""},
    {"HEF", 1, ids::kEditClearFormats, ""},
    {"HEL", 1, ids::kEditClearHyperlinks, ""},
    {"HEM", 1, ids::kEditClearComments, ""},
    {"HFC", 6, ids::kHomeFontColor, ""},
    {"HFDC", 1, ids::kHomeConditionalFormat, ""},
    {"HFDF", 3, "find", ""},
    {"HFDG", 3, "goTo", ""},
    {"HFDM", 1, ids::kEditFind, ""},
    {"HFDO", 5, reserved::kHomeSelectObjects, ""},
    {"HFDP", 1, ids::kArrangeSelectionPane, ""},
    {"HFDR", 3, "find", ""},
    {"HFDS", 3, "goToSpecial", ""},
    {"HFF", 6, ids::kHomeFontName, ""},
    {"HFG", 1, ids::kHomeIncreaseFontSize, ""},
    {"HFI", 8, "", ""},
    {"HFIA", 5, reserved::kHomeFillAcrossWorksheets, ""},
    {"HFID", 1, ids::kEditFillDown, ""},
    {"HFIF", 1, ids::kEditFlashFill, ""},
    {"HFIJ", 1, ids::kHomeJustify, ""},
    {"HFIL", 1, ids::kEditFillLeft, ""},
    {"HFIR", 1, ids::kEditFillRight, ""},
    {"HFIS", 3, "series", ""},
    {"HFIU", 1, ids::kEditFillUp, ""},
    {"HFK", 1, ids::kHomeDecreaseFontSize, ""},
    {"HFM", 3, "formatCells", ""},
    {"HFP", 1, ids::kEditFormatPainter, ""},
    {"HFQ", 6, ids::kHomeOrientation, ""},
    {"HFS", 6, ids::kHomeFontSize, ""},
    {"HH", 6, ids::kHomeFillColor, ""},
    {"HIC", 1, ids::kHomeInsertColumns, ""},
    {"HIE", 3, "insertCells", ""},
    {"HII", 3, "insertCells", ""},
    {"HIR", 1, ids::kHomeInsertRows, ""},
    {"HIS", 1, ids::kHomeInsertSheet, ""},
    {"HJ", 8, "", ""},
    {"HJN", 1, ids::kHomeNewCellStyle, ""},
    {"HK", 1, ids::kHomeComma, ""},
    {"HL", 8, "", ""},
    {"HLC", 8, "", ""},
    {"HLCE", 1, ids::kHomeClearRules, ""},
    {"HLCS", 1, ids::kHomeClearRules, ""},
    {"HLCT", 1, ids::kHomeClearRules, ""},
    {"HLD", 1, ids::kHomeConditionalFormat, ""},
    {"HLH", 1, ids::kHomeConditionalFormat, ""},
    {"HLN", 1, ids::kHomeConditionalFormat, ""},
    {"HLR", 1, ids::kHomeManageRules, ""},
    {"HLT", 1, ids::kHomeConditionalFormat, ""},
    {"HM", 8, "", ""},
    {"HMA", 1, ids::kHomeMergeAcross, ""},
    {"HMC", 1, ids::kHomeMergeCenter, ""},
    {"HMM", 1, ids::kHomeMergeCells, ""},
    {"HMU", 1, ids::kHomeUnmergeCells, ""},
    {"HN", 6, ids::kHomeNumberFormat, ""},
    {"HOA", 1, ids::kHomeAutofitRowHeight, ""},
    {"HOD", 3, "defaultWidth", ""},
    {"HOE", 1, ids::kHomeFormatCells, ""},
    {"HOH", 3, "rowHeight", ""},
    {"HOL", 1, ids::kHomeLockCell, ""},
    {"HOM", 3, "moveSheet", ""},
    {"HOP", 3, "protectSheet", ""},
    {"HOR", 3, "renameSheet", ""},
    {"HOT", 1, ids::kSheetTabColor, ""},
    {"HOUC", 1, ids::kHomeHideColumns, ""},
    {"HOUH", 1, ids::kSheetUnhide, ""},
    {"HOUL", 1, ids::kHomeUnhideColumns, ""},
    {"HOUO", 1, ids::kHomeUnhideRows, ""},
    {"HOUR", 1, ids::kHomeHideRows, ""},
    {"HOUS", 1, ids::kSheetHide, ""},
    {"HOW", 3, "columnWidth", ""},
    {"HP", 1, ids::kHomePercent, ""},
    {"HSC", 1, ids::kDataClearFilter, ""},
    {"HSF", 1, ids::kDataFilter, ""},
    {"HSO", 1, ids::kDataSortDescending, ""},
    {"HSS", 1, ids::kDataSortAscending, ""},
    {"HSU", 1, ids::kDataSort, ""},
    {"HT", 8, "", ""},
    {"HTN", 1, ids::kTableStyle, ""},
    {"HTP", 1, ids::kTableStyle, ""},
    {"HU", 8, "", ""},
    {"HUA", 1, ids::kFormulasAutoSum, ""},
    {"HUC", 1, ids::kFormulasAutoSum, ""},
    {"HUI", 1, ids::kFormulasAutoSum, ""},
    {"HUM", 1, ids::kFormulasAutoSum, ""},
    {"HV", 8, "", ""},
    {"HVP", 1, ids::kEditPaste, ""},
    {"HW", 8, "", ""},
    {"HWW", 1, ids::kHomeWrapText, ""},
    {"HX", 1, ids::kEditCut, ""},
    {"NC1", 6, reserved::kInsertChartColumn, ""},
    {"NC2", 1, ids::kReviewNewComment, ""},
    {"NCM", 3, "comment", ""},
    {"NCB", 1, ids::kInsertCheckbox, ""},
    {"ND", 6, reserved::kInsertChartScatter, ""},
    {"NE", 5, reserved::kInsertEquation, ""},
    {"NF", 8, "", ""},
    {"NFP", 8, "", ""},
    {"NFPF", 1, ids::kInsertPicture, ""},
    {"NH1", 3, "headerFooter", ""},
    {"NHF", 1, "pageLayout.headerFooter", ""},
    {"NHI", 6, reserved::kInsertChartHierarchy, ""},
    {"NI1", 1, ids::kInsertChart, ""},
    {"NI2", 3, "insertLink", ""},
    {"NJ", 5, reserved::kInsertObject, ""},
    {"NM1T", 1, ids::kInsertPicture, ""},
    {"NM2", 1, ids::kInsertChart, ""},
    {"NN1", 6, reserved::kInsertChartLine, ""},
    {"NNS", 1, ids::kInsertIcons, ""},
    {"NP", 8, "", ""},
    {"NPB", 1, ids::kInsertPicture, ""},
    {"NPF", 1, ids::kInsertPicture, ""},
    {"NPI", 1, ids::kInsertPicture, ""},
    {"NPO", 1, ids::kInsertPicture, ""},
    {"NQ", 6, reserved::kInsertChartPie, ""},
    {"NR", 1, ids::kInsertRecommendedCharts, ""},
    {"NSA", 6, reserved::kInsertChartStatistic, ""},
    {"NSC", 5, reserved::kInsertScreenshot, ""},
    {"NSD", 1, ids::kInsertChart, ""},
    {"NSF", 1, ids::kInsertSlicer, ""},
    {"NSH", 1, ids::kInsertShape, ""},
    {"NSP", 1, ids::kInsertRecommendedPivotTables, ""},
    {"NST", 5, reserved::kInsertTimeline, ""},
    {"NSZ", 1, ids::kInsertPivotChart, ""},
    {"NT", 1, ids::kInsertTable, ""},
    {"NU", 1, ids::kInsertSymbol, ""},
    {"NZS", 1, ids::kInsertSymbol, ""},
    {"NV", 1, ids::kInsertPivotTable, ""},
    {"NW", 5, reserved::kInsertWordArt, ""},
    {"NX", 1, ids::kInsertTextBox, ""},
    {"NZK", 8, "", ""},
    {"NZKSL", 3, "sparkline", ""},
    {"NZKSO", 3, "sparkline", ""},
    {"NZKSW", 3, "sparkline", ""},
    {"NZTX", 1, ids::kInsertTextBox, ""},
    {"NZT", 1, ids::kInsertTextBox, ""},
    {"PAE", 1, ids::kArrangeSendBackward, ""},
    {"PAF", 1, ids::kArrangeBringForward, ""},
    {"PB", 8, "", ""},
    {"PBI", 1, "pageLayout.breaks", ""},
    {"PBR", 1, "pageLayout.breaks", ""},
    {"PGB", 1, "pageLayout.background", ""},
    {"PI", 1, "pageLayout.printTitles", ""},
    {"PM", 8, "", ""},
    {"PMA", 1, "pageLayout.margins", ""},
    {"PO", 1, "pageLayout.orientation", ""},
    {"PPG", 1, "pageLayout.printGridlines", ""},
    {"PPH", 1, "pageLayout.printHeadings", ""},
    {"PR", 8, "", ""},
    {"PRS", 1, "pageLayout.printArea", ""},
    {"PSP", 3, "pageSetup", ""},
    {"PSZ", 1, "pageLayout.size", ""},
    {"PTC", 1, "pageLayout.themeColors", ""},
    {"PTE", 1, "pageLayout.themeEffects", ""},
    {"PTF", 1, "pageLayout.themeFonts", ""},
    {"PTH", 8, "", ""},
    {"PTHB", 1, "pageLayout.theme", ""},
    {"PVG", 1, ids::kViewGridlines, ""},
    {"PVH", 1, ids::kViewHeadings, ""},
    {"MA", 8, "", ""},
    {"MAA", 1, ids::kFormulasRemoveArrows, ""},
    {"MAP", 5, reserved::kFormulasRemovePrecedentArrows, ""},
    {"MB", 1, ids::kFormulasCalculateNow, ""},
    {"MC", 1, ids::kFormulasCreateFromSelection, ""},
    {"MD", 1, ids::kFormulasTraceDependents, ""},
    {"ME", 6, ids::kFormulasDateTime, ""},
    {"MF", 3, "insertFunction", ""},
    {"MG", 6, ids::kFormulasMathTrig, ""},
    {"MH", 1, ids::kFormulasShowFormulas, ""},
    {"MI", 8, "", ""},
    {"MI1", 6, ids::kFormulasFinancial, ""},
    {"MJ", 1, ids::kFormulasCalculateSheet, ""},
    {"MK", 8, "", ""},
    {"MKK", 3, "errorChecking", ""},
    {"ML", 6, ids::kFormulasLogical, ""},
    {"MM", 3, "defineName", ""},
    {"MN", 3, "nameManager", ""},
    {"MO", 6, reserved::kFormulasLookup, ""},
    {"MP", 1, ids::kFormulasTracePrecedents, ""},
    {"MQ", 6, ids::kFormulasMoreFunctions, ""},
    {"MS", 8, "", ""},
    {"MSP", 3, "pasteName", ""},
    {"MT", 6, ids::kFormulasText, ""},
    {"MU", 8, "", ""},
    {"MUA", 1, ids::kFormulasAutoSum, ""},
    {"MUC", 1, ids::kFormulasAutoSum, ""},
    {"MUF", 1, ids::kFormulasMoreFunctions, ""},
    {"MUI", 1, ids::kFormulasAutoSum, ""},
    {"MUM", 1, ids::kFormulasAutoSum, ""},
    {"MUS", 1, ids::kFormulasAutoSum, ""},
    {"MV", 3, "evaluateFormula", ""},
    {"MW", 1, ids::kFormulasWatchWindow, ""},
    {"MX", 8, "", ""},
    {"MXA", 1, ids::kFormulasCalculationOptions, ""},
    {"MXM", 1, ids::kFormulasCalculationOptions, ""},
    {"MXP", 1, ids::kFormulasCalculationOptions, ""},
    {"AB", 3, "subtotal", ""},
    {"AC", 1, ids::kDataClearFilter, ""},
    {"AD", 1, ids::kDataConsolidate, ""},
    {"AE", 3, "textToColumns", ""},
    {"AF1", 8, "", ""},
    {"AF1C", 1, ids::kInsertPicture, ""},
    {"AF1P", 1, ids::kInsertPicture, ""},
    {"AFA", 5, reserved::kDataFromAccess, ""},
    {"AFC", 1, ids::kDataForecastSheet, ""},
    {"AFE", 5, reserved::kDataAnalyzeData, ""},
    {"AFF", 1, ids::kEditFlashFill, ""},
    {"AFO", 5, reserved::kDataFromOtherSources, ""},
    {"AFT", 5, reserved::kDataFromText, ""},
    {"AFW", 5, reserved::kDataFromWeb, ""},
    {"AG", 8, "", ""},
    {"AGA", 5, reserved::kDataAutoOutline, ""},
    {"AGG", 1, ids::kDataGroup, ""},
    {"AH", 1, ids::kDataHideDetail, ""},
    {"AJ", 1, ids::kDataShowDetail, ""},
    {"AK", 1, ids::kDataQueriesConnections, ""},
    {"AM", 3, "removeDuplicates", ""},
    {"AO", 1, ids::kDataQueriesConnections, ""},
    {"AP1", 1, ids::kFileProperties, ""},
    {"APN", 8, "", ""},
    {"APND", 5, reserved::kDataFromDatabase, ""},
    {"APNE", 5, reserved::kDataPowerQueryEditor, ""},
    {"APNG", 1, ids::kDataGetData, ""},
    {"APNH", 5, reserved::kDataFromHtml, ""},
    {"APNL", 5, reserved::kDataFromSqlServer, ""},
    {"APNS", 5, reserved::kDataDataSourceSettings, ""},
    {"APNT", 5, reserved::kDataFromTextLegacy, ""},
    {"APR", 5, reserved::kDataRecentSources, ""},
    {"APS", 1, ids::kDataQueriesConnections, ""},
    {"APT", 5, reserved::kDataFromTable, ""},
    {"AQ", 3, "advancedFilter", ""},
    {"AR", 8, "", ""},
    {"ARA", 1, ids::kDataRefreshAll, ""},
    {"ARC", 5, reserved::kDataCancelRefresh, ""},
    {"ARO", 5, reserved::kDataConnectionProperties, ""},
    {"ARR", 1, ids::kPivotRefresh, ""},
    {"ARS", 5, reserved::kDataRefreshStatus, ""},
    {"ASA", 1, ids::kDataSortAscending, ""},
    {"ASD", 1, ids::kDataSortDescending, ""},
    {"ASS", 3, "sort", ""},
    {"AT", 1, ids::kDataFilter, ""},
    {"AU", 8, "", ""},
    {"AUC", 5, reserved::kDataClearOutline, ""},
    {"AUU", 1, ids::kDataUngroup, ""},
    {"AV", 8, "", ""},
    {"AVI", 1, ids::kDataCircleInvalid, ""},
    {"AVR", 5, reserved::kDataClearValidationCircles, ""},
    {"AVV", 1, ids::kDataValidation, ""},
    {"AW", 8, "", ""},
    {"AWG", 3, "goalSeek", ""},
    {"AWS", 3, "scenarioManager", ""},
    {"AWT", 3, "dataTable", ""},
    {"AX", 5, reserved::kDataExistingConnections, ""},
    {"AY", 1, ids::kDataReapply, ""},
    {"RA1", 3, "accessibility", ""},
    {"RA2", 1, ids::kReviewShowComments, ""},
    {"RC", 3, "comment", ""},
    {"RD", 1, ids::kReviewDeleteComment, ""},
    {"RG", 5, reserved::kReviewShowChanges, ""},
    {"RL", 5, reserved::kReviewTranslate, ""},
    {"RN", 1, ids::kReviewNextComment, ""},
    {"RO", 1, ids::kReviewProtectWorkbook, ""},
    {"RPS", 3, "protectSheet", ""},
    {"RPW", 1, ids::kReviewProtectWorkbook, ""},
    {"RRS", 5, reserved::kReviewSmartLookup, ""},
    {"RS", 3, "spelling", ""},
    {"RTN", 1, ids::kReviewNewNote, ""},
    {"RV", 1, ids::kReviewPreviousComment, ""},
    {"WA", 1, ids::kViewArrangeAll, ""},
    {"WC", 1, ids::kViewCustomViews, ""},
    {"WF", 8, "", ""},
    {"WFC", 1, ids::kViewFreezeFirstColumn, ""},
    {"WFF", 1, ids::kViewFreezePanes, ""},
    {"WFR", 1, ids::kViewFreezeTopRow, ""},
    {"WG", 1, ids::kViewZoomToSelection, ""},
    {"WH", 1, ids::kViewHideWindow, ""},
    {"WI", 1, ids::kViewPageBreakPreview, ""},
    {"WJ", 6, ids::kViewZoom, ""},
    {"WL", 1, ids::kViewNormal, ""},
    {"WM", 8, "", ""},
    {"WMR", 3, "recordMacro", ""},
    {"WMV", 3, "macros", ""},
    {"WN", 1, ids::kViewNewWindow, ""},
    {"WP", 1, ids::kViewPageLayout, ""},
    {"WQ", 3, "zoom", ""},
    {"WR", 1, ids::kViewRuler, ""},
    {"WS", 1, ids::kViewSplit, ""},
    {"WT", 5, reserved::kViewResetWindowPosition, ""},
    {"WU", 1, ids::kViewUnhideWindow, ""},
    {"WVC", 5, reserved::kViewFocusCell, ""},
    {"WVF", 6, ids::kViewFormulaBar, ""},
    {"WVH", 1, ids::kViewHeadings, ""},
    {"WVN", 5, reserved::kViewNavigation, ""},
    {"WVR", 1, ids::kViewRuler, ""},
    {"WW", 6, ids::kViewSwitchWindows, ""},
    {"JAM", 1, ids::kChartFormatSelection, ""},
    {"JCA", 1, ids::kChartAddElement, ""},
    {"JCC", 1, ids::kChartChangeType, ""},
    {"JTS", 1, ids::kTableStyle, ""},
    {"JTV", 1, ids::kTableSummarizePivot, ""},
    {"FA", 1, ids::kFileSaveAs, ""},
    {"FC", 1, ids::kFileClose, ""},
    {"FEA", 1, ids::kFileExportPdf, ""},
    {"FEC", 1, ids::kFileSaveAs, ""},
    {"FI", 1, ids::kFileProperties, ""},
    {"FN", 1, ids::kFileNew, ""},
    {"FO", 1, ids::kFileOpen, ""},
    {"FP", 1, ids::kFilePrint, ""},
    {"Q", 5, reserved::kUiSearch, ""},
};

constinit const std::span<const keytips::KeytipEntry> keytips::KEYTIP_TABLE = kKeytipTableRows;

}  // namespace calvix::ui

namespace calvix::ui::keytips {

bool KeytipEntry::matches_command(std::string_view command) const noexcept {
    switch (static_cast<KeytipAction>(kind)) {
        case KeytipAction::Command:
        case KeytipAction::CommandWithArguments:
        case KeytipAction::CommandIfPresent:
        case KeytipAction::OpenControl:
            return target == command;
        case KeytipAction::Dialog:
        case KeytipAction::DialogWithArguments:
            return command.starts_with("dialog:") && command.substr(7) == target;
        default:
            return false;
    }
}

namespace {

struct Index {
    std::unordered_map<std::string_view, const KeytipEntry*> by_keys;
    // Every proper prefix of every sequence.
    std::unordered_set<std::string_view> prefixes;
    // The sequences keytip_is_group answers true for, in one set: the badge
    // walks ask this for every candidate head.
    std::unordered_set<std::string_view> groups;
    std::unordered_map<std::string_view, std::vector<std::string_view>> by_command;
    // The "dialog:" ids the map's keys point into.
    std::list<std::string> dialog_ids;

    Index() {
        for (const KeytipEntry& e : KEYTIP_TABLE) {
            by_keys.emplace(e.keys, &e);
            for (std::size_t n = 0; n < e.keys.size(); ++n) prefixes.insert(e.keys.substr(0, n));
            switch (static_cast<KeytipAction>(e.kind)) {
                case KeytipAction::RibbonTab:
                case KeytipAction::Group:
                    break;
                case KeytipAction::Dialog:
                case KeytipAction::DialogWithArguments:
                    by_command[dialog_id(e.target)].push_back(e.keys);
                    break;
                default:
                    by_command[e.target].push_back(e.keys);
            }
        }
        // A sequence with a row of its own is a group when the row says so;
        // one without is a group when longer sequences begin with it.
        for (const auto& [keys, e] : by_keys)
            if (e->kind == static_cast<std::uint64_t>(KeytipAction::Group)) groups.insert(keys);
        for (const std::string_view p : prefixes)
            if (!by_keys.contains(p)) groups.insert(p);
    }
    std::string_view dialog_id(std::string_view name) {
        const std::string id = "dialog:" + std::string(name);
        for (const std::string& known : dialog_ids)
            if (known == id) return known;
        return dialog_ids.emplace_back(id);
    }
};

const Index& keytip_index() {
    static const Index built;
    return built;
}

bool longer_and_begins(std::string_view keys, std::string_view prefix) {
    return keys.size() > prefix.size() && keys.starts_with(prefix);
}

}  // namespace

const KeytipEntry* keytip_entry(std::string_view keys) {
    const auto& by_keys = keytip_index().by_keys;
    const auto it = by_keys.find(keys);
    return it == by_keys.end() ? nullptr : it->second;
}

bool keytip_has_longer(std::string_view keys) {
    return keytip_index().prefixes.contains(keys);
}

bool keytip_is_group(std::string_view keys) {
    return keytip_index().groups.contains(keys);
}

std::span<const std::string_view> keytips_for_command(std::string_view command) {
    // The ribbon asks for the same ids, from the same static lists, every
    // frame and many times in one: a small cache keyed by where the id's
    // text lies skips the hashing. A hit is checked against the index's own
    // copy of the id, so a reused address with another text is a miss.
    struct Cached {
        const char* at = nullptr;
        std::string_view id;
        std::span<const std::string_view> keys;
    };
    thread_local std::array<Cached, 64> cache{};
    Cached& slot = cache[(reinterpret_cast<std::uintptr_t>(command.data()) >> 3) % cache.size()];
    if (slot.at == command.data() && slot.id == command) return slot.keys;
    const auto& by_command = keytip_index().by_command;
    const auto it = by_command.find(command);
    if (it == by_command.end()) return {};
    slot = Cached{command.data(), it->first, it->second};
    return it->second;
}

std::optional<std::string_view> keytip_for_tab(std::string_view tab) {
    // Eleven tab rows among the first; the walk stops at the first match.
    for (const KeytipEntry& e : KEYTIP_TABLE)
        if (e.kind == static_cast<std::uint64_t>(KeytipAction::RibbonTab) && e.target == tab)
            return e.keys;
    return std::nullopt;
}

std::optional<std::string_view> keytip_for_command(std::string_view prefix,
                                                   std::string_view command) {
    std::optional<std::string_view> common;
    for (const std::string_view keys : keytips_for_command(command)) {
        if (!longer_and_begins(keys, prefix)) continue;
        if (!common) {
            common = keys;
            continue;
        }
        std::size_t n = 0;
        while (n < common->size() && n < keys.size() && (*common)[n] == keys[n]) ++n;
        common = common->substr(0, n);
    }
    if (!common || common->size() <= prefix.size()) return std::nullopt;
    return common;
}

std::optional<std::string_view> keytip_for_group(std::string_view prefix,
                                                 std::span<const std::string_view> commands) {
    // 1. The sequences that go on from the prefix (the counting below walks
    // the commands again instead of keeping them). Each command's sequences
    // are looked up once: the walks run up to three times and more.
    constexpr std::size_t kKept = 16;
    std::array<std::span<const std::string_view>, kKept> looked_up;
    const std::size_t kept = std::min(commands.size(), kKept);
    for (std::size_t i = 0; i < kept; ++i) looked_up[i] = keytips_for_command(commands[i]);
    const auto each = [&](auto&& f) {
        for (std::size_t i = 0; i < commands.size(); ++i)
            for (const std::string_view keys :
                 i < kept ? looked_up[i] : keytips_for_command(commands[i]))
                if (longer_and_begins(keys, prefix)) f(keys);
    };
    // 2. The candidates: one key more, else the group heads one key on.
    KeytipList candidates;
    bool any = false;
    each([&](std::string_view keys) {
        any = true;
        if (keys.size() == prefix.size() + 1) candidates.push_unique(keys);
    });
    if (!any) return std::nullopt;
    if (candidates.size == 0)
        each([&](std::string_view keys) {
            const std::string_view head = keys.substr(0, prefix.size() + 1);
            if (!candidates.contains(head) && keytip_is_group(head)) candidates.push_unique(head);
        });
    // 3. The candidate that begins the most sequences; the earlier on a tie.
    std::optional<std::string_view> best;
    std::size_t best_count = 0;
    for (const std::string_view candidate : candidates) {
        std::size_t count = 0;
        each([&](std::string_view keys) { count += keys.starts_with(candidate); });
        if (!best || count > best_count) {
            best = candidate;
            best_count = count;
        }
    }
    return best;
}

KeytipList keytip_group_prefixes(std::string_view prefix,
                                 std::span<const std::string_view> commands) {
    KeytipList kept;
    for (const std::string_view command : commands)
        for (const std::string_view keys : keytips_for_command(command)) {
            if (keys.size() < prefix.size() + 2 || !keys.starts_with(prefix)) continue;
            const std::string_view head = keys.substr(0, prefix.size() + 1);
            if (!kept.contains(head) && keytip_is_group(head)) kept.push_unique(head);
        }
    return kept;
}

}  // namespace calvix::ui::keytips
