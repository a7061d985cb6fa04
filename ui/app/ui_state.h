// ui/app/ui_state.h — the App's view of UiState; the record and its files
// belong to the host layer (ui/host/ui_state.h, ui/host/settings_files.h).
#pragma once

#include "ui/host/ui_state.h"
