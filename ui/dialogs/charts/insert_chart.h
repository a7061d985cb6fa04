// ui/dialogs/charts/insert_chart.h — the Insert Chart dialog: the engine's
// recommendations and the fixed list of all chart types, a live preview of
// the chosen chart, and OK inserting it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/app_state/dialog.h"

namespace calvix::ui {
struct DialogsContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::dialogs {

struct BodyFrame;

// One chart choice: the type and subtype "insert.chart" takes, and its label.
struct ChartChoiceEntry {
    std::string type;
    std::string subtype;
    std::string label;
    friend bool operator==(const ChartChoiceEntry&, const ChartChoiceEntry&) = default;
};

// The 21 choices of the "All Charts" tab.
const std::vector<ChartChoiceEntry>& all_chart_choices();
// The current tab's list: the fixed list, or the recommendations read from
// the dialog's payload (a non-object element gives three empty texts).
std::vector<ChartChoiceEntry> chart_choices(const Dialog& dialog);
// Chooses the entry at `index` of the current tab's list; an index outside
// it changes nothing.
void set_chart_choice(Dialog& dialog, std::size_t index);

// The dialog for the opening parameters, or none when the recommendations
// could not be computed (the App's message box then says why).
std::optional<Dialog> insert_chart_record(const DialogsContext& host, const Json& params);

// How long the last preview preparation took, in milliseconds, and how many
// preparations ran in this context (the preview is prepared once per
// workbook version, selection, type and subtype).
double last_preview_prepare_ms(toolkit::Context& context);
std::uint64_t preview_preparations(toolkit::Context& context);

void insert_chart_dialog(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
