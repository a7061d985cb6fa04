// ui/app_state/reply_warnings.cpp — reading the warnings of a command's reply.
#include "ui/app_state/reply_warnings.h"

#include <nlohmann/json.hpp>

namespace calvix::ui {

// Checks types before reading, since get<std::string> throws on an entry that is not text; a null
// reply, or one whose "warnings" is a single text, yields an empty vector.
std::vector<std::string> reply_warnings(const nlohmann::json& reply) {
    std::vector<std::string> out;
    if (!reply.is_object()) return out;
    const auto it = reply.find("warnings");
    if (it == reply.end() || !it->is_array()) return out;
    for (const nlohmann::json& w : *it)
        if (w.is_string()) out.push_back(w.get<std::string>());
    return out;
}

}  // namespace calvix::ui
