// ui/app_state/reply_warnings.h — the warnings a command's reply carries beside
// its success ("warnings": texts), such as the import notes of an opened
// file or the page limit that cut a print job.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace calvix::ui {

// The texts of the reply's "warnings" list, in order; none when the reply
// has no such list (entries that are not text are passed over).
std::vector<std::string> reply_warnings(const nlohmann::json& reply);

}  // namespace calvix::ui
