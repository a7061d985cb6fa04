// ui/control/tests/png_encode_test.cpp — PNG encoding read back with libpng,
// the file write that never spoils an existing file, and the reply records.
#include "ui/control/png_encode.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ui/control/screenshot_reply.h"
#include "ui/control/tests/png_decode.h"

namespace calvix::ui::control {
namespace {

namespace fs = std::filesystem;

using Decoded = testing::DecodedPng;
using testing::decode_png;

TEST(PngEncode, RoundTripKeepsEveryPixelIncludingAlpha) {
    const std::uint32_t w = 37, h = 11;
    std::vector<std::uint8_t> rgba(w * h * 4);
    // The `i / 13` term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is 1792 + 19, which wraps to 19. A shifted or swapped row therefore shows, and alpha
    // varies like the colours.
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
    const auto png = encode_png_rgba(rgba, w, h);
    ASSERT_TRUE(png) << png.error();
    // A failed decode comes back with width and height 0 and no pixels, so the comparisons below
    // catch it.
    const Decoded back = decode_png(*png);
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.rgba, rgba);
}

// The 16 bytes hold four RGBA pixels. 3x1 needs only 12 and is still refused, so the size must
// match exactly, not merely fit.
TEST(PngEncode, RefusesSizesThatDoNotMatchThePixels) {
    std::vector<std::uint8_t> rgba(16);
    EXPECT_FALSE(encode_png_rgba(rgba, 3, 1));
    EXPECT_FALSE(encode_png_rgba(rgba, 0, 4));
    EXPECT_TRUE(encode_png_rgba(rgba, 2, 2));
}

class FileWrite : public ::testing::Test {
  protected:
    void SetUp() override {
        // `mkdtemp` writes the chosen name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/calvix-shot-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // A failed assertion can leave a test while the folder is still at mode 0500, and its
        // entries could not be removed then. The `ec` overloads keep a cleanup error from
        // throwing.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    static std::string read_all(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir_;
};

TEST_F(FileWrite, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    const std::string path = dir_ + "/shot.png";
    // Longer than the three new bytes, so an overwrite that did not truncate would leave a tail.
    std::ofstream(path) << "old content that is longer";
    const std::uint8_t bytes[] = {1, 2, 3};
    ASSERT_TRUE(write_file_replacing(path, bytes));
    EXPECT_EQ(read_all(path), std::string("\x01\x02\x03", 3));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileWrite, FailureLeavesTheExistingFileWhole) {
    const std::string path = dir_ + "/shot.png";
    std::ofstream(path) << "keep me";
    const std::uint8_t bytes[] = {1, 2, 3};
    // Root passes over the permission bits, so this half would not fail for it.
    if (::geteuid() != 0) {
        // A folder we may not write to: the temporary file cannot be made.
        ASSERT_EQ(::chmod(dir_.c_str(), 0500), 0);
        const auto r = write_file_replacing(path, bytes);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), "Permission denied");
        ::chmod(dir_.c_str(), 0700);
    }
    // The target is a directory: the rename fails after the data was written.
    const std::string folder = dir_ + "/a-folder";
    fs::create_directory(folder);
    std::ofstream(folder + "/inside") << "x";
    const auto r = write_file_replacing(folder, bytes);
    ASSERT_FALSE(r);
    EXPECT_FALSE(r.error().empty());
    EXPECT_EQ(read_all(path), "keep me");
    EXPECT_TRUE(fs::is_directory(folder));
    // No temporary file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
    // A path in a folder that does not exist gives the system's text.
    EXPECT_EQ(write_file_replacing(dir_ + "/no/such/shot.png", bytes).error(),
              "No such file or directory");
}

TEST(ScreenshotReply, RequestIdIsSetOnObjectsOnly) {
    EXPECT_EQ(with_request_id({{"ok", true}}, 7).dump(), R"({"ok":true,"request":7})");
    // A `request` already present is replaced: 3 becomes 7. Keys dump in sorted order, whatever
    // order they were set in.
    EXPECT_EQ(with_request_id({{"request", 3}, {"ok", true}}, 7).dump(),
              R"({"ok":true,"request":7})");
    EXPECT_EQ(with_request_id({{"ok", true}, {"result", 1}}, 7).dump(),
              R"({"ok":true,"request":7,"result":1})");
    for (const nlohmann::json& other :
         {nlohmann::json("text"), nlohmann::json(), nlohmann::json::array({1})}) {
        EXPECT_EQ(with_request_id(other, 7), other);
    }
    // The largest 64-bit id must print digit for digit; passing through a double would round it up
    // to 2^64.
    EXPECT_EQ(screenshot_error_reply("", UINT64_MAX).dump(),
              R"({"error":"","ok":false,"request":18446744073709551615})");
}

}  // namespace
}  // namespace calvix::ui::control
