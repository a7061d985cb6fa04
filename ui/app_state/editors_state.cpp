// ui/app_state/editors_state.cpp — the special members of EditorsState, where the
// held question's and reply's types are complete.
#include "ui/app_state/editors_state.h"

#include <nlohmann/json.hpp>

#include "ui/app_state/macro_question.h"

namespace calvix::ui {

EditorsState::EditorsState() = default;
EditorsState::EditorsState(EditorsState&&) noexcept = default;
EditorsState& EditorsState::operator=(EditorsState&&) noexcept = default;
EditorsState::~EditorsState() = default;

}  // namespace calvix::ui
