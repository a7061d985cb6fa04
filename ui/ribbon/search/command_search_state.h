// ui/ribbon/search/command_search_state.h — CommandSearchState: the command
// search's state, typed: the query, whether the query field has asked for
// the focus, and the hit chosen.
//
// Agents see them as "query", "focusRequested" and "selected". The query
// is a KeptText; a selection of another kind than a number reads as the
// first hit.
#pragma once

#include <cstddef>
#include <string>

#include "ui/app_state/dialog.h"
#include "ui/app_state/kept_text.h"

namespace calvix::ui {

class CommandSearchState final : public TypedDialogState {
  public:
    explicit CommandSearchState(const Json& values);

    KeptText query;
    bool focus_requested = false;
    std::size_t selected = 0;

    void show(Json& shown) const override;
    void take(const std::string& key, const Json& value) override;
};

// The dialog's command search state; made from its values when it has none.
CommandSearchState& command_search_state(Dialog& dialog);

}  // namespace calvix::ui
