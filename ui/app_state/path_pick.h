// ui/app_state/path_pick.h — asking the host's file picker for a path without
// holding the frame. The desktop's picker answers from a thread of its own
// (ui/host/picker_slot.h); until then the window keeps drawing and serving
// its control channel, but takes no input, as under any modal dialog. The
// answer is carried out in the window that asked, as a typed path is
// (ui/app_state/typed_path.h): a picker that could not be shown at all asks for
// the path in the program's own box, with the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/json_value.h"
#include "ui/host/picker_slot.h"
#include "ui/host/picture_slot.h"

namespace calvix::ui {

class AppAccess;
using Json = nlohmann::json;

namespace toolkit {
struct RawInput;
}

// The path picker that has not answered yet.
struct PathPick {
    std::shared_ptr<PathSlot> slot;
    // What the path is for (open_request, save_as_request, export_request).
    JsonValue request;
    // The window that asked and its document; none without windows (or
    // without a document). An answer that comes when they are gone is
    // dropped: it would be carried out in another workbook.
    std::optional<std::uint64_t> window;
    std::optional<std::uint64_t> document;
};

// The picture pickers whose Insert Picture dialog went with its window
// before they answered: their answers are read only to say that nothing was
// inserted.
struct AbandonedPictures {
    std::vector<std::shared_ptr<PictureSlot>> slots;
};

// Asks for a path for `request`: the open picker for "open", else the save
// picker proposing `suggested`. With an asynchronous picker this returns at
// once and a later frame carries the answer out (take_path_pick); with only
// a blocking one the answer is carried out before this returns. Nothing
// happens while another picker of the program is up.
void ask_for_path(AppAccess& app, Json request, const std::string& suggested = {});

// Per frame, in each window: once the picker answered, carries the answer
// out when this is the window that asked; when that window (or its
// document) is gone, drops it and says so in a toast. Abandoned picture
// pickers that answered are let go the same way.
void take_path_pick(AppAccess& app);

// Keeps the waiting picture picker of a window's dialog when the window
// closes (ui/app/app.cpp calls it with the state of each closed window).
void abandon_picture_pick(AppAccess& app, std::shared_ptr<PictureSlot> slot);

// A file picker of the program (a path picker, or the Insert Picture
// dialog's) has not answered yet.
bool picker_waiting(const AppAccess& app);

// While a picker is up, the window takes no input: presses, text, wheel
// turns and clipboard events are dropped; releases still pass, so no key or
// button stays held down in the toolkit.
void hold_input_for_picker(const AppAccess& app, toolkit::RawInput& input);

}  // namespace calvix::ui
