// engine/cmd/edit/clipboard_handlers.cpp — the clipboard handlers by command
// id, and the engine's access to its clipboard.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/cmd/edit/clipboard.h"
#include "engine/cmd/edit/clipboard_commands.h"
#include "engine/engine.h"

namespace calvix::engine {

namespace {

// Binds the clipboard command ids to their handlers and holds the functions that read, replace and
// drop the clipboard kept in the engine.
constexpr HandlerEntry kHandlers[] = {
    {"edit.copy", run_copy, nullptr},
    {"edit.cut", run_cut, nullptr},
    {"edit.paste", run_paste, nullptr},
    {"edit.pasteSpecial", run_paste_special, nullptr},
    {"edit.clearClipboard", run_clear_clipboard, nullptr},
};

}  // namespace

std::span<const HandlerEntry> clipboard_handlers() {
    return kHandlers;
}

const Clipboard* engine_clipboard(const Engine& engine) noexcept {
    // The cast relies on set_engine_clipboard storing a Clipboard here. The result is null when
    // there is none, and it is borrowed: a later set or drop may free it.
    return static_cast<const Clipboard*>(engine.clipboard.get());
}

void set_engine_clipboard(Engine& engine, Clipboard clipboard) {
    engine.clipboard = std::make_shared<Clipboard>(std::move(clipboard));
}

void drop_engine_clipboard(Engine& engine) noexcept {
    engine.clipboard.reset();
}

// Unlike drop_engine_clipboard, this also ends a pending format painter.
CommandResult run_clear_clipboard(Engine& engine, const nlohmann::json&) {
    engine.clipboard.reset();
    engine.format_painter.reset();
    return nlohmann::json();
}

}  // namespace calvix::engine
