// ui/status_bar/status_bar_rows.h — the rows of the status bar: on the left the mode
// of cell entry and the notes about the workbook, on the right the
// statistics, the view buttons, the zoom slider with its buttons and the
// zoom percentage; and the page navigation under the print preview.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/theme/palette.h"

namespace calvix::engine {
enum class InputMode : std::uint8_t;
}

namespace calvix::ui {

class AppAccess;
class RightToLeft;
namespace toolkit {
class Context;
}

struct StatusRightColours {
    theme::Color text_secondary, hover, pressed;
};

// The zoom the buttons step to: to the next multiple of 10 up (at most 400)
// or down (at least 10).
double zoom_in_step(std::uint16_t zoom) noexcept;
double zoom_out_step(std::uint16_t zoom) noexcept;

// The word for the mode of cell entry: "Ready", "Enter", "Edit", "Point".
std::string_view status_mode_text(engine::InputMode mode) noexcept;

// The statistics of the active selection the status bar is set to show,
// from the installed panel (none while none is installed).
std::vector<std::string> status_statistics(toolkit::Context& context, const AppAccess& app);

// A note of the status bar's left part and whether it takes the second
// (alert) colour.
struct StatusNote {
    std::string text;
    bool alert = false;
    friend bool operator==(const StatusNote&, const StatusNote&) = default;
};

// The notes after the mode word: the preserved macros, manual calculation
// and the paste hint while a copy is held and no cell is edited; none
// without an active window.
std::vector<StatusNote> status_notes(const AppAccess& app);

// The right part, laid out from the layout's right edge leftwards.
void status_bar_right(toolkit::Context& context, AppAccess& app, const StatusRightColours& colours,
                      RightToLeft& layout);

// The left part (mode word and notes), then the right part over the rest of
// the current area. `a` is the colour of the mode, "Calculate" and the
// paste hint, `b` that of the macro note.
void status_messages(toolkit::Context& context, AppAccess& app, theme::Color a, theme::Color b,
                     const StatusRightColours& right);

// "Page {page} of {pages}" between a previous-page and a next-page arrow;
// the arrows keep `page` within 0 .. last_page.
void preview_page_nav(toolkit::Context& context, std::size_t& page, std::uint8_t language,
                      std::size_t page_count, std::size_t last_page);

// The page label with its numbers put in (after translation).
std::string page_of_pages(std::string_view template_text, std::size_t page, std::size_t pages);

}  // namespace calvix::ui
