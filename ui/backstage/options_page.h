// ui/backstage/options_page.h — the Options page: display theme, interface
// language, formula bar, AutoComplete, automatic saving and, while a
// workbook is open, its calculation mode and iteration limits.
//
// Settings the engine or the shell keeps change by commands; automatic
// saving is the interface's own flag and flips in place. Iteration limits
// are checked here, so a refused text never reaches the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/calc_settings.h"
#include "ui/backstage/backstage_view.h"

namespace calvix::ui::backstage {

void options_page(PageFrame& frame);

// A whole number from 1 to 32767: blanks around it, one leading plus sign,
// then digits only.
std::optional<std::uint32_t> parse_max_iterations(std::string_view text) noexcept;
// A finite number of 0 or more (−0 reads as 0); with `decimal_comma` every
// comma is a decimal point first.
std::optional<double> parse_max_change(std::string_view text, bool decimal_comma);
// The shortest plain decimal text that reads back as `value` (0.001, 5).
std::string max_change_text(double value);

// Puts the translated message in the window's message box titled "Tessary",
// taking this frame's Enter so nothing else acts on the press that
// committed the refused text.
void show_option_error(const BackstageContext& view, toolkit::Context& context,
                       std::string_view message);

// The two iteration rows ("Maximum Iterations:", "Maximum Change:") inside
// the grid "backstage_options_iteration".
void iteration_limit_fields(PageFrame& frame, const model::CalcSettings& settings, bool iterative);

}  // namespace calvix::ui::backstage
