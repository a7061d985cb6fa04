// engine/dialog_request.h — a command's request to the interface to open a
// dialog, made without the whole Engine.
#pragma once

#include <string_view>

namespace calvix::engine {

class Engine;

// Queues a request to open dialog `dialog` with empty arguments (an empty
// JSON object) for the interface to take (see Engine::ui_requests).
void request_dialog(Engine& engine, std::string_view dialog);

}  // namespace calvix::engine
