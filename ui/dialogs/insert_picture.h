// ui/dialogs/insert_picture.h — the Insert Picture dialog: a PNG or JPEG
// picked through the host's picker (or its path typed), a description, and
// OK inserting it at the cell the dialog was opened on.
#pragma once

#include <string_view>

#include "ui/app_state/dialog.h"

namespace calvix::ui {
struct DialogsContext;
}

namespace calvix::ui::dialogs {

struct BodyFrame;

inline constexpr std::string_view kPictureTooLargeText =
    "Choose a PNG or JPEG no larger than 16 MB.";
inline constexpr std::string_view kPictureOtherSheetText =
    "Return to the original worksheet to insert this picture, or cancel and choose another cell.";

// The record the dialog opens with: its placement and the document and
// sheet it was opened on.
Dialog insert_picture_record(const DialogsContext& host, const Json& params);

// Takes the last pick the dialog's slot holds, if any, into its values (or
// refuses a too large one with the message box).
void take_picture_pick(const DialogsContext& host, Dialog& dialog);

void insert_picture_dialog(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
