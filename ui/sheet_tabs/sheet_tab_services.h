// ui/sheet_tabs/sheet_tab_services.h — what the sheet tabs ask of the grid view:
// activating a sheet around an open cell edit, the parameters of a tab
// drop, the handle between the tabs and the scrollbar, the grid's
// horizontal scrollbar and a tab's context menu.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "ui/theme/palette.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

class AppAccess;
struct SheetTab;
namespace toolkit {
class Context;
}

// Activates sheet `index`: without an edit through "sheet.activate"; while
// the edit accepts a reference it runs the command directly and keeps the
// edit open (a reference to the other sheet may be picked); otherwise it
// finishes the edit first and activates only when that succeeded.
void select_sheet(AppAccess& app, std::uint64_t index);

// The parameters of "sheet.move" for a tab dropped `offset` tab widths away:
// none for 0; "to" is index + offset (at least 0), one more when copying to
// the right; "copy": true only when copying.
std::optional<nlohmann::json> sheet_move_params(std::uint64_t index, std::int64_t offset,
                                                bool copy);

// The 8-px handle between the tab strip and the scrollbar ("tab_split",
// tooltip "Split tabs"); dragging it stores the document's split ratio
// (`tab_split_fraction` of the pointer) and asks for a new frame.
void tab_split_handle(AppAccess& app, toolkit::Context& context, ImVec2 min, ImVec2 max,
                      float row_left, float row_width, float right_limit, std::uint64_t document,
                      const theme::Palette& palette);

// The share of the row the tabs take when the handle's middle is at
// `pointer_x`: (pointer_x - 4 - left) / span, kept between 32 points and 108
// points short of `right` (32 points when the row is narrower); 0.6 for a
// span that is not a positive normal number or an unknown pointer.
float tab_split_fraction(float pointer_x, float left, float span, float right) noexcept;

// The protection item's English label: "Unprotect Sheet…" while the active
// sheet is protected, else "Protect Sheet…".
std::string_view protect_sheet_label(const AppAccess& app);

// The tab menu is at least this wide.
inline constexpr float kTabMenuWidth = 180.0f;

// The content of a tab's context menu, drawn inside an open popup (the
// opener makes the popup at least `kTabMenuWidth` wide).
void sheet_tab_context_menu(AppAccess& app, toolkit::Context& context, std::uint64_t index,
                            const SheetTab& tab);

}  // namespace calvix::ui
