// Tests of the screen capture request: the image checks, one result handed
// out once, and late images after a cancel or a destroyed request.
#include "ostrel-libs/ui/capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace ostrel::ui {
namespace {

// An image of w × h pixels whose bytes `owner` keeps; `pixels` may differ.
CaptureImage image_of(std::uint64_t w, std::uint64_t h, std::size_t pixels) {
    // One shared vector is both the storage and the owner, so the span stays valid as long as some
    // copy of `owner` lives. The byte count comes from `pixels`, not from w × h: image_of(2, 2, 3)
    // gives 12 bytes for a four-pixel size.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(pixels * 4, 0x7F);
    return {w, h, std::span<const std::uint8_t>(*bytes), bytes};
}

TEST(CaptureCheck, ErrorsInTheirOrderWithTheirTexts) {
    using Kind = CaptureError::Kind;
    struct Case {
        std::uint64_t w, h;
        std::size_t pixels;
        std::uint64_t max_bytes;
        std::optional<Kind> error;
        std::string_view text;
    };
    const std::uint64_t big = std::uint64_t{1} << 31;
    // The two overflow rows fail at different steps. 2^31 × 2^31 is 2^62 pixels, which fits in 64
    // bits, but four bytes for each make 2^64, which does not; UINT64_MAX × 2 overflows in the
    // pixel count itself. Both hold no pixels, so they also show that overflow is reported before
    // a count mismatch.
    const Case cases[] = {
        {0, 0, 0, 100, Kind::PixelCountMismatch, "screenshot has 0 pixels for its 0×0 dimensions"},
        {0, 5, 3, 100, Kind::PixelCountMismatch, "screenshot has 3 pixels for its 0×5 dimensions"},
        {big, big, 0, UINT64_MAX, Kind::DimensionsOverflow,
         "screenshot dimensions 2147483648×2147483648 overflow the checked pixel or byte count"},
        {UINT64_MAX, 2, 0, UINT64_MAX, Kind::DimensionsOverflow, ""},
        {2, 2, 3, 100, Kind::PixelCountMismatch, "screenshot has 3 pixels for its 2×2 dimensions"},
        {2, 2, 4, 16, std::nullopt, ""},  // exactly the limit passes
        {2, 2, 4, 15, Kind::TooLarge, "screenshot uses 16 bytes, over the 15-byte per-image limit"},
    };
    for (const Case& c : cases) {
        const CaptureResult r = check_capture_image(image_of(c.w, c.h, c.pixels), c.max_bytes);
        // The case ends here on success, since a result that holds an image has no error to read
        // below.
        if (!c.error) {
            EXPECT_TRUE(r) << c.w << "x" << c.h;
            continue;
        }
        ASSERT_FALSE(r) << c.w << "x" << c.h;
        EXPECT_EQ(r.error().kind, *c.error);
        if (!c.text.empty()) {
            EXPECT_EQ(r.error().text(), c.text);
        }
    }
    // Bytes that are not whole pixels do not match.
    auto odd = std::make_shared<std::vector<std::uint8_t>>(17);
    // 17 bytes are four pixels and one byte over; a check that only divided by four would take
    // them for a full 2 × 2 image.
    EXPECT_FALSE(check_capture_image({2, 2, std::span<const std::uint8_t>(*odd), odd}, 100));
}

TEST(CaptureRequestTest, OneResultHandedOutOnceWithARepaint) {
    int repaints = 0;
    auto [request, callback] = request_capture([&] { ++repaints; }, 7, 1 << 20);
    EXPECT_EQ(request.viewport(), 7u);
    EXPECT_FALSE(request.try_take());  // not delivered yet
    CaptureImage image = image_of(3, 2, 6);
    // The address is read before the move, for comparison with the image handed out later.
    const void* pixels = image.rgba.data();
    callback(std::move(image));
    EXPECT_EQ(repaints, 1);
    auto taken = request.try_take();
    ASSERT_TRUE(taken);
    ASSERT_TRUE(*taken);
    EXPECT_EQ((*taken)->rgba.data(), pixels);  // shared, not copied
    EXPECT_FALSE(request.try_take());
    callback(image_of(3, 2, 6));  // a second delivery is dropped
    EXPECT_EQ(repaints, 1);
    EXPECT_FALSE(request.try_take());
}

TEST(CaptureRequestTest, LateImagesAreReleasedWithoutARepaint) {
    int repaints = 0;
    // A weak handle watches the pixels without keeping them alive, so expired() is true only when
    // the last owner is gone.
    std::weak_ptr<const void> held;
    {
        auto [request, callback] = request_capture([&] { ++repaints; }, 1, 1 << 20);
        request.cancel();
        request.cancel();  // harmless twice
        CaptureImage image = image_of(1, 1, 1);
        held = image.owner;
        // Moved, not copied: a reference left in the local would keep the bytes alive and fail the
        // next check.
        callback(std::move(image));
        EXPECT_TRUE(held.expired());
        EXPECT_EQ(repaints, 0);
        EXPECT_FALSE(request.try_take());
    }
    CaptureCallback late;
    {
        auto [request, callback] = request_capture([&] { ++repaints; }, 1, 1 << 20);
        // The copy outlives the block, while the request and the first callback are destroyed at
        // its end.
        late = callback;
    }
    CaptureImage image = image_of(1, 1, 1);
    held = image.owner;
    late(std::move(image));
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(repaints, 0);
}

TEST(CaptureRequestTest, CancellingAReadySlotReleasesTheImage) {
    auto [request, callback] = request_capture({}, 1, 1 << 20);
    CaptureImage image = image_of(2, 1, 2);
    std::weak_ptr<const void> held = image.owner;
    callback(std::move(image));
    EXPECT_FALSE(held.expired());
    request.cancel();
    EXPECT_TRUE(held.expired());
    EXPECT_FALSE(request.try_take());
}

TEST(CaptureRequestTest, AnErrorIsDeliveredLikeAnImage) {
    // The limit is 8 bytes and the image takes 2 × 2 × 4 = 16, so delivery turns it into an error.
    auto [request, callback] = request_capture({}, 1, 8);
    callback(image_of(2, 2, 4));
    auto taken = request.try_take();
    ASSERT_TRUE(taken);
    // The outer optional says that something was delivered; the inner result says whether it is an
    // image.
    ASSERT_FALSE(*taken);
    EXPECT_EQ(taken->error().kind, CaptureError::Kind::TooLarge);
}

}  // namespace
}  // namespace ostrel::ui
