// apps/calvix/picture_picker.h — the asynchronous picture picker the
// program hands the App: the desktop's file dialog on a thread of its own,
// the picked file read there under the regular-file rule, and the result
// pushed into the dialog's slot.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/host/picture_slot.h"

namespace calvix::app {

// What the picker reads once the user picked `path`: its file name and
// bytes, at most kMaxPictureBytes + 1 of them (a larger file is marked too
// large), or why it could not be read.
ui::PicturePick read_picked_picture(const std::string& path);

// Asks `pick_path` (the blocking file dialog) for a path on a new thread
// and pushes the read file into `slot`, or that the dialog was cancelled,
// or why it could not be shown. `wake` runs after the push, so the
// interface draws the next frame.
void pick_picture_on_thread(std::shared_ptr<ui::PictureSlot> slot,
                            std::function<ui::PickerAnswer<std::string>()> pick_path,
                            std::function<void()> wake);

}  // namespace calvix::app
