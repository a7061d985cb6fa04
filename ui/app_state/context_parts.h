// ui/app_state/context_parts.h — the App's parts the interface layers' contexts
// hold by reference, by name alone: the engine, the command entry, the
// interface settings, the active window's state and the App's other state
// parts. A context header includes this instead of naming each part, so
// that it stays light.
#pragma once

#include "ui/app_state/app_fwd.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

class CommandEntry;
class NameRangeIndex;
struct ControlState;
struct DocumentsState;
struct EditorsState;
struct FrameTimes;
struct HostHooks;
struct PanesState;
struct RibbonState;
struct UiState;
struct WindowUiState;
namespace toolkit {
struct Rect;
}  // namespace toolkit

}  // namespace calvix::ui
