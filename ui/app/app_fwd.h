// ui/app/app_fwd.h — the App by name and what its command entry gives back,
// for the files that pass an App along without reaching into it.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/expected.h"

namespace calvix::ui {

class App;

// What a command run through the App gives: its reply, or the message of
// its failure.
using CommandOutcome = calvix::Expected<nlohmann::json, std::string>;

}  // namespace calvix::ui
