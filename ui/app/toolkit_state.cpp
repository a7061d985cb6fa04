// ui/app/toolkit_state.cpp — the program's entries in toolkit memory.
#include "ui/app/toolkit_state.h"

#include <algorithm>

#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

constexpr toolkit::Id kLanguage = toolkit::id_of("calvix.language");
constexpr toolkit::Id kRecentColors = toolkit::id_of("calvix.recent_colors");
constexpr toolkit::Id kFloatingPictures = toolkit::id_of("calvix.floating_pictures");
constexpr toolkit::Id kCellPictures = toolkit::id_of("calvix.cell_pictures");

}  // namespace

void PictureCache::prune(const std::vector<std::uint64_t>& open) {
    if (open == documents) return;
    std::erase_if(bytes_by_document, [&](const auto& entry) {
        if (std::ranges::find(open, entry.first) != open.end()) return false;
        total_bytes -= std::min(total_bytes, entry.second);
        return true;
    });
    documents = open;
}

std::uint8_t current_language(const toolkit::Context& context) {
    return context.memory().get<std::uint8_t>(kLanguage).value_or(0);
}

void set_current_language(toolkit::Context& context, std::uint8_t language) {
    context.memory().insert<std::uint8_t>(kLanguage, language);
}

std::vector<std::string> recent_colors(const toolkit::Context& context) {
    return context.memory()
        .get<std::vector<std::string>>(kRecentColors)
        .value_or(std::vector<std::string>{});
}

void set_recent_colors(toolkit::Context& context, std::vector<std::string> colors) {
    context.memory().insert(kRecentColors, std::move(colors));
}

std::shared_ptr<PictureCache> floating_pictures(toolkit::Context& context) {
    return context.memory().get_or_insert_shared<PictureCache>(
        kFloatingPictures, [] { return std::make_shared<PictureCache>(); });
}

std::shared_ptr<PictureCache> cell_pictures(toolkit::Context& context) {
    return context.memory().get_or_insert_shared<PictureCache>(
        kCellPictures, [] { return std::make_shared<PictureCache>(); });
}

}  // namespace calvix::ui
