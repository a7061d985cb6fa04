// ui/ui_command_ids.h — the ids of the commands the interface handles itself
// (the rows of ui/app/ui_command_rows.cpp), one constant each, so code that
// runs or names one of them never types the id again. Light: no includes.
//
// Each is a character array, like engine/cmd/command_ids.h: it becomes a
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
