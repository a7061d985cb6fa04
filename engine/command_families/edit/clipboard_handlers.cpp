// engine/command_families/edit/clipboard_handlers.cpp — the engine's access to its
// clipboard, and Cancel Copy.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/command_families/edit/clipboard.h"
#include "engine/command_families/edit/clipboard_commands.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

const Clipboard* engine_clipboard(const Engine& engine) noexcept {
    return static_cast<const Clipboard*>(engine.clipboard.get());
}

void set_engine_clipboard(Engine& engine, Clipboard clipboard) {
    engine.clipboard = std::make_shared<Clipboard>(std::move(clipboard));
}

void drop_engine_clipboard(Engine& engine) noexcept {
    engine.clipboard.reset();
}

CommandResult run_clear_clipboard(Engine& engine, const nlohmann::json&) {
    engine.clipboard.reset();
    engine.format_painter.reset();
    return nlohmann::json();
}

}  // namespace calvix::engine
