// engine/window_json.cpp — windows as JSON objects.
#include "engine/window_json.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace calvix::engine {

// Joins a window with its document to describe it as JSON, and builds the list by calling the
// single form for each window; the engine is only read.
std::optional<nlohmann::json> window_json(const Engine& engine, const Window& window) {
    std::size_t index = 0;
    const Document* doc = engine.document_by_id(window.document, &index);
    if (!doc) return std::nullopt;
    // "index" is the document's position among the open documents, not the window's position in
    // the window list.
    return nlohmann::json{
        {"window", window.id},    {"doc", doc->id},
        {"index", index},         {"title", engine.window_title(window.id).value_or(std::string())},
        {"dirty", doc->edited()}, {"active", engine.active_window == window.id},
        {"hidden", window.hidden}};
}

std::vector<nlohmann::json> window_list_json(const Engine& engine) {
    std::vector<nlohmann::json> list;
    for (const Window& w : engine.windows)
        if (auto j = window_json(engine, w)) list.push_back(std::move(*j));
    return list;
}

}  // namespace calvix::engine
