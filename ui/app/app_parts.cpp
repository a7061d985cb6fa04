// ui/app/app_parts.cpp — the App's parts as AppAccess (ui/app_state/app_access.h)
// gives them to the layers that hold the App by its interface.
#include "ui/app/app.h"

namespace calvix::ui {

// Gives other layers access to the App's state through one accessor per part, so they need not
// know the App's own type. Apart from the dark flag, which is returned by value, the accessors
// return references, so a change made through a writable one changes the App at once. Where a part
// has a const overload, a read-only App gives a read-only part. The engine is reached through a
// pointer that must be set before engine_part is called.
engine::Engine& App::engine_part() {
    return *engine;
}
const engine::Engine& App::engine_part() const {
    return *engine;
}
UiState& App::ui_state_part() {
    return ui_state;
}
const UiState& App::ui_state_part() const {
    return ui_state;
}
WindowUiState& App::window_part() {
    return *this;
}
const WindowUiState& App::window_part() const {
    return *this;
}
HostHooks& App::hooks_part() {
    return hooks;
}
MainPanels& App::panels_part() {
    return panels;
}
const MainPanels& App::panels_part() const {
    return panels;
}
DocumentsState& App::documents_part() {
    return documents;
}
const DocumentsState& App::documents_part() const {
    return documents;
}
EditorsState& App::editors_part() {
    return editors;
}
PanesState& App::panes_part() {
    return panes;
}
ControlState& App::control_part() {
    return control;
}
const ControlState& App::control_part() const {
    return control;
}
RibbonState& App::ribbon_part() {
    return ribbon;
}
const RibbonState& App::ribbon_part() const {
    return ribbon;
}
UpdateDriver& App::updates_part() {
    return updates;
}
// Writable even from a const App, so code that only reads the App can still update the index.
NameRangeIndex& App::name_index_part() const {
    return name_index;
}
std::optional<PathPick>& App::path_pick_part() {
    return path_pick;
}
const std::optional<PathPick>& App::path_pick_part() const {
    return path_pick;
}
AbandonedPictures& App::abandoned_pictures_part() {
    return abandoned_pictures;
}
const AbandonedPictures& App::abandoned_pictures_part() const {
    return abandoned_pictures;
}
// Hands out the optional itself, so a caller can set or clear the rectangle and must allow for
// none.
std::optional<toolkit::Rect>& App::grid_rect_part() {
    return grid_rect;
}
const std::optional<toolkit::Rect>& App::grid_rect_part() const {
    return grid_rect;
}
const FrameTimes& App::frame_times_part() const {
    return frame_times;
}
bool& App::quitting_part() {
    return quitting;
}
bool App::dark_effective() const {
    return appearance.dark_effective;
}

}  // namespace calvix::ui
