// engine/helpers/reply_text_bound.cpp — the texts of one reply held to a
// length each and a size together.
#include "engine/helpers/reply_text_bound.h"

#include <nlohmann/json.hpp>

#include "core/cell_text_limit.h"

namespace calvix::engine {

std::string_view ReplyTextBound::kept(std::string_view text, CellRef cell) {
    std::string_view kept = within_cell_text_limit(text);
    if (kept.size() > left_) {
        std::size_t end = left_;
        while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) --end;
        kept = kept.substr(0, end);
    }
    left_ -= kept.size();
    if (kept.size() < text.size()) {
        // A cell of several cut texts counts once.
        if (cut_ == 0) {
            first_cut_ = cell;
        } else if (last_cut_ == cell) {
            return kept;
        }
        last_cut_ = cell;
        ++cut_;
    }
    return kept;
}

std::optional<nlohmann::json> ReplyTextBound::note() const {
    if (cut_ == 0) return std::nullopt;
    return nlohmann::json{{"cells", cut_}, {"first", first_cut_.to_a1()}};
}

}  // namespace calvix::engine
