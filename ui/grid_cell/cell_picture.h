// ui/grid_cell/cell_picture.h — pictures placed in cells: decoded once per
// picture buffer into a texture kept as long as the toolkit context, drawn
// scaled to fit the cell, centred, without distortion; a picture that
// cannot be shown draws the grey picture icon.
//
// The cache knows a picture by the identity of its shared byte buffer: the
// workbook versions that share a buffer share the entry, and a new buffer
// (even with equal bytes) is decoded anew. A failed picture is kept as a
// failed entry, so it is not decoded again every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "model/cells/cell_picture.h"
#include "ui/grid_cell/cell_painter.h"
#include "ui/grid_cell/texture.h"
#include "ui/limits.h"

namespace calvix::ui::grid {

// The icon code of the picture icon, and the grey it is drawn in.
inline constexpr std::uint8_t kPictureIcon = 66;
inline constexpr ScreenColor kPictureIconGrey = opaque_hex(0x8A8A8A);

struct CellPictureEntry {
    TextureHandle texture;  // none: the failed mark
    std::uint64_t bytes = 0;
    std::uint64_t last_used = 0;  // frame number
    // The buffer the entry was made for: a dead buffer whose address came
    // back for a new one is a different picture.
    std::weak_ptr<const void> buffer;
};

struct CellPictureCache {
    std::mutex mutex;
    std::unordered_map<const void*, CellPictureEntry> entries;  // by buffer identity
    std::uint64_t total_bytes = 0;
    std::uint64_t decodes = 0;  // decodings attempted (accounting)
};

// The context's cache ("calvix.cell_pictures"), made empty on first use.
std::shared_ptr<CellPictureCache> cell_picture_cache(toolkit::Context& context);

// The key of the least recently used entry not used in frame `now` or the
// one before; none when every entry is that fresh.
std::optional<const void*> oldest_evictable_picture(const CellPictureCache& cache,
                                                    std::uint64_t now);

// Draws the picture into the cell's rectangle (needs a painter with a
// context).
void paint_cell_picture(const CellPainter& painter, const ScreenRect& cell,
                        const model::CellPicture& picture);

}  // namespace calvix::ui::grid
