// ui/grid_cell/picture_texture.cpp — size classes, the floating picture
// cache with its least-recently-used eviction, and pruning by open
// documents.
#include "ui/grid_cell/picture_texture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "core/image_decode/image_decode.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/program_ids.h"

namespace calvix::ui::grid {

namespace {

// Decodes floating pictures into textures sized for the screen and keeps them in a cache held in
// the toolkit context's memory. picture_texture derives a size class, looks up the entry by
// document, picture id and data length, and on a miss decodes, makes room, uploads and stores.
// prune_picture_cache drops the entries of documents that are no longer open. Both hold the
// cache's mutex throughout, and the helpers that take the cache rely on that, as they do not lock.
// total_bytes tracks the sum of the entries' bytes, so each removal subtracts its share.
constexpr std::uint32_t kMinClass = 64;

constexpr DecodeLimits kLimits{kPictureMaxSide, kPictureMaxPixels, kPictureDecoderMemory};

void remove_entry(PictureTextureCache& cache, const PictureTextureKey& key) {
    const auto it = cache.entries.find(key);
    if (it == cache.entries.end()) return;
    // The subtraction is capped so that the unsigned total cannot wrap below zero.
    cache.total_bytes -= std::min(cache.total_bytes, it->second.bytes);
    cache.entries.erase(it);
}

// The least recently used entry not used in this frame or the one before.
std::optional<PictureTextureKey> oldest_evictable(const PictureTextureCache& cache,
                                                  std::uint64_t now) {
    std::optional<PictureTextureKey> oldest;
    std::uint64_t frame = 0;
    for (const auto& [key, entry] : cache.entries) {
        // At frame 10 an entry last used in frame 9 stays and one from frame 8 may go. Adding on
        // the left avoids now - 1, which would wrap at frame 0.
        if (entry.last_used + 1 >= now) continue;
        if (!oldest || entry.last_used < frame) {
            oldest = key;
            frame = entry.last_used;
        }
    }
    return oldest;
}

struct Decoded {
    std::optional<DecodedImage> image;
    std::uint32_t size = kServesAnySize;
};

// Returns the decoded image, shrunk if needed, with the largest class it can serve. A failure
// keeps kServesAnySize, so its cached entry answers later requests of every class and the bytes
// are not decoded again.
Decoded decode_for_class(std::span<const std::uint8_t> bytes, std::uint32_t size_class) {
    Decoded out;
    std::optional<DecodedImage> image = decode_image(bytes, kLimits);
    if (!image) return out;
    // Taken before the downscale because the choice of out.size below depends on the source's own
    // longest side.
    const std::uint32_t longest = std::max(image->width, image->height);
    if (longest > size_class) *image = downscale_to_fit(std::move(*image), size_class);
    // For class 768, a 3000 by 2000 source is shrunk and serves up to 768, while a 500 by 400 one
    // serves any size, since decoding it again would add no detail. The top class serves any size
    // too, as no larger class exists.
    out.size =
        longest <= size_class || size_class >= kPictureMaxClass ? kServesAnySize : size_class;
    out.image = std::move(image);
    return out;
}

}  // namespace

std::size_t PictureTextureKeyHash::operator()(const PictureTextureKey& k) const noexcept {
    // Mixes the same three fields that equality compares, so equal keys hash alike; a collision
    // costs only an extra comparison.
    std::uint64_t h = k.document * 0x9E3779B97F4A7C15ull;
    h ^= (std::uint64_t(k.picture) + 0x7F4A7C15ull + (h << 6) + (h >> 2));
    h ^= (k.length * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2));
    return static_cast<std::size_t>(h);
}

std::shared_ptr<PictureTextureCache> picture_texture_cache(toolkit::Context& context) {
    return context.memory().get_or_insert_shared<PictureTextureCache>(
        ids::kFloatingPictures, [] { return std::make_shared<PictureTextureCache>(); });
}

std::uint32_t picture_size_class(float points, float pixels_per_point,
                                 std::uint64_t max_texture_side) noexcept {
    const double t = std::ceil(double(points) * double(pixels_per_point));
    std::uint64_t n = kMinClass;
    // NaN, infinite and negative sizes keep the minimum class. The cap at 2^32 - 1 keeps the
    // conversion to an integer and the bit_ceil below within 64 bits.
    if ((std::isnormal(t) || t == 0) && t >= 0)
        n = static_cast<std::uint64_t>(std::min(t, 4294967295.0));
    if (n < kMinClass + 1) n = kMinClass;
    const std::uint64_t cap = std::clamp<std::uint64_t>(
        max_texture_side == 0 ? kPictureMaxClass : max_texture_side, 1, kPictureMaxClass);
    const std::uint64_t p = std::bit_ceil(n);
    // n = 150 gives p = 256 and 3p/4 = 192, which holds it; n = 200 needs the full 256. The steps
    // between powers of two waste fewer pixels, and rounding up at all means small zoom changes
    // seldom force a new decode.
    const std::uint64_t size_class = 3 * p / 4 >= n ? 3 * p / 4 : p;
    return static_cast<std::uint32_t>(std::min(cap, size_class));
}

TextureHandle picture_texture(toolkit::Context& context, std::uint64_t document,
                              const model::Image& picture, const ScreenRect& rect) {
    const std::uint32_t size_class =
        picture_size_class(std::max(rect.width(), rect.height()), context.pixels_per_point(),
                           context.frame_input().max_texture_side);
    const std::shared_ptr<PictureTextureCache> cache = picture_texture_cache(context);
    const std::lock_guard lock(cache->mutex);
    const std::uint64_t now = context.frame_number();
    const PictureTextureKey key{document, picture.id, picture.data.size()};

    if (const auto it = cache->entries.find(key); it != cache->entries.end()) {
        it->second.last_used = now;
        // A kept failure also returns here, with an empty handle, because its size is
        // kServesAnySize.
        if (it->second.size >= size_class) return it->second.texture;
        remove_entry(*cache, key);  // too small now: decoded again for the larger class
    }

    ++cache->decodes;
    Decoded decoded = decode_for_class(picture.data.view(), size_class);
    const std::uint64_t bytes =
        decoded.image ? std::uint64_t(decoded.image->width) * decoded.image->height * 4 : 0;
    // Asks whether one more entry with this many bytes would break either limit, hence the
    // comparison with the maximum minus one.
    const auto over = [&](std::uint64_t adding) {
        return cache->entries.size() > kPictureTextureMaxEntries - 1 ||
               cache->total_bytes + adding > kPictureTextureMaxBytes;
    };
    // Evicts one entry at a time until the new one fits. It stops early when the remaining entries
    // are all too recent, so the limits may still be exceeded afterwards.
    while (over(bytes) && !cache->entries.empty()) {
        const std::optional<PictureTextureKey> oldest = oldest_evictable(*cache, now);
        if (!oldest) break;
        remove_entry(*cache, *oldest);
    }

    PictureTextureEntry entry;
    entry.last_used = now;
    entry.size = decoded.size;
    if (decoded.image) {
        entry.texture =
            load_texture(context, "img" + std::to_string(picture.id), decoded.image->width,
                         decoded.image->height, decoded.image->rgba);
        // Bytes count only when the upload gave a texture; a failed picture takes up an entry but
        // no bytes.
        if (entry.texture) entry.bytes = bytes;
    }
    // Checked again because the loop may have stopped without making enough room, and because
    // entry.bytes can be 0 where the estimate was not. A texture returned here is decoded again on
    // the next call.
    if (over(entry.bytes)) return entry.texture;  // handed over alone: nothing is kept
    cache->total_bytes += entry.bytes;
    // Copied out first, since the entry is moved into the map on the next line.
    TextureHandle texture = entry.texture;
    cache->entries.insert_or_assign(key, std::move(entry));
    return texture;
}

void prune_picture_cache(toolkit::Context& context, const std::vector<std::uint64_t>& open) {
    const std::shared_ptr<PictureTextureCache> cache = picture_texture_cache(context);
    const std::lock_guard lock(cache->mutex);
    // The usual frame, with an unchanged list, ends here without walking the entries. The
    // comparison heeds order, so a reordered list runs the pass but removes nothing for it.
    if (open == cache->documents) return;
    std::erase_if(cache->entries, [&](const auto& item) {
        if (std::ranges::find(open, item.first.document) != open.end()) return false;
        // The total is adjusted inside the predicate, while the entry still exists to be read.
        cache->total_bytes -= std::min(cache->total_bytes, item.second.bytes);
        return true;
    });
    cache->documents = open;
}

}  // namespace calvix::ui::grid
