// ui/app_state/path_pick.cpp — the path picker that answers in a later frame.
#include "ui/app_state/path_pick.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/engine.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/sliced_run.h"
#include "ui/app_state/typed_path.h"
#include "ui/app_state/window_state.h"
#include "ui/host/host_hooks.h"
#include "ui/toolkit/input.h"

namespace calvix::ui {

namespace {

bool asks_to_open(const Json& request) {
    const auto it = request.find("action");
    return it != request.end() && it->is_string() && it->get_ref<const std::string&>() == "open";
}

// What the toast says when the picker's answer comes after the window (or
// workbook) that asked for it was closed.
std::string gone_note(const Json& request) {
    const auto it = request.find("action");
    const std::string action =
        it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
    if (action == "open")
        return "The window that asked for this file was closed: nothing was opened.";
    if (action == "saveAs")
        return "The workbook that asked for this file was closed: nothing was saved.";
    return "The workbook that asked for this file was closed: nothing was exported.";
}

// The window that asked is still open and still shows the workbook it
// asked for.
bool asker_present(const AppAccess& app, const PathPick& pick) {
    const engine::Engine& engine = engine_of(app);
    if (pick.window) {
        const engine::Window* window = engine.window_by_id(*pick.window);
        return window && (!pick.document || window->document == *pick.document);
    }
    return !pick.document || engine.document_by_id(*pick.document) != nullptr;
}

// Lets go of the abandoned picture pickers that answered; a picture picked
// for a dialog that is gone is told as not inserted.
void take_abandoned_pictures(AppAccess& app) {
    std::erase_if(abandoned_pictures_of(app).slots, [&](const std::shared_ptr<PictureSlot>& slot) {
        std::optional<PickerAnswer<PicturePick>> answer = slot->take_last();
        if (!answer) return false;
        if (*answer && **answer)
            window_of(app).toast = Toast{
                "The window that asked for this picture was closed: nothing was "
                "inserted.",
                app.now_ms()};
        return true;
    });
}

// The answer of a picker, whichever road it came by.
void carry_out(AppAccess& app, const Json& request, PickerAnswer<std::string> answer) {
    if (!answer) {
        (void)offer_typed_path(app, request, std::move(answer.error()));
        return;
    }
    if (*answer) (void)use_typed_path(app, request, **answer);
}

}  // namespace

void ask_for_path(AppAccess& app, Json request, const std::string& suggested) {
    if (picker_waiting(app)) return;
    const HostHooks& hooks = hooks_of(app);
    const bool open = asks_to_open(request);
    if (open ? static_cast<bool>(hooks.pick_workbook_to_open_async)
             : static_cast<bool>(hooks.pick_save_path_async)) {
        auto slot = std::make_shared<PathSlot>();
        std::optional<std::uint64_t> document;
        if (auto doc = engine_of(app).active_document()) document = (*doc)->id;
        path_pick_of(app) =
            PathPick{slot, JsonValue(std::move(request)), engine_of(app).active_window, document};
        if (open)
            hooks.pick_workbook_to_open_async(std::move(slot));
        else
            hooks.pick_save_path_async(suggested, std::move(slot));
        return;
    }
    if (open ? !hooks.pick_workbook_to_open : !hooks.pick_save_path) return;
    std::optional<std::string> path =
        open ? hooks.pick_workbook_to_open() : hooks.pick_save_path(suggested);
    if (path)
        (void)use_typed_path(app, request, *path);
    else
        (void)offer_typed_path(app, std::move(request));
}

void take_path_pick(AppAccess& app) {
    take_abandoned_pictures(app);
    if (!path_pick_of(app)) return;
    const std::optional<std::uint64_t> asker = path_pick_of(app)->window;
    const bool present = asker_present(app, *path_pick_of(app));
    if (present && asker && engine_of(app).active_window != asker) return;
    std::optional<PickerAnswer<std::string>> answer = path_pick_of(app)->slot->take_last();
    if (!answer) return;
    const Json request = path_pick_of(app)->request.get();
    path_pick_of(app).reset();
    if (present) {
        carry_out(app, request, std::move(*answer));
        return;
    }
    // A cancelled picker, or one that could not start, has nothing to tell.
    if (*answer && **answer) window_of(app).toast = Toast{gone_note(request), app.now_ms()};
}

void abandon_picture_pick(AppAccess& app, std::shared_ptr<PictureSlot> slot) {
    if (slot) abandoned_pictures_of(app).slots.push_back(std::move(slot));
}

bool picker_waiting(const AppAccess& app) {
    const WindowUiState& window = window_of(app);
    return path_pick_of(app).has_value() || (window.dialog && window.dialog->picture_slot) ||
           !abandoned_pictures_of(app).slots.empty();
}

void hold_input_for_picker(const AppAccess& app, toolkit::RawInput& input) {
    if (picker_waiting(app)) std::erase_if(input.events, dropped_while_waiting);
}

}  // namespace calvix::ui
