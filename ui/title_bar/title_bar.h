// ui/title_bar/title_bar.h — the main window's title bar: the quick-access row
// (AutoSave, Home, Save, Undo with its list, Redo, More commands) at its
// left, the document title with its unsaved mark in the middle and, at its
// right end, the Search commands, Share, Comments and Dark Mode buttons with
// their menus.
#pragma once

#include <string>
#include <string_view>

#include "ui/theme/accessibility.h"
#include "ui/theme/palette.h"
#include "ui/widgets/widget_response.h"

struct ImDrawList;

namespace calvix::ui {

class AppAccess;
class RightToLeft;
namespace toolkit {
class Context;
}

// Draws the four buttons from the layout's right edge leftwards, each
// centred on the row; gives the left edge of the space they took.
float title_bar_buttons(toolkit::Context& context, RightToLeft& layout, theme::Color icon_color,
                        float button_height, AppAccess& app);

// The controls of the quick-access row as drawn in this frame.
struct QuickAccessRow {
    Response autosave, home, save, undo, undo_list, redo, more;
    float right = 0;  // the right end of the space the row took
};

// What the Undo and Redo buttons tell a screen reader: a button "Undo"
// ("Redo"), the label untranslated, enabled exactly when the engine can
// undo (redo); the buttons are drawn either way.
theme::AccessDescription undo_access_info(const AppAccess& app);
theme::AccessDescription redo_access_info(const AppAccess& app);

// The quick-access row, left to right from the layout's cursor.
QuickAccessRow quick_access_toolbar(toolkit::Context& context, AppAccess& app,
                                    const theme::Palette& palette);

// The mark that follows the title of a document with unsaved changes.
inline constexpr std::string_view kUnsavedMark = " \u2022";

// `title` cut to `width` points in `measure`'s font, ending in "…" when it
// does not fit (empty when not even "…" fits).
std::string fit_title(std::string_view title, float width, float (*measure)(std::string_view));

// The title (13-point bold) and, when unsaved, the mark after it, centred
// together on `centre` and no wider than `max_width`.
void draw_document_title(ImDrawList& painter, ImVec2 centre, std::string_view title, bool unsaved,
                         float max_width, theme::Color color);

// The title bar panel ("title_bar", 38 px): the quick-access row at the
// left, the buttons at the right and the document title centred on the bar,
// kept clear of both.
void title_bar(AppAccess& app, toolkit::Context& context, const theme::Palette& palette);

// Installs the title bar as the main window's first panel.
void install_title_bar(AppAccess& app);

}  // namespace calvix::ui
