// ui/grid_cell/tests/cell_picture_test.cpp — pictures in cells: fitting and
// centring, the grey icon for pictures that cannot be shown, clipping, and
// the cache (decoded once per buffer, failures kept, room made oldest first).
#include "ui/grid_cell/cell_picture.h"

#include <gtest/gtest.h>

#include "ui/grid_cell/tests/image_samples.h"
#include "ui/grid_cell/tests/paint_list.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {
namespace {

using namespace testing;

// Paints cell pictures into a draw list while a recording loader and icon callback note what was
// asked of them, so no real texture or icon is needed. Tests then compare three things: the
// geometry, the recorded calls and the cache's counters. PictureFixture installs the loader before
// anything is painted, and next_frame moves the frame number on, which the eviction tests depend
// on.
struct IconCall {
    ScreenRect rect;
    std::uint8_t code;
    ScreenColor color;
};
// Global because record_icon is a plain function with no fixture to write to. The PictureFixture
// constructor empties it, so icons from an earlier test or loop pass are not counted.
std::vector<IconCall> g_icons;

void record_icon(ImDrawList&, const ScreenRect& rect, std::uint8_t code, ScreenColor color) {
    g_icons.push_back({rect, code, color});
}

// Each call makes a new shared buffer even for equal bytes, and the cache treats it as a different
// picture; a copy of the returned CellPicture keeps the same buffer.
model::CellPicture picture_of(Bytes bytes) {
    return model::CellPicture{model::SharedBytes(std::move(bytes)), "image/png", ""};
}

struct PictureFixture : PaintList {
    std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>();

    PictureFixture() {
        g_icons.clear();
        install_texture_loader(context, loader);
    }
    CellPainter icon_painter() {
        CellPainter p = painter();
        p.paint_icon = record_icon;
        return p;
    }
    std::shared_ptr<CellPictureCache> cache() { return cell_picture_cache(context); }
    // Starts a new toolkit frame and clears the list, so vertices and bounds cover only what is
    // painted afterwards. The reset restores the list's initial flags and empties its clip stack,
    // which is why both are set again after it.
    void next_frame() {
        context.end_frame();
        context.begin_frame({});
        list->_ResetForNewFrame();
        list->Flags = ImDrawListFlags_None;
        list->PushClipRectFullScreen();
    }
};

TEST(CellPicture, FitsCentredWithoutDistortion) {
    PictureFixture f;
    paint_cell_picture(f.icon_painter(), {0, 0, 200, 200}, picture_of(png_file(100, 50)));
    ASSERT_EQ(f.loader->loads.size(), 1u);
    EXPECT_EQ(f.loader->loads[0].name, "cell picture");
    EXPECT_TRUE(f.loader->loads[0].options.linear && f.loader->loads[0].options.clamp);
    EXPECT_FALSE(f.loader->loads[0].options.mipmaps);
    ASSERT_EQ(f.vertices(), 4);
    const ScreenRect b = f.bounds();
    // Scaled by 2 to 200 by 100, the largest size of the same shape that fits, leaving 100 points
    // of height to split.
    EXPECT_EQ(b, (ScreenRect{0, 50, 200, 150}));  // 50 free above and below
    EXPECT_TRUE(g_icons.empty());
    EXPECT_EQ(f.cache()->total_bytes, 100u * 50 * 4);

    f.next_frame();  // small pictures are enlarged too
    paint_cell_picture(f.icon_painter(), {10, 10, 30, 20}, picture_of(png_file(4, 4)));
    // The cell is 20 by 10, so the height limits the scale to 2.5; the 10 by 10 result is centred
    // between x = 15 and 25.
    EXPECT_EQ(f.bounds(), (ScreenRect{15, 10, 25, 20}));
}

TEST(CellPicture, PicturesThatCannotBeShownDrawTheGreyIconUndecoded) {
    Bytes padded = png_file(4, 4);  // decodable, but its file is over 16 MiB
    // One byte over the limit. The zeros come after the end of the image, so file size is the only
    // reason for refusing it.
    padded.resize((16u << 20) + 1);
    // The cases vary the format, the side length, the pixel count (5000 by 4000 is 20 million) and
    // the file size.
    const Bytes cases[] = {gif_file(), png_file(9000, 10), jpeg_header_only(5000, 4000), padded};
    for (const Bytes& bytes : cases) {
        PictureFixture f;
        paint_cell_picture(f.icon_painter(), {10, 20, 110, 70}, picture_of(bytes));
        ASSERT_EQ(g_icons.size(), 1u) << bytes.size();
        // The icon's rectangle is the cell's inset by 2 points on each side.
        EXPECT_EQ(g_icons[0].rect, (ScreenRect{12, 22, 108, 68}));
        EXPECT_EQ(g_icons[0].code, kPictureIcon);
        EXPECT_EQ(g_icons[0].color, opaque_hex(0x8A8A8A));
        EXPECT_EQ(f.cache()->decodes, 0u);  // refused by the header alone
        EXPECT_TRUE(f.loader->loads.empty());
        ASSERT_EQ(f.cache()->entries.size(), 1u);  // kept as failed
        EXPECT_EQ(f.cache()->total_bytes, 0u);
    }
}

TEST(CellPicture, NothingForEmptyOrUnseenCells) {
    PictureFixture f;
    CellPainter p = f.icon_painter();
    p.clip = {0, 0, 100, 100};
    const model::CellPicture pic = picture_of(png_file(10, 10));
    paint_cell_picture(p, {10, 10, 10, 50}, pic);   // no width
    paint_cell_picture(p, {10, 10, 50, 10}, pic);   // no height
    paint_cell_picture(p, {101, 0, 150, 50}, pic);  // beyond the clip
    EXPECT_EQ(f.vertices(), 0);
    // No entry means that these cells were skipped before the cache was consulted, not merely left
    // undrawn.
    EXPECT_TRUE(f.cache()->entries.empty());
    paint_cell_picture(p, {100, 0, 150, 50}, pic);  // touching counts as meeting
    EXPECT_EQ(f.cache()->entries.size(), 1u);
}

TEST(CellPicture, ClippedToTheQuadrantAndItsCell) {
    PictureFixture f;
    CellPainter p = f.icon_painter();
    p.clip = {0, 0, 100, 100};
    paint_cell_picture(p, {50, 80, 150, 130}, picture_of(png_file(10, 5)));
    const ImDrawCmd* image_cmd = nullptr;
    // Keeps the last command that has elements, since changing the clip rectangle can leave empty
    // commands in the buffer.
    for (const ImDrawCmd& cmd : f.list->CmdBuffer)
        if (cmd.ElemCount > 0) image_cmd = &cmd;
    ASSERT_NE(image_cmd, nullptr);
    // The clip is the overlap of the cell (50, 80, 150, 130) with the quadrant (0, 0, 100, 100).
    // In ImGui's ClipRect, z and w hold the right and bottom edges.
    EXPECT_EQ(image_cmd->ClipRect.x, 50);
    EXPECT_EQ(image_cmd->ClipRect.y, 80);
    EXPECT_EQ(image_cmd->ClipRect.z, 100);
    EXPECT_EQ(image_cmd->ClipRect.w, 100);
}

TEST(CellPicture, OneBufferDecodesOnceANewBufferAgain) {
    PictureFixture f;
    const Bytes bytes = png_file(8, 8);
    const model::CellPicture shared = picture_of(bytes);
    // Ten cells in each of three frames make thirty paints of one buffer, yet a single decode and
    // upload.
    for (int frame = 0; frame < 3; ++frame) {
        for (float x = 0; x < 500; x += 50)
            paint_cell_picture(f.icon_painter(), {x, 0, x + 50, 50}, shared);
        f.next_frame();
    }
    EXPECT_EQ(f.cache()->decodes, 1u);
    EXPECT_EQ(f.loader->loads.size(), 1u);
    const model::CellPicture copy = shared;  // another version sharing the buffer
    paint_cell_picture(f.icon_painter(), {0, 0, 50, 50}, copy);
    EXPECT_EQ(f.cache()->decodes, 1u);
    paint_cell_picture(f.icon_painter(), {0, 0, 50, 50}, picture_of(bytes));  // equal bytes
    EXPECT_EQ(f.cache()->decodes, 2u);
}

TEST(CellPicture, ABrokenPictureIsDecodedOnce) {
    PictureFixture f;
    Bytes broken = png_file(30, 30);
    // Cutting the tail leaves the header intact, so the picture passes the header check and fails
    // only while decoding. That is why one decode is counted here, unlike for pictures refused by
    // their header.
    broken.resize(broken.size() - 20);
    const model::CellPicture pic = picture_of(broken);
    for (int frame = 0; frame < 4; ++frame) {
        paint_cell_picture(f.icon_painter(), {0, 0, 50, 50}, pic);
        f.next_frame();
    }
    EXPECT_EQ(f.cache()->decodes, 1u);
    // The icon is drawn in each of the four frames; only the decoding is spared by the kept
    // failure.
    EXPECT_EQ(g_icons.size(), 4u);
    EXPECT_TRUE(f.loader->loads.empty());
}

TEST(CellPicture, ADeadBuffersAddressIsNotTakenForTheNewOne) {
    PictureFixture f;
    const model::CellPicture pic = picture_of(png_file(6, 6));
    {
        // An entry at this address left by a buffer that is gone.
        const std::lock_guard lock(f.cache()->mutex);
        // Planted under the new buffer's address with a texture, but with nothing that ties it to
        // that buffer, so a matching address alone must not count as a hit.
        CellPictureEntry stale;
        stale.texture = std::make_shared<Texture>();
        stale.bytes = 4;
        f.cache()->total_bytes = 4;
        f.cache()->entries.emplace(pic.data.view().data(), std::move(stale));
    }
    paint_cell_picture(f.icon_painter(), {0, 0, 60, 60}, pic);
    EXPECT_EQ(f.cache()->decodes, 1u);
    EXPECT_EQ(f.loader->loads.size(), 1u);
    // 6 * 6 * 4 = 144: the 4 bytes of the stale entry have been taken off the total.
    EXPECT_EQ(f.cache()->total_bytes, 6u * 6 * 4);
}

TEST(CellPicture, AFullCacheOfFreshEntriesWaitsForALaterFrame) {
    PictureFixture f;
    // Only the addresses matter, as distinct keys that cannot collide with a picture's buffer; the
    // characters are never read.
    static char keys[kCellPictureMaxEntries];
    {
        // The lock lasts only for this block and is released before the paint call uses the cache.
        const std::lock_guard lock(f.cache()->mutex);
        for (std::size_t i = 0; i < kCellPictureMaxEntries; ++i)
            f.cache()->entries[&keys[i]].last_used = f.context.frame_number();
    }
    const model::CellPicture pic = picture_of(png_file(5, 5));
    paint_cell_picture(f.icon_painter(), {0, 0, 50, 50}, pic);
    EXPECT_EQ(g_icons.size(), 1u);  // shown as failed this frame
    // The refused picture is not stored as a failure, so a later frame can try it again.
    EXPECT_EQ(f.cache()->entries.size(), kCellPictureMaxEntries);
    // Room is looked for before decoding, so no work is spent on a picture that cannot be kept.
    EXPECT_EQ(f.cache()->decodes, 0u);

    f.next_frame();  // the others were used in the frame before: still kept
    paint_cell_picture(f.icon_painter(), {0, 0, 50, 50}, pic);
    EXPECT_EQ(g_icons.size(), 2u);
    {
        // One of them was last used long ago.
        const std::lock_guard lock(f.cache()->mutex);
        // By the next frame the other entries are old enough to go as well, but one removal makes
        // enough room, and a last use at frame 0 makes this the oldest.
        f.cache()->entries[&keys[7]].last_used = 0;
    }
    f.next_frame();
    paint_cell_picture(f.icon_painter(), {0, 0, 50, 50}, pic);
    EXPECT_EQ(g_icons.size(), 2u);
    EXPECT_EQ(f.cache()->decodes, 1u);
    EXPECT_EQ(f.cache()->entries.count(&keys[7]), 0u);  // the oldest made room
    EXPECT_EQ(f.cache()->entries.size(), kCellPictureMaxEntries);
}

TEST(CellPicture, OldestEvictablePicture) {
    CellPictureCache cache;
    static char a, b, c;
    cache.entries[&a].last_used = 5;
    cache.entries[&b].last_used = 3;
    cache.entries[&c].last_used = 9;
    // At frame 10 the entries from frames 5 and 3 qualify, and the older wins; the one from frame
    // 9 was used in the frame before.
    EXPECT_EQ(oldest_evictable_picture(cache, 10), &b);
    EXPECT_EQ(oldest_evictable_picture(cache, 4), std::nullopt);  // 3 + 1 is not below 4
    // The earliest frame at which b may go: 3 + 1 is below 5, while the entry from frame 5 itself
    // is still in use.
    EXPECT_EQ(oldest_evictable_picture(cache, 5), &b);
    EXPECT_EQ(oldest_evictable_picture(CellPictureCache{}, 100), std::nullopt);
}

}  // namespace
}  // namespace calvix::ui::grid
