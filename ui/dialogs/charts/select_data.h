// ui/dialogs/charts/select_data.h — the Select Data Source dialog: a chart's
// source range, the series it keeps and its category labels, sent on OK as
// one "chart.selectData" that carries only what the user changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/app_state/dialog.h"

namespace calvix::ui {
struct DialogsContext;
}

namespace calvix::ui::dialogs {

struct BodyFrame;

// One text per element: the element when it is a text, else the empty text.
std::vector<std::string> json_texts(const Json& array);

// The dialog for the chart named by the opening parameters, or none when the
// active sheet has no such chart (the App's message box then says so).
std::optional<Dialog> select_data_record(const DialogsContext& host, const Json& params);

// The parameters OK sends for the dialog's values: "chart" and only what
// changed; none when nothing changed.
std::optional<Json> select_data_changes(const Json& values);

void select_data_dialog(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
