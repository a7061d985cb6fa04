// ui/dialogs/app_dialogs/typed_path_dialog.h — the dialog that takes a
// file's path typed in the program when the desktop's picker could not be
// shown: why, a path box, OK and Cancel.
#pragma once

#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {

void typed_path_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
