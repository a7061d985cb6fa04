// ui/app/path_pick.cpp — the path picker that answers in a later frame.
#include "ui/app/path_pick.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app/sliced_run.h"
#include "ui/app/typed_path.h"
#include "ui/toolkit/input.h"

namespace calvix::ui {

namespace {

// Asks for a path to open or save, and carries the answer on to use_typed_path together with the
// request that wanted it. ask_for_path prefers the hook that answers later: it parks a PathPick in
// the App whose slot it shares with the hook, and take_path_pick polls that slot until an answer
// is there. Without such a hook it calls the blocking one and acts at once. One pick can wait at a
// time, and input events are filtered meanwhile.
bool asks_to_open(const Json& request) {
    const auto it = request.find("action");
    return it != request.end() && it->is_string() && it->get_ref<const std::string&>() == "open";
}

// The answer of a picker, whichever road it came by.
void carry_out(App& app, const Json& request, PickerAnswer<std::string> answer) {
    if (!answer) {
        (void)offer_typed_path(app, request, std::move(answer.error()));
        return;
    }
    if (*answer) (void)use_typed_path(app, request, **answer);
}

}  // namespace

void ask_for_path(App& app, Json request, const std::string& suggested) {
    if (picker_waiting(app)) return;
    const HostHooks& hooks = app.hooks;
    const bool open = asks_to_open(request);
    if (open ? static_cast<bool>(hooks.pick_workbook_to_open_async)
             : static_cast<bool>(hooks.pick_save_path_async)) {
        auto slot = std::make_shared<PathSlot>();
        // The flag `open` is worked out before this line because the request is moved away here.
        // The PathPick keeps its own share of the slot, so an answer can still be read after the
        // hook has taken the other.
        app.path_pick = PathPick{slot, JsonValue(std::move(request)), app.engine->active_window};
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

void take_path_pick(App& app) {
    if (!app.path_pick) return;
    const std::optional<std::uint64_t> asker = app.path_pick->window;
    // The answer waits while another window is active, so the path is used in the window that
    // asked. If that window has been closed, the answer is taken anyway.
    if (asker && app.engine->active_window != asker && app.engine->window_by_id(*asker)) return;
    std::optional<PickerAnswer<std::string>> answer = app.path_pick->slot->take_last();
    if (!answer) return;
    const Json request = app.path_pick->request.get();
    // Cleared before the answer is carried out, since picker_waiting would otherwise still be true
    // and a new ask_for_path from there would be dropped.
    app.path_pick.reset();
    carry_out(app, request, std::move(*answer));
}

bool picker_waiting(const App& app) {
    return app.path_pick.has_value() || (app.dialog && app.dialog->picture_slot);
}

void hold_input_for_picker(const App& app, toolkit::RawInput& input) {
    if (picker_waiting(app)) std::erase_if(input.events, dropped_while_waiting);
}

}  // namespace calvix::ui
