// ui/app_state/documents_state.cpp — the special members of DocumentsState, where
// the held arrangement's JSON type is complete.
#include "ui/app_state/documents_state.h"

#include <nlohmann/json.hpp>

namespace calvix::ui {

DocumentsState::DocumentsState() = default;
DocumentsState::DocumentsState(DocumentsState&&) noexcept = default;
DocumentsState& DocumentsState::operator=(DocumentsState&&) noexcept = default;
DocumentsState::~DocumentsState() = default;

}  // namespace calvix::ui
