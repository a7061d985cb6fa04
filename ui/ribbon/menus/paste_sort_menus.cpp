// ui/ribbon/menus/paste_sort_menus.cpp — the Home tab's Paste and Sort &
// Filter drop-downs. No entry sends clipboard content or a range: the
// commands take the clipboard, the selection or the sheet's filter.
#include <array>

#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

void paste_menu(App& app, toolkit::Context& context) {
    const std::array<MenuItem, 8> items = {{
        {"Paste", "edit.paste"},
        {"Paste Values", "edit.pasteSpecial", Json{{"what", "values"}}},
        {"Paste Formulas", "edit.pasteSpecial", Json{{"what", "formulas"}}},
        {"Paste Formatting", "edit.pasteSpecial", Json{{"what", "formats"}}},
        {"Transpose", "edit.pasteSpecial", Json{{"what", "all"}, {"transpose", true}}},
        {"Paste Link", "edit.pasteSpecial", Json{{"what", "all"}, {"link", true}}},
        {"-", ""},
        {"Paste Special…", "dialog:pasteSpecial"},
    }};
    menu_command_item(app, context, items);
}

void sort_filter_menu(App& app, toolkit::Context& context) {
    const std::array<MenuItem, 7> items = {{
        {"Sort A to Z", "data.sortAscending"},
        {"Sort Z to A", "data.sortDescending"},
        {"Custom Sort…", "dialog:sort"},
        {"-", ""},
        {"Filter", "data.filter"},
        {"Clear", "data.clearFilter"},
        {"Reapply", "data.reapply"},
    }};
    menu_command_item(app, context, items);
}

}  // namespace calvix::ui
