// ui/grid_cell/picture_texture.h — textures of the pictures floating over a
// sheet, decoded at a size class that suits their size on screen and kept in
// the toolkit's memory, bounded by entries and bytes and evicted least
// recently used; decoding failures are kept too.
//
// Entries used in this frame or the one before are never evicted; a full
// cache with nothing old enough still makes the texture, hands it to the
// caller alone and keeps nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "model/objects/picture.h"
#include "ui/grid_cell/cell_painter.h"
#include "ui/grid_cell/texture.h"
#include "ui/limits.h"

namespace calvix::ui::grid {

// The size of an entry that serves any size.
inline constexpr std::uint32_t kServesAnySize = 0xFFFFFFFF;

struct PictureTextureKey {
    std::uint64_t document = 0;
    std::uint32_t picture = 0;
    std::uint64_t length = 0;  // of the image data
    friend bool operator==(const PictureTextureKey&, const PictureTextureKey&) = default;
};
struct PictureTextureKeyHash {
    std::size_t operator()(const PictureTextureKey& k) const noexcept;
};

struct PictureTextureEntry {
    TextureHandle texture;  // none: decoding failed
    std::uint64_t bytes = 0;
    std::uint64_t last_used = 0;
    std::uint32_t size = kServesAnySize;  // the longest side it serves
};

struct PictureTextureCache {
    std::mutex mutex;
    std::vector<std::uint64_t> documents;  // as last pruned for
    std::unordered_map<PictureTextureKey, PictureTextureEntry, PictureTextureKeyHash> entries;
    std::uint64_t total_bytes = 0;
    std::uint64_t decodes = 0;  // decodings attempted (accounting)
};

// The context's cache ("calvix.floating_pictures"), made empty on first use.
std::shared_ptr<PictureTextureCache> picture_texture_cache(toolkit::Context& context);

// The size class for a picture whose longest on-screen side is `points`:
// the requested side n = ceil(points × pixels per point) (64 when below 65
// or not a number), the smallest of 3p/4 or p (p the power of two ≥ n) that
// holds n, capped by the renderer's largest texture side clamped to 1..4096
// (0: unknown, 4096).
std::uint32_t picture_size_class(float points, float pixels_per_point,
                                 std::uint64_t max_texture_side) noexcept;

// The texture for the picture at its screen rectangle; none when it cannot
// be decoded (the caller paints its placeholder).
TextureHandle picture_texture(toolkit::Context& context, std::uint64_t document,
                              const model::Image& picture, const ScreenRect& rect);

// The shell's per-frame step: the entries of documents not in `open` leave
// the cache when the list differs from the last one.
void prune_picture_cache(toolkit::Context& context, const std::vector<std::uint64_t>& open);

}  // namespace calvix::ui::grid
