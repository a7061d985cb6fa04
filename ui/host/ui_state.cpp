// ui/host/ui_state.cpp — the recent-files rule of UiState.
#include "ui/host/ui_state.h"

#include <algorithm>

namespace calvix::ui {

void add_recent(UiState& state, std::string path) {
    std::erase(state.recent, path);
    state.recent.insert(state.recent.begin(), std::move(path));
    if (state.recent.size() > UiState::kMaxRecent) state.recent.resize(UiState::kMaxRecent);
}

}  // namespace calvix::ui
