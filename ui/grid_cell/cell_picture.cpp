// ui/grid_cell/cell_picture.cpp — the cell picture cache (limits checked
// before any decoding, room made oldest first, failures kept) and the
// painter that draws a picture fitted into its cell.
#include "ui/grid_cell/cell_picture.h"

#include <algorithm>

#include "core/image_decode/image_decode.h"
#include "engine/files/cell_picture_limits.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/program_ids.h"

namespace calvix::ui::grid {

namespace {

constexpr float kIconInset = 2;

using engine::kCellPictureMaxEncoded;
constexpr DecodeLimits kLimits = engine::kCellPictureLimits;
static_assert(engine::kCellPictureMaxPixels * 4 <= kCellPictureMaxBytes,
              "one decoded picture fits the cache");

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) noexcept {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

void remove_entry(CellPictureCache& cache, const void* key) {
    const auto it = cache.entries.find(key);
    if (it == cache.entries.end()) return;
    cache.total_bytes -= std::min(cache.total_bytes, it->second.bytes);
    cache.entries.erase(it);  // releases the texture with its last handle
}

// The decoded size a picture needs, or none when it cannot be shown.
std::optional<std::uint64_t> needed_bytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kCellPictureMaxEncoded) return std::nullopt;
    const std::optional<ImageHeader> header = read_image_header(bytes);
    if (!header || !within_limits(*header, kLimits)) return std::nullopt;
    return std::uint64_t(header->width) * header->height * 4;
}

// The texture of the picture, none for the failed mark. Called under the
// cache's lock.
TextureHandle look_up(toolkit::Context& context, CellPictureCache& cache,
                      const model::SharedBytes& data) {
    const std::uint64_t now = context.frame_number();
    const void* key = data.view().data();
    if (const auto it = cache.entries.find(key); it != cache.entries.end()) {
        // A buffer that died may have left its address to this one.
        const bool same_buffer = key == nullptr || !it->second.buffer.expired();
        if (same_buffer) {
            it->second.last_used = now;
            return it->second.texture;
        }
        remove_entry(cache, key);
    }

    const std::optional<std::uint64_t> needed = needed_bytes(data.view());
    const std::uint64_t size = needed.value_or(0);
    while (cache.entries.size() >= kCellPictureMaxEntries ||
           saturating_add(cache.total_bytes, size) > kCellPictureMaxBytes) {
        const std::optional<const void*> oldest = oldest_evictable_picture(cache, now);
        if (!oldest) return {};  // nothing old enough: try again on a later frame
        remove_entry(cache, *oldest);
    }

    CellPictureEntry entry;
    entry.last_used = now;
    entry.buffer = data.identity();
    if (needed) {
        ++cache.decodes;
        if (const std::optional<DecodedImage> image = decode_image(data.view(), kLimits)) {
            entry.texture =
                load_texture(context, "cell picture", image->width, image->height, image->rgba);
            if (entry.texture) entry.bytes = *needed;
        }
    }
    cache.total_bytes = saturating_add(cache.total_bytes, entry.bytes);
    TextureHandle texture = entry.texture;
    cache.entries.insert_or_assign(key, std::move(entry));
    return texture;
}

void paint_failed(const CellPainter& painter, const ScreenRect& cell) {
    const ScreenRect icon{cell.x0 + kIconInset, cell.y0 + kIconInset, cell.x1 - kIconInset,
                          cell.y1 - kIconInset};
    if (icon.width() <= 0 || icon.height() <= 0) return;
    if (painter.paint_icon) {
        painter.paint_icon(*painter.list, icon, kPictureIcon, kPictureIconGrey);
        return;
    }
    // A plain mark stands for the picture icon until an icon painter is given.
    painter.list->AddRect({icon.x0, icon.y0}, {icon.x1, icon.y1}, kPictureIconGrey);
}

}  // namespace

std::shared_ptr<CellPictureCache> cell_picture_cache(toolkit::Context& context) {
    return context.memory().get_or_insert_shared<CellPictureCache>(
        ids::kCellPictures, [] { return std::make_shared<CellPictureCache>(); });
}

std::optional<const void*> oldest_evictable_picture(const CellPictureCache& cache,
                                                    std::uint64_t now) {
    std::optional<const void*> oldest;
    std::uint64_t oldest_frame = 0;
    for (const auto& [key, entry] : cache.entries) {
        if (entry.last_used + 1 >= now) continue;  // used in this frame or the one before
        if (!oldest || entry.last_used < oldest_frame) {
            oldest = key;
            oldest_frame = entry.last_used;
        }
    }
    return oldest;
}

void paint_cell_picture(const CellPainter& painter, const ScreenRect& cell,
                        const model::CellPicture& picture) {
    if (!painter.list || !painter.context) return;
    if (cell.width() <= 0 || cell.height() <= 0 || !cell.meets(painter.clip)) return;
    TextureHandle texture;
    {
        const std::shared_ptr<CellPictureCache> cache = cell_picture_cache(*painter.context);
        const std::lock_guard lock(cache->mutex);
        texture = look_up(*painter.context, *cache, picture.data);
    }
    const CellPainter inside = painter.clipped_to(cell);
    const ClipScope clip(inside);
    if (!texture || texture->width == 0 || texture->height == 0) {
        paint_failed(inside, cell);
        return;
    }
    const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    const float s = std::min(cell.width() / w, cell.height() / h);
    const float cx = (cell.x0 + cell.x1) / 2, cy = (cell.y0 + cell.y1) / 2;
    if (texture->id)
        inside.list->AddImage(texture->id, {cx - w * s / 2, cy - h * s / 2},
                              {cx + w * s / 2, cy + h * s / 2});
}

}  // namespace calvix::ui::grid
