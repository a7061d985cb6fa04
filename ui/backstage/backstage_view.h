// ui/backstage/backstage_view.h — the File view: a coloured navigation
// column and a scrolling page area drawn in place of the ribbon and the
// sheet while the App holds a BackstageState, the frame every page draws
// into, and the small pieces the pages share (headings, secondary labels).
//
// Widgets never change the state directly: they set the frame's request
// (a page to show, or close), which `backstage_view` applies once both
// panels are drawn, so a page and a close asked in one frame close.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/app_state/backstage_state.h"
#include "ui/app_state/window_state.h"
#include "ui/theme/palette.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

class AppAccess;
struct BackstageContext;
namespace toolkit {
class Context;
}

namespace backstage {

// The width of the navigation column and the widest a page's content gets.
inline constexpr float kNavWidth = 196;
inline constexpr float kPageMaxWidth = 760;

// What the widgets of one frame ask for.
struct BackstageRequest {
    bool close = false;
    std::optional<BackstagePage> page;
};

// The colours of the File view in the current theme.
struct BackstageColors {
    theme::Color nav_fill;
    theme::Color nav_text;
    theme::Color item_fill;
    theme::Color page_fill;
    theme::Color text;
    theme::Color text_secondary;
    theme::Color hover;
    theme::Color border;
    theme::Color accent;
};
BackstageColors backstage_colors(const theme::Palette& palette) noexcept;

// Examines a recent workbook's file for the list's worker: its last-write
// time in seconds since 1970 UTC, or none.
using ExamineFile = std::function<std::optional<double>(const std::string& path)>;

// One button of the File view as the accessibility output reports it: its
// label, where it lies, and for navigation rows whether it is selected.
struct AccessEntry {
    std::string label;
    ImVec2 min, max;
    bool selected = false;
};

// Everything a page draws with in one frame.
struct PageFrame {
    const BackstageContext& view;
    toolkit::Context& context;
    BackstageState& state;
    BackstageRequest& request;
    const theme::Palette& palette;
    BackstageColors colors;
    std::uint8_t language = 0;
    const ExamineFile& examine;
    std::vector<AccessEntry> access = {};
};

// Reports a drawn button of the frame.
void announce(PageFrame& frame, std::string_view label, const Response& response,
              bool selected = false);
// Reports the toolkit's last item (a field, box or combo) under `label`.
void announce_last_item(PageFrame& frame, std::string_view label, bool selected = false);
// The buttons of the last File view frame drawn in `context`, in order.
std::vector<AccessEntry> backstage_access_entries(const toolkit::Context& context);

// Draws the File view for one frame when the window holds a BackstageState;
// the recent list's worker examines files with `examine`.
void backstage_view(const BackstageContext& view, toolkit::Context& context,
                    const ExamineFile& examine);
// Installs the File view into the App's panels; without an examiner the
// worker reads the file system.
void install_backstage(AppAccess& app, ExamineFile examine = {});

// A page's title as shown ("Save As" …), untranslated.
std::string_view backstage_page_title(BackstagePage page) noexcept;

// One 196 × 38 row of the navigation column.
Response backstage_nav_item(std::uint8_t icon, std::string_view label, bool selected,
                            theme::Color text, theme::Color item_fill,
                            const theme::Palette& palette);
// The item fill of a hovered row: every channel times 0.55, rounded.
theme::Color hovered_item_fill(theme::Color fill) noexcept;

// A section heading inside a page (translated).
void backstage_heading(const PageFrame& frame, std::string_view text);
// A label in the secondary text colour at 12.5 points (translated).
void ui_text_label(const PageFrame& frame, std::string_view text);
// The same for a text shown as it stands.
void ui_plain_label(const PageFrame& frame, std::string_view text);
// A one-line label in the "ui" family (or "ui-bold") at `size`.
void ui_label(std::string_view family, float size, theme::Color color, std::string_view text);

}  // namespace backstage
}  // namespace calvix::ui
