// ui/status_bar/status_statistics.h — the selection statistics of the status bar:
// the texts it shows for the active selection, each value formatted like
// the active cell, and the copy of those texts kept between frames.
//
// Counting a selection walks the stored cells it covers, which for whole
// columns of a big sheet costs more than a frame; the texts are therefore
// worked out once per workbook version, sheet, selection and choice of
// statistics, and every other frame reuses them.
#pragma once

#include <string>
#include <vector>

namespace calvix::engine {
class Document;
class Engine;
}  // namespace calvix::engine
namespace calvix::model {
struct Sheet;
}

namespace calvix::ui {
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::status_bar {

// `value` as the status bar shows it: through the number format of the
// active cell's style (its cell's, else its row's, else its column's), with
// General read as "#,##0.##########", and without trailing full stops.
std::string format_status_value(const engine::Document& document, const model::Sheet& sheet,
                                double value);

// The statistic texts for the active document's selection in the order
// Average, Count, Numerical Count, Minimum, Maximum, Sum, each only when the
// status bar is set to show it and it has a value; none for a single cell
// or without an active document. Works them out anew.
std::vector<std::string> status_bar_stats_texts(const engine::Engine& engine);

// The same texts, worked out only when the workbook version, the sheet, the
// selection or the choice of statistics changed since the last call; kept
// in `context`'s memory under "calvix.status_bar_stats".
std::vector<std::string> kept_status_bar_stats_texts(toolkit::Context& context,
                                                     const engine::Engine& engine);

}  // namespace calvix::ui::status_bar
