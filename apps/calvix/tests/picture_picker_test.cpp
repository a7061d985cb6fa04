// apps/calvix/tests/picture_picker_test.cpp — the asynchronous picture
// picker: a file of exactly 16 MiB is read whole, one byte more is marked
// too large, an unreadable path gives its reason, and the thread's pick
// lands in the slot it was handed.
#include "apps/calvix/picture_picker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

namespace calvix::app {
namespace {

struct TempDir {
    // The process id keeps test programs running side by side out of each other's directory. Tests
    // within one process get the same path, and each removes it with all its files when its
    // TempDir goes.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("calvix-picture-" + std::to_string(::getpid()));
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const char* name, std::size_t size) const {
        const auto p = path / name;
        std::ofstream out(p, std::ios::binary);
        // The file is written in pieces of 1 MiB, the last one cut to what is left: a size of 16
        // MiB + 1 takes sixteen full chunks and then a single byte. The stream closes as the
        // function returns, so the caller gets the path of a finished file.
        const std::string chunk(1 << 20, 'x');
        for (std::size_t left = size; left > 0;) {
            const std::size_t n = std::min(left, chunk.size());
            out.write(chunk.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
        return p.string();
    }
};

TEST(PicturePicker, SixteenMebibytesPassAndOneByteMoreIsTooLarge) {
    TempDir dir;
    struct Case {
        const char* name;
        std::size_t size;
        bool too_large;
    };
    for (const Case c : {Case{"exact.png", ui::kMaxPictureBytes, false},
                         Case{"over.png", ui::kMaxPictureBytes + 1, true},
                         Case{"far.png", ui::kMaxPictureBytes + (5 << 20), true}}) {
        SCOPED_TRACE(c.name);
        const ui::PicturePick pick = read_picked_picture(dir.file(c.name, c.size));
        EXPECT_EQ(pick.file_name, c.name);
        EXPECT_EQ(pick.too_large, c.too_large);
        // A file over the limit comes back flagged and without bytes, and its error stays empty:
        // being too large is told apart from being unreadable.
        EXPECT_EQ(pick.bytes.size(), c.too_large ? 0 : c.size);
        EXPECT_TRUE(pick.error.empty()) << pick.error;
    }
}

TEST(PicturePicker, AFifoOrAMissingFileGivesItsReason) {
    TempDir dir;
    const std::string fifo = (dir.path / "pipe.png").string();
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait forever; the
    // reader has to give its reason without waiting for a writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, (dir.path / "missing.png").string()}) {
        const ui::PicturePick pick = read_picked_picture(path);
        EXPECT_FALSE(pick.error.empty()) << path;
        EXPECT_FALSE(pick.too_large);
        EXPECT_TRUE(pick.bytes.empty());
    }
}

// The thread pushes exactly one answer whatever the picker said, so the
// dialog always learns that its picker is done.
TEST(PicturePicker, TheThreadPushesAPickACancelOrWhyThePickerDidNotShow) {
    TempDir dir;
    const std::string path = dir.file("small.png", 10);
    struct Case {
        const char* name;
        // Three outcomes in one value: a path, an empty optional for a cancel, or the error text
        // of a picker that did not show.
        ui::PickerAnswer<std::string> picker;
    };
    const Case cases[] = {
        {"picked", std::optional<std::string>(path)},
        {"cancelled", std::optional<std::string>()},
        {"failed", std::unexpected(std::string("The file picker (zenity) could not start."))},
    };
    for (const Case& c : cases) {
        auto slot = std::make_shared<ui::PictureSlot>();
        std::promise<void> woken;
        pick_picture_on_thread(
            slot, [&] { return c.picker; }, [&] { woken.set_value(); });
        // The slot is read only after the wake call, so the answer has to be in it before the
        // thread wakes anyone. The time limit turns a missing wake into a failure instead of a
        // hang.
        ASSERT_EQ(woken.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << c.name;
        auto answer = slot->take_last();
        ASSERT_TRUE(answer) << c.name;
        EXPECT_FALSE(slot->take_last()) << c.name;
        ASSERT_EQ(answer->has_value(), c.picker.has_value()) << c.name;
        if (!c.picker) {
            EXPECT_EQ(answer->error(), c.picker.error());
        } else if (!*c.picker) {
            // The layers are the slot's optional, then the expected, then the optional pick, so a
            // cancel is an answer that has a value whose inner optional is empty.
            EXPECT_FALSE(**answer) << c.name;
        } else {
            ASSERT_TRUE(**answer) << c.name;
            EXPECT_EQ((**answer)->bytes, std::string(10, 'x'));
            EXPECT_EQ((**answer)->file_name, "small.png");
        }
    }
}

}  // namespace
}  // namespace calvix::app
