// ui/ribbon/search/command_search_state.cpp — the command search's typed
// state, written back to JSON only for an agent who looks.
#include "ui/ribbon/search/command_search_state.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace calvix::ui {

// Builds the search's typed state from the dialog's JSON values, keeps it on the dialog and writes
// it back to JSON on request. Values that are no object leave the focus flag and the selection at
// their defaults.
CommandSearchState::CommandSearchState(const Json& values) : query(values, "query") {
    if (!values.is_object()) return;
    for (const char* key : {"focusRequested", "selected"})
        if (auto it = values.find(key); it != values.end()) take(key, *it);
}

void CommandSearchState::show(Json& shown) const {
    query.show(shown, "query");
    shown["focusRequested"] = focus_requested;
    shown["selected"] = selected;
}

// Only a JSON true sets the focus flag, so a number or a text reads as false; an unknown key
// changes nothing.
void CommandSearchState::take(const std::string& key, const Json& value) {
    if (key == "query")
        query.take(value);
    else if (key == "focusRequested")
        focus_requested = value == true;
    else if (key == "selected")
        selected = value.is_number() ? value.get<std::size_t>() : 0;
}

CommandSearchState& command_search_state(Dialog& dialog) {
    if (auto* state = dynamic_cast<CommandSearchState*>(dialog.typed_state.get())) return *state;
    auto state = std::make_shared<CommandSearchState>(*dialog.values);
    // Bound before the move, which leaves `state` empty; the object itself lives on in the dialog.
    CommandSearchState& held = *state;
    dialog.typed_state = std::move(state);
    return held;
}

}  // namespace calvix::ui
