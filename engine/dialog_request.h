// engine/dialog_request.h — a command's request to the interface to open a
// dialog, made without the whole Engine.
#pragma once

#include "core/json_value.h"
#include "engine/requested_dialog.h"

namespace calvix::engine {

class Engine;

// Queues a request to open dialog `dialog` with empty arguments (an empty
// JSON object) for the interface to take (see Engine::ui_requests).
void request_dialog(Engine& engine, RequestedDialog dialog);
// The same with the dialog's parameters.
void request_dialog(Engine& engine, RequestedDialog dialog, JsonValue args);

}  // namespace calvix::engine
