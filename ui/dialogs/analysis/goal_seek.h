// ui/dialogs/analysis/goal_seek.h — the Goal Seek dialog: the cell to set,
// the value it should reach and the cell to change; OK runs "data.goalSeek"
// itself and reports the outcome, then the dialog closes.
#pragma once

#include "ui/app_state/dialog.h"

namespace calvix::ui::dialogs {

struct BodyFrame;
struct SharedValues;

// The record Goal Seek opens with: the active cell to set, "0" to reach,
// nothing to change yet.
Dialog goal_seek_dialog_record(const SharedValues& shared, bool has_document);

// The "to" value sent for the text in "To value:": a number when the
// trimmed text reads whole as one (null when it is not finite); otherwise
// the text itself, so the command refuses it and nothing changes.
Json goal_seek_target(std::string_view text);

void goal_seek_dialog(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
