// ui/grid_cell/tests/picture_texture_test.cpp — floating picture textures:
// size classes, re-decoding only for a larger class, failures kept,
// least-recently-used eviction, and pruning by open documents.
#include "ui/grid_cell/picture_texture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/grid_cell/tests/image_samples.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {
namespace {

using namespace testing;

// Follows a floating picture from its bytes to a cached texture. TextureFixture keeps a frame open
// on a context that holds a RecordingLoader, so a test reads what was made from loads, what was
// let go from released, and what is held from the cache's entries, byte total and decode count.
// The cache belongs to the context, and frame numbers decide what may be evicted, which is why the
// tests step through frames.
TEST(PictureTexture, SizeClasses) {
    // Classes run 64, 96, 128, 192, 256 and so on up to 4096, and the first one not below points ×
    // ppp is taken: 100 × 2 = 200 gives 256. A cap of 0 means no limit from the renderer.
    // Negative, NaN and infinite sizes fall to 64, while a huge finite size gets the largest
    // class.
    const struct {
        float points, ppp;
        std::uint64_t max_side;
        std::uint32_t size_class;
    } cases[] = {
        {150, 1, 0, 192},      {10, 1, 0, 64},       {0, 1, 0, 64},       {64, 1, 0, 64},
        {65, 1, 0, 96},        {96.5f, 1, 0, 128},   {100, 2, 0, 256},    {400, 1, 0, 512},
        {3000, 1, 2048, 2048}, {5000, 1, 0, 4096},   {1e30f, 1, 0, 4096}, {-5, 1, 0, 64},
        {NAN, 1, 0, 64},       {INFINITY, 1, 0, 64}, {700, 1, 1, 1},      {1500, 1, 99999, 1536},
    };
    for (const auto& c : cases)
        EXPECT_EQ(picture_size_class(c.points, c.ppp, c.max_side), c.size_class)
            << c.points << " × " << c.ppp << " cap " << c.max_side;
}

struct TextureFixture {
    toolkit::Context context;
    std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>();

    TextureFixture() {
        install_texture_loader(context, loader);
        context.begin_frame({});
    }
    ~TextureFixture() { context.end_frame(); }

    // Closes the open frame before beginning the next, so one frame is open at any time and the
    // destructor has one to end.
    void next_frame(std::uint64_t max_texture_side = 0) {
        context.end_frame();
        toolkit::RawInput input;
        input.max_texture_side = max_texture_side;
        context.begin_frame(input);
    }
    std::shared_ptr<PictureTextureCache> cache() { return picture_texture_cache(context); }

    static model::Image picture(std::uint32_t id, Bytes bytes) {
        model::Image img;
        img.id = id;
        img.data = model::SharedBytes(std::move(bytes));
        return img;
    }
    TextureHandle show(std::uint64_t doc, const model::Image& img, float width, float height) {
        return picture_texture(context, doc, img, {0, 0, width, height});
    }
};

TEST(PictureTexture, DecodesForTheClassAndAgainOnlyForALargerOne) {
    TextureFixture f;
    const model::Image img = TextureFixture::picture(7, png_file(300, 200));
    // Width 150 falls in class 192, so 300 × 200 shrinks by 0.64 to 192 × 128.
    TextureHandle t = f.show(1, img, 150, 100);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 192u);
    EXPECT_EQ(t->height, 128u);
    ASSERT_EQ(f.loader->loads.size(), 1u);
    EXPECT_EQ(f.loader->loads[0].name, "img7");
    const PictureTextureKey key{1, 7, img.data.size()};
    EXPECT_EQ(f.cache()->entries.at(key).size, 192u);
    EXPECT_EQ(f.cache()->total_bytes, 192u * 128 * 4);

    t = f.show(1, img, 400, 100);  // class 512 ≥ 300: full size, serves any size
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 300u);
    EXPECT_EQ(f.cache()->entries.at(key).size, kServesAnySize);
    EXPECT_EQ(f.cache()->total_bytes, 300u * 200 * 4);
    // Assigning the new handle to t dropped the last reference to the old texture, since the cache
    // had already replaced its entry.
    EXPECT_EQ(*f.loader->released, 1);  // the smaller texture went

    // The full-size texture answers smaller and larger requests alike, so neither loads nor
    // decodes grow past two.
    for (const float w : {150.0f, 1000.0f, 10.0f}) f.show(1, img, w, w);
    EXPECT_EQ(f.loader->loads.size(), 2u);
    EXPECT_EQ(f.cache()->decodes, 2u);
}

TEST(PictureTexture, TheRenderersLimitCapsTheClass) {
    TextureFixture f;
    // The limit travels with the frame's input, so a new frame has to begin before the picture is
    // shown. Width 5000 becomes 2048, and height 50 × 2048 / 5000 = 20.48 becomes 20.
    f.next_frame(2048);
    const TextureHandle t = f.show(1, TextureFixture::picture(1, png_file(5000, 50)), 3000, 30);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 2048u);
    EXPECT_EQ(t->height, 20u);
}

TEST(PictureTexture, FailuresAreKeptAndNotRetried) {
    TextureFixture f;
    const model::Image cases[] = {
        TextureFixture::picture(1, png_file(20000, 2)),            // a side over 16,384
        TextureFixture::picture(2, png_header_only(10000, 7000)),  // 70,000,000 pixels
        TextureFixture::picture(3, gif_file()),
    };
    for (const model::Image& img : cases) {
        // Three frames per picture but three decodes in total: the failed entry is found again and
        // answers with an empty handle.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(f.show(1, img, 100, 100)) << img.id;
            f.next_frame();
        }
        const PictureTextureEntry& e =
            f.cache()->entries.at(PictureTextureKey{1, img.id, img.data.size()});
        EXPECT_FALSE(e.texture);
        EXPECT_EQ(e.bytes, 0u);
        // A failure is marked as serving any size, so a request for a larger class does not decode
        // again either.
        EXPECT_EQ(e.size, kServesAnySize);
    }
    EXPECT_EQ(f.cache()->decodes, 3u);
    EXPECT_TRUE(f.loader->loads.empty());
}

TEST(PictureTexture, EvictsTheLeastRecentlyUsedButNothingFresh) {
    TextureFixture f;
    auto& cache = *f.cache();
    // Entries are planted without a texture. The byte total must be raised along with them,
    // because the cache keeps it as a separate sum.
    const auto add = [&](std::uint32_t id, std::uint64_t bytes, std::uint64_t last_used) {
        PictureTextureEntry e;
        e.bytes = bytes;
        e.last_used = last_used;
        cache.entries[PictureTextureKey{9, id, 1}] = e;
        cache.total_bytes += bytes;
    };
    // Frame numbers are unsigned, so some frames must pass before now − 3 is taken.
    for (int i = 0; i < 5; ++i) f.next_frame();
    const std::uint64_t now = f.context.frame_number();
    add(100, 60u << 20, now - 3);  // oldest
    add(101, 60u << 20, now - 2);  // older than the frame before
    add(102, 8u << 20, now - 1);   // used in the frame before: never evicted

    // 64 × 64 × 4 more bytes do not fit in 128 MiB: the oldest goes.
    const model::Image img = TextureFixture::picture(1, png_file(64, 64));
    // The planted entries fill the 128 MiB exactly. Dropping number 100 leaves 68 MiB, which is
    // room enough, so number 101 stays although it could be evicted too.
    ASSERT_TRUE(f.show(1, img, 64, 64));
    EXPECT_EQ(cache.entries.count(PictureTextureKey{9, 100, 1}), 0u);
    EXPECT_EQ(cache.entries.count(PictureTextureKey{9, 101, 1}), 1u);
    EXPECT_EQ(cache.total_bytes, (68u << 20) + 64 * 64 * 4);

    // Everything fresh: the texture is made and handed over, nothing kept.
    cache.entries[PictureTextureKey{9, 101, 1}].last_used = now;
    // Growing entry 102 brings the total to 128 MiB plus 16,384 bytes, with every entry used in
    // this frame or the one before.
    cache.entries[PictureTextureKey{9, 102, 1}].bytes += 60u << 20;
    cache.total_bytes += 60u << 20;
    const model::Image big = TextureFixture::picture(2, png_file(64, 64));
    TextureHandle handed = f.show(1, big, 64, 64);
    ASSERT_TRUE(handed);
    EXPECT_EQ(cache.entries.count(PictureTextureKey{1, 2, big.data.size()}), 0u);
    const int released = *f.loader->released;
    handed.reset();  // the caller's handle was the only one
    EXPECT_EQ(*f.loader->released, released + 1);
}

TEST(PictureTexture, PruneDropsClosedDocuments) {
    TextureFixture f;
    const model::Image a = TextureFixture::picture(1, png_file(10, 10));
    const model::Image b = TextureFixture::picture(2, png_file(20, 10));
    f.show(1, a, 10, 10);
    f.show(2, b, 10, 10);
    prune_picture_cache(f.context, {1, 2});
    EXPECT_EQ(f.cache()->entries.size(), 2u);
    prune_picture_cache(f.context, {2});
    EXPECT_EQ(f.cache()->entries.size(), 1u);
    EXPECT_EQ(f.cache()->total_bytes, 20u * 10 * 4);
    // The handles returned by show were discarded, so the cache held the only reference and
    // pruning released the texture at once.
    EXPECT_EQ(*f.loader->released, 1);
    EXPECT_EQ(f.cache()->documents, (std::vector<std::uint64_t>{2}));
}

}  // namespace
}  // namespace calvix::ui::grid
