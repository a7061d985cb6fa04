// ui/ui_command_ids.h — the ids of the commands the interface handles itself
// (the rows of ui/app_state/ui_command_rows.cpp), one constant each, so code that
// runs or names one of them never types the id again. Light: no includes.
//
// Each is a character array, like engine/command_families/command_ids.h: it becomes a
// std::string, a std::string_view or JSON wherever a literal would.
#pragma once

namespace calvix::ui::ui_command_ids {

inline constexpr char kAppCheckForUpdates[] = "app.checkForUpdates";
inline constexpr char kAppLanguageEnglish[] = "app.language.english";
inline constexpr char kAppLanguageJapanese[] = "app.language.japanese";
inline constexpr char kAppLanguageSet[] = "app.language.set";
inline constexpr char kHelpCheckForUpdates[] = "help.checkForUpdates";
inline constexpr char kOptionsAutoComplete[] = "options.autoComplete";
inline constexpr char kUiBackstage[] = "ui.backstage";
inline constexpr char kUiDialog[] = "ui.dialog";
inline constexpr char kUiMessageDismiss[] = "ui.message.dismiss";
inline constexpr char kUiNotice[] = "ui.notice";
inline constexpr char kUiNoticeDismiss[] = "ui.notice.dismiss";
inline constexpr char kUiPrintSettings[] = "ui.printSettings";
inline constexpr char kUiPrintSubmit[] = "ui.printSubmit";
inline constexpr char kUiRibbonTab[] = "ui.ribbonTab";
inline constexpr char kViewAnimations[] = "view.animations";
inline constexpr char kViewCollapseRibbon[] = "view.collapseRibbon";
inline constexpr char kViewDarkMode[] = "view.darkMode";
inline constexpr char kViewExpandFormulaBar[] = "view.expandFormulaBar";
inline constexpr char kViewInterfaceScale[] = "view.interfaceScale";
inline constexpr char kViewTheme[] = "view.theme";

}  // namespace calvix::ui::ui_command_ids

// The ids the keytip table names that no command holds: the keytips of
// commands a later version brings (they run only once the registry holds
// the id, so today they do nothing) and the ribbon controls a keytip opens
// (their drop-downs, not commands). Each has its row all the same, so a
// keytip naming an id that no row knows is a fault the row check finds.
namespace calvix::ui::reserved_ids {

inline constexpr char kDataAnalyzeData[] = "data.analyzeData";
inline constexpr char kDataAutoOutline[] = "data.autoOutline";
inline constexpr char kDataCancelRefresh[] = "data.cancelRefresh";
inline constexpr char kDataClearOutline[] = "data.clearOutline";
inline constexpr char kDataClearValidationCircles[] = "data.clearValidationCircles";
inline constexpr char kDataConnectionProperties[] = "data.connectionProperties";
inline constexpr char kDataDataSourceSettings[] = "data.dataSourceSettings";
inline constexpr char kDataExistingConnections[] = "data.existingConnections";
inline constexpr char kDataFromAccess[] = "data.fromAccess";
inline constexpr char kDataFromDatabase[] = "data.fromDatabase";
inline constexpr char kDataFromHtml[] = "data.fromHtml";
inline constexpr char kDataFromOtherSources[] = "data.fromOtherSources";
inline constexpr char kDataFromSqlServer[] = "data.fromSqlServer";
inline constexpr char kDataFromTable[] = "data.fromTable";
inline constexpr char kDataFromText[] = "data.fromText";
inline constexpr char kDataFromTextLegacy[] = "data.fromTextLegacy";
inline constexpr char kDataFromWeb[] = "data.fromWeb";
inline constexpr char kDataPowerQueryEditor[] = "data.powerQueryEditor";
inline constexpr char kDataRecentSources[] = "data.recentSources";
inline constexpr char kDataRefreshStatus[] = "data.refreshStatus";
inline constexpr char kFormulasRemovePrecedentArrows[] = "formulas.removePrecedentArrows";
inline constexpr char kHomeBorderLineColor[] = "home.borderLineColor";
inline constexpr char kHomeBorderLineStyle[] = "home.borderLineStyle";
inline constexpr char kHomeEraseBorder[] = "home.eraseBorder";
inline constexpr char kHomeFillAcrossWorksheets[] = "home.fillAcrossWorksheets";
inline constexpr char kHomeSelectObjects[] = "home.selectObjects";
inline constexpr char kInsertEquation[] = "insert.equation";
inline constexpr char kInsertObject[] = "insert.object";
inline constexpr char kInsertScreenshot[] = "insert.screenshot";
inline constexpr char kInsertTimeline[] = "insert.timeline";
inline constexpr char kInsertWordArt[] = "insert.wordArt";
inline constexpr char kReviewShowChanges[] = "review.showChanges";
inline constexpr char kReviewSmartLookup[] = "review.smartLookup";
inline constexpr char kReviewTranslate[] = "review.translate";
inline constexpr char kUiSearch[] = "ui.search";
inline constexpr char kViewFocusCell[] = "view.focusCell";
inline constexpr char kViewNavigation[] = "view.navigation";
inline constexpr char kViewResetWindowPosition[] = "view.resetWindowPosition";

inline constexpr char kFormulasLookup[] = "formulas.lookup";
inline constexpr char kInsertChartColumn[] = "insert.chart.column";
inline constexpr char kInsertChartHierarchy[] = "insert.chart.hierarchy";
inline constexpr char kInsertChartLine[] = "insert.chart.line";
inline constexpr char kInsertChartPie[] = "insert.chart.pie";
inline constexpr char kInsertChartScatter[] = "insert.chart.scatter";
inline constexpr char kInsertChartStatistic[] = "insert.chart.statistic";

}  // namespace calvix::ui::reserved_ids
