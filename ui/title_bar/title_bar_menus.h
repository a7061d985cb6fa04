// ui/title_bar/title_bar_menus.h — the contents of the title bar's menus: the
// Share menu (export or save a copy) and the Dark Mode button's theme menu.
#pragma once

namespace calvix::ui {

class AppAccess;
namespace toolkit {
class Context;
}

// "Export as PDF…", "Save a Copy as Workbook (.xlsx)…", "Export as
// CSV…" and "Export as Web Page (.html)…", drawn inside an open popup.
void share_menu(AppAccess& app, toolkit::Context& context);
// "System", "Light" and "Dark", the current preference marked; a choice runs
// "view.theme" with its mode and closes the popup.
void theme_menu(AppAccess& app, toolkit::Context& context);

}  // namespace calvix::ui
