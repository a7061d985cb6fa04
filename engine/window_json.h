// engine/window_json.h — the JSON form of windows, for the window list of
// the interface, the window commands and the control channel.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

namespace calvix::engine {

class Engine;
struct Window;

// {"active","dirty","doc","hidden","index","title","window"}; none when no
// open document has the window's document id.
std::optional<nlohmann::json> window_json(const Engine& engine, const Window& window);
// window_json of every window in window order, skipping those without one.
std::vector<nlohmann::json> window_list_json(const Engine& engine);

}  // namespace calvix::engine
