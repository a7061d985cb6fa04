// ui/app/toolkit_state.h — the program's own entries in the toolkit's
// memory: what widgets that hold only the toolkit context read (the
// interface language above all) and the shared picture caches.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace calvix::ui {

namespace toolkit {
class Context;
}

// A cache of decoded pictures shared by the code that draws them; its own
// lock guards it.
struct PictureCache {
    std::mutex mutex;
    // Open document ids, in the engine's order, the cache was pruned for.
    std::vector<std::uint64_t> documents;
    // Decoded bytes held, per document.
    std::vector<std::pair<std::uint64_t, std::size_t>> bytes_by_document;
    std::size_t total_bytes = 0;

    // Forgets the pictures of documents not in `open` (call under the lock).
    void prune(const std::vector<std::uint64_t>& open);
};

// The interface language stored for this frame, or English.
std::uint8_t current_language(const toolkit::Context& context);
void set_current_language(toolkit::Context& context, std::uint8_t language);

// The colour picker's recent colours (empty when none are stored).
std::vector<std::string> recent_colors(const toolkit::Context& context);
void set_recent_colors(toolkit::Context& context, std::vector<std::string> colors);

// The shared caches, created empty on first request.
std::shared_ptr<PictureCache> floating_pictures(toolkit::Context& context);
std::shared_ptr<PictureCache> cell_pictures(toolkit::Context& context);

}  // namespace calvix::ui
