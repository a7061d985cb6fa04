// ui/app_state/app_fwd.h — the App by name and what its command entry gives back,
// for the files that pass an App along without reaching into it.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"

namespace calvix::ui {

class App;
// The App as the layers above the vocabulary reach it (ui/app_state/app_access.h).
class AppAccess;

// What a command run through the App gives: its reply, or its failure (its
// kind and its display text).
using CommandOutcome = calvix::Expected<nlohmann::json, engine::CommandError>;

}  // namespace calvix::ui
