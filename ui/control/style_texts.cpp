// ui/control/style_texts.cpp — the channel's memory of style texts.
#include "ui/control/style_texts.h"

#include <nlohmann/json.hpp>

#include "engine/json_format/style_values.h"
#include "mcp/reply_text.h"

namespace calvix::ui::control {

// Finds the style's kept text by hash and confirms it by equality, or else builds the JSON text
// and stores it; the returned view points into the map's entry.
std::string_view StyleTexts::text_of(const model::Style& style) {
    const std::uint64_t hash = style.hash();
    const auto found = entries_.find(hash);
    if (found != entries_.end() && found->second.style == style) return found->second.text;
    mcp::ReplyText out;
    out.put_json(engine::style_to_json_value(style));
    std::string text = out.take();
    text.shrink_to_fit();  // kept long: not the writer's room ahead
    // An unequal style under the same hash is overwritten, so the size stays and needs no limit
    // check.
    if (found != entries_.end()) {
        found->second = Entry{style, std::move(text)};
        return found->second.text;
    }
    if (entries_.size() >= kMaxEntries) entries_.clear();
    return entries_.emplace(hash, Entry{style, std::move(text)}).first->second.text;
}

}  // namespace calvix::ui::control
