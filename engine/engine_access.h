// engine/engine_access.h — the few parts of the Engine that most commands
// and widgets read or set, reached without the whole Engine.
//
// Most command bodies and interface panels take the Engine only to find the
// active document or window, or to read or set one program switch. These
// functions give them that much through a declaration of Engine, so that a
// change to the Engine's other members does not rebuild them. Code that
// needs more includes engine/engine.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;
class Document;
struct Window;
enum class InputMode : std::uint8_t;
struct Prefs;

// The active document, or NoWorkbook when none is open (Engine's own).
[[nodiscard]] calvix::Expected<Document*, CommandError> active_document(Engine& engine);
[[nodiscard]] calvix::Expected<const Document*, CommandError> active_document(const Engine& engine);
// The open document with this id, or nullptr.
Document* document_by_id(Engine& engine, std::uint64_t id);
const Document* document_by_id(const Engine& engine, std::uint64_t id);
// The id of the active window; none while no window is open.
std::optional<std::uint64_t> active_window(const Engine& engine);
// The window with this id, or nullptr.
const Window* window_by_id(const Engine& engine, std::uint64_t id);

// Whether the format painter holds a pick (see Engine::format_painter), and
// dropping it (the painter turned off).
bool format_painter_loaded(const Engine& engine);
void clear_format_painter(Engine& engine);
// The ink tool the pointer draws with; empty: none, the pointer selects.
const std::string& ink_tool(const Engine& engine);
// The program's options (engine/prefs.h).
const Prefs& prefs(const Engine& engine);
Prefs& prefs(Engine& engine);
// Sets the mode the status bar shows (engine/input_mode.h).
void set_input_mode(Engine& engine, InputMode mode);
// Whether the program's own copy of cells is held for pasting.
bool clipboard_held(const Engine& engine);
// Whether the interface shows the Comments pane.
bool comments_pane_shown(const Engine& engine);
// Whether the page layout view hides its rulers.
bool rulers_hidden(const Engine& engine);
// Whether any open document has changes not yet saved.
bool any_document_edited(const Engine& engine);
// Whether the engine holds an unfinished macro run: a run finishes inside the
// command that started it, so one still held while frames are drawn is a
// debug run, paused or stepping.
bool macro_run_held(const Engine& engine);

}  // namespace calvix::engine
