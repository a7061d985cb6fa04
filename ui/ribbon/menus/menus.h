// ui/ribbon/menus/menus.h — the bodies of the ribbon's drop-downs. Each is
// drawn every frame while its popup is open, with the ribbon's context
// (ui/app_state/ribbon_context.h) and the toolkit context of the popup; it draws
// the entries and acts on a click through the command entry. None keeps state
// of its own beyond what the toolkit's memory holds for a frame's reuse.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/macros/macro.h"
#include "ui/ribbon/controls/ribbon_controls.h"

namespace calvix::engine {
class Engine;
}

namespace calvix::ui {

struct RibbonContext;
struct WorkbookMacroEntry;
namespace toolkit {
class Context;
}

// -- Font group --------------------------------------------------------------

void underline_menu(const RibbonContext& ribbon, toolkit::Context& context);
void borders_menu(const RibbonContext& ribbon, toolkit::Context& context);
// The two palettes close their drop-down themselves after a choice.
void fill_color_menu(const RibbonContext& ribbon, toolkit::Context& context);
void font_color_menu(const RibbonContext& ribbon, toolkit::Context& context);

// The fourteen border presets: (English label, preset name).
struct BorderPreset {
    std::string_view label;
    std::string_view preset;
};
std::span<const BorderPreset> border_presets() noexcept;
// One entry of the Borders menu: 254 × 26 points, a preview of the preset's
// lines and the English label.
Response border_preset_item(toolkit::Context& context, std::string_view label,
                            std::string_view preset);

// -- Alignment and Number groups ---------------------------------------------

void text_orientation_menu(const RibbonContext& ribbon, toolkit::Context& context);
void merge_menu(const RibbonContext& ribbon, toolkit::Context& context);
void accounting_format_menu(const RibbonContext& ribbon, toolkit::Context& context);

struct AccountingFormat {
    std::string_view label;
    std::string_view code;
};
std::span<const AccountingFormat> accounting_formats() noexcept;

// -- Cells group ---------------------------------------------------------------

void insert_cells_menu(const RibbonContext& ribbon, toolkit::Context& context);
void delete_cells_menu(const RibbonContext& ribbon, toolkit::Context& context);
// `protection_label` is "Unprotect Sheet…" on a protected sheet, else
// "Protect Sheet…" (`protection_menu_label`).
void cells_format_menu(const RibbonContext& ribbon, toolkit::Context& context,
                       std::string_view protection_label);
std::string_view protection_menu_label(const RibbonContext& ribbon);

// -- Editing group and symbols -------------------------------------------------

void clear_menu(const RibbonContext& ribbon, toolkit::Context& context);
void fill_commands_menu(const RibbonContext& ribbon, toolkit::Context& context);
// The thirty symbol buttons; `symbols_menu` lays them out.
void symbol_palette(const RibbonContext& ribbon, toolkit::Context& context);
std::span<const std::string_view> palette_symbols() noexcept;

// -- Formulas tab --------------------------------------------------------------

// Shared with the Home tab's Editing group: SUM, AVERAGE, COUNT, MAX and
// MIN dispatch "formulas.autoSum" with that function; "More Functions…"
// opens Insert Function.
void autosum_menu(const RibbonContext& ribbon, toolkit::Context& context);

void use_in_formula_menu(const RibbonContext& ribbon, toolkit::Context& context);
void error_checking_menu(const RibbonContext& ribbon, toolkit::Context& context);

// The Header & Footer tab's presets for the band being edited: `kind` 0
// default, 1 even pages, 2 first page; `footer` for the Footer button.
void header_footer_presets_menu(const RibbonContext& ribbon, toolkit::Context& context,
                                std::string_view sheet_name, std::string_view book_name,
                                std::uint8_t kind, bool footer);
// The same for the open header and footer editor (nothing without one).
void header_footer_presets_for_editor(const RibbonContext& ribbon, toolkit::Context& context,
                                      bool footer);

// -- Charts and the quick-access toolbar ---------------------------------------

struct ChartMenuEntry {
    std::string_view label;
    std::string_view type;
    std::string_view subtype;
};
// The kinds each chart button of the Insert tab lists, by the button's
// command id ("insert.chart.column" …); empty for another id.
std::span<const ChartMenuEntry> chart_button_entries(std::string_view button_command) noexcept;
void insert_chart_menu(std::span<const ChartMenuEntry> entries, const RibbonContext& ribbon,
                       toolkit::Context& context);
void quick_access_more_menu(const RibbonContext& ribbon, toolkit::Context& context);
// `can_undo`: the enabled check of "edit.undo" passes now.
void undo_list_menu(bool can_undo, const RibbonContext& ribbon, toolkit::Context& context);

// -- Table Design tab ----------------------------------------------------------

struct QuickGalleryInputs {
    const RibbonContext& ribbon;
    std::string_view current_style;
    std::uint32_t icon_colour = 0;
    std::uint32_t outline_colour = 0;
    std::string_view table_name;
};
void table_style_quick_gallery(const QuickGalleryInputs& inputs, toolkit::Context& context);

// -- Chart Design tab ----------------------------------------------------------

void chart_elements_menu(const RibbonContext& ribbon, std::uint32_t chart,
                         toolkit::Context& context);
void chart_type_menu(const RibbonContext& ribbon, std::uint32_t chart, toolkit::Context& context);

// -- Page Layout tab -----------------------------------------------------------

void themes_menu(const RibbonContext& ribbon, toolkit::Context& context);
void margins_menu(const RibbonContext& ribbon, toolkit::Context& context);
void orientation_menu(const RibbonContext& ribbon, toolkit::Context& context);
void paper_size_menu(const RibbonContext& ribbon, toolkit::Context& context);
void print_area_menu(const RibbonContext& ribbon, toolkit::Context& context);
void breaks_menu(const RibbonContext& ribbon, toolkit::Context& context);
std::span<const std::string_view> paper_size_names() noexcept;

// -- Data tab ------------------------------------------------------------------

void data_validation_menu(const RibbonContext& ribbon, toolkit::Context& context);

// -- Home tab: Clipboard, Styles, Editing ----------------------------------------

void paste_menu(const RibbonContext& ribbon, toolkit::Context& context);
void sort_filter_menu(const RibbonContext& ribbon, toolkit::Context& context);
void find_select_menu(const RibbonContext& ribbon, toolkit::Context& context);
void conditional_formatting_menu(const RibbonContext& ribbon, toolkit::Context& context);

// -- View tab ------------------------------------------------------------------

void freeze_panes_menu(const RibbonContext& ribbon, toolkit::Context& context);

struct WindowMenuEntry {
    std::string title;
    std::uint64_t window = 0;
    bool dirty = false;
    bool active = false;
};
// One row per window whose document is open and that has a title, in the
// engine's window order.
std::vector<WindowMenuEntry> window_menu_entries(const engine::Engine& engine);
// "✓ " or four blanks, the title, " •" when unsaved.
std::string window_menu_label(const WindowMenuEntry& entry);
void switch_windows_menu(const RibbonContext& ribbon, toolkit::Context& context);

// -- Insert tab ------------------------------------------------------------------

void shapes_menu(const RibbonContext& ribbon, toolkit::Context& context);
void sparklines_menu(const RibbonContext& ribbon, toolkit::Context& context);
void pictures_menu(const RibbonContext& ribbon, toolkit::Context& context);
// Their drop-downs are fixed at 260 points wide (`menu_body_layout`).
void icons_menu(const RibbonContext& ribbon, toolkit::Context& context);
void symbols_menu(const RibbonContext& ribbon, toolkit::Context& context);
// The thirty icons of the library (`named_icons`) in rows of six.
void icon_gallery(const RibbonContext& ribbon, toolkit::Context& context);

// -- Review and Formulas tabs ------------------------------------------------------

void notes_menu(const RibbonContext& ribbon, toolkit::Context& context);
void calculation_options_menu(const RibbonContext& ribbon, toolkit::Context& context);
// -- Automate tab ------------------------------------------------------------------

// The recent macros, the workbook's first 30 and "Macros…".
void run_macro_menu(std::span<const std::string> recent, const RibbonContext& ribbon,
                    std::span<const WorkbookMacroEntry> macros, toolkit::Context& context);

// The scrolling list of one category's functions (at most 420 points high);
// only the rows in view are laid out.
void function_category_menu(std::string_view category, const RibbonContext& ribbon,
                            toolkit::Context& context);

// The body behind a popup id of `ribbon_dropdown`, drawn inside the open
// popup; whether the id names one. `closes` and `width` tell the popup how
// it closes and the width its drawing area is fixed at (0: as wide as its
// content); `max_height` caps the whole popup (0: none).
struct MenuBodyLayout {
    DropdownCloses closes = DropdownCloses::OnAnyClick;
    float width = 0;
    float max_height = 0;
};
std::optional<MenuBodyLayout> menu_body_layout(std::string_view popup);
bool draw_menu_body(const RibbonContext& ribbon, toolkit::Context& context, std::string_view popup);
// The popup ids `draw_menu_body` knows (without an argument), in table order.
std::vector<std::string_view> menu_body_names();

}  // namespace calvix::ui
