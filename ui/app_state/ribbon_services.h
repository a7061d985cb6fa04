// ui/app_state/ribbon_services.h — RibbonServices: the few operations the ribbon
// asks of the program beyond running commands.
//
// The ribbon runs commands through its CommandEntry and reads the engine
// and the interface state through its RibbonContext. A handful of its
// buttons do more than that: Cut, Copy and Paste go through the system
// clipboard, Run Macro and Stop Recording go through the macro paths, the
// Header & Footer tab drives the paper view's editor, Print sends a job to
// the printer chosen last, some buttons show or hide the task pane, and the
// tab row and tab bodies are the App's own. This interface names exactly
// those, so that the ribbon reaches nothing else of the App. The program's
// implementation over the App lives in the ribbon's installer layer
// (ui/ribbon/app_ribbon_services.cpp), which no header names; each call
// acts at once, as the App's own function of the same name does.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/app_state/app_fwd.h"

namespace calvix::model {
struct Table;
}  // namespace calvix::model

namespace calvix::ui {

struct Response;
struct RibbonTabColours;
namespace toolkit {
class Context;
struct Rect;
}  // namespace toolkit

class RibbonServices {
  public:
    virtual ~RibbonServices() = default;

    // -- The clipboard and the format painter ---------------------------------
    // Cut or Copy (`id` is the command) with the selection on the system
    // clipboard as well.
    virtual void copy_to_clipboard(toolkit::Context& context, const std::string& id) const = 0;
    // Paste from the system clipboard, or the copied range.
    virtual void paste() const = 0;
    // Empties the format painter's slot: the one change the ribbon makes to
    // the engine itself.
    virtual void clear_format_painter() const = 0;

    // -- Macros ---------------------------------------------------------------
    virtual void run_macro(std::string_view name) const = 0;
    virtual void stop_macro_recording() const = 0;
    // The recorder's "Use Relative References" option.
    virtual bool record_relative() const = 0;
    virtual void set_record_relative(bool relative) const = 0;
    // The macros run or recorded lately, the latest first.
    virtual std::span<const std::string> recent_macros() const = 0;

    // -- Print, the header and footer editor ----------------------------------
    // A print job to the printer chosen last, without the print page.
    virtual CommandOutcome print() const = 0;
    // The paper view's editor in `context`: closes it dropping the typed
    // text; moves it to the other band of the same page; commits, sends one
    // option and reopens it on the same place.
    virtual void cancel_header_footer_editor(toolkit::Context& context) const = 0;
    virtual void switch_header_footer(toolkit::Context& context, bool footer) const = 0;
    virtual void set_header_footer_option(toolkit::Context& context, std::string_view key,
                                          bool value) const = 0;

    // -- The task pane, the objects, the grid ---------------------------------
    // Shows the task pane `name` beside the grid, or none.
    virtual void show_task_pane(std::optional<std::string> name) const = 0;
    virtual void clear_object_selection() const = 0;
    // The grid area the grid view drew in the last frame, if it drew.
    virtual const std::optional<toolkit::Rect>& grid_rect() const = 0;
    // The table holding the active cell, if any.
    virtual const model::Table* table_at_active_cell() const = 0;
    // Opens one of the maker's web pages in the desktop's browser.
    virtual void open_maker_link(std::string_view address) const = 0;

    // -- The tab row and the tab bodies ---------------------------------------
    // The contextual tabs that apply now, in their order.
    virtual std::vector<std::string> contextual_tabs() const = 0;
    // The tab row (File and the tabs); `drawn`, when given, receives each
    // tab's name and rectangle.
    virtual void tab_row(toolkit::Context& context, const RibbonTabColours& colours,
                         bool collapsed_at_start,
                         std::vector<std::pair<std::string, Response>>* drawn) const = 0;
    // The installed body of the selected tab.
    virtual void tab_body(toolkit::Context& context) const = 0;
};

}  // namespace calvix::ui
