// model/tests/shared_bytes_test.cpp — shared picture bytes: copies share one
// storage, equality looks at the bytes.
#include "model/shared_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/objects/picture.h"

namespace calvix::model {
namespace {

TEST(SharedBytesTest, CopiesShareStorage) {
    const SharedBytes a(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'});
    const SharedBytes b = a;
    EXPECT_TRUE(b.same(a));
    EXPECT_EQ(b.view().data(), a.view().data());
    EXPECT_EQ(b.size(), 4u);

    // A copied picture record shares its bytes with the original.
    Image image{7, Anchor{}, a, "image/png", ""};
    const Image copy = image;
    EXPECT_TRUE(copy.data.same(image.data));
}

TEST(SharedBytesTest, EqualityByContent) {
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    const SharedBytes a(bytes);
    const SharedBytes b{std::span<const std::uint8_t>(bytes)};
    EXPECT_FALSE(a.same(b));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, SharedBytes(std::vector<std::uint8_t>{1, 2}));
    EXPECT_NE(a, SharedBytes(std::vector<std::uint8_t>{1, 2, 4}));
    EXPECT_NE(a, SharedBytes());
    // No bytes: empty, whichever way it was made.
    EXPECT_TRUE(SharedBytes(std::vector<std::uint8_t>{}).empty());
    EXPECT_EQ(SharedBytes(std::vector<std::uint8_t>{}), SharedBytes());
    EXPECT_TRUE(SharedBytes().view().empty());
}

}  // namespace
}  // namespace calvix::model
