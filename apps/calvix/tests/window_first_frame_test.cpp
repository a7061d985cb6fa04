// apps/calvix/tests/window_first_frame_test.cpp — the program's window shows
// its picture with no input at all: once it opens, and again after another
// window that lay over it goes away. Read through the X server, as the
// person sees it, never through the program's own screenshot, and with no
// request on the control channel (a request wakes the program and would
// hide a window that waits for input).
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "apps/calvix/tests/control_program.h"
#if CALVIX_TEST_X11
#include "apps/calvix/tests/x_windows.h"
#endif

namespace calvix::app {
namespace {

using namespace std::chrono_literals;

#if CALVIX_TEST_X11
// The share of the window's pixels that are the grid's white: well over
// half of a new workbook's window; none of a window not yet drawn.
double white_share(const testing::Image& image) {
    return image.share_of(0xFF, 0xFF, 0xFF);
}

// The share of pixels in the band [y0, y1) that are exactly `rgb`.
double band_share(const testing::Image& image, std::uint32_t y0, std::uint32_t y1, unsigned rgb) {
    std::size_t hits = 0, all = 0;
    for (std::uint32_t y = y0; y < y1 && y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::size_t i = (std::size_t{y} * image.width + x) * 4;
            hits += image.rgba[i] == (rgb >> 16 & 0xFF) && image.rgba[i + 1] == (rgb >> 8 & 0xFF) &&
                    image.rgba[i + 2] == (rgb & 0xFF);
            ++all;
        }
    return all ? static_cast<double>(hits) / static_cast<double>(all) : 0;
}

class FirstFrameProgram : public testing::ControlProgram {
  protected:
    void SetUp() override {
        if (!testing::on_path("xwininfo")) GTEST_SKIP() << "xwininfo is not installed";
        start();
    }
    void TearDown() override {
        if (x_) x_->close();
        ControlProgram::TearDown();
    }

    // Waits for the program's window to be on the display and connects to
    // the display; the window, or none (with the failure recorded).
    std::optional<testing::XWindow> program_window() {
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < end) {
            // The launcher names the display once it has started it.
            const auto [name, authority] = display();
            if (!name.empty())
                for (const testing::XWindow& w : testing::top_level_windows(name, authority))
                    if (w.width > 200 && w.height > 200) {
                        x_ = std::make_unique<testing::XDisplay>(name, authority);
                        if (!x_->open()) {
                            ADD_FAILURE() << "no X connection to " << name;
                            return std::nullopt;
                        }
                        return w;
                    }
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "the program's window never opened; " << program_state();
        return std::nullopt;
    }

    // What the screen shows where the window lies.
    testing::Image shown(const testing::XWindow& window) {
        const testing::Image screen = x_->capture(x_->root_window());
        testing::Image out;
        if (screen.rgba.empty() || window.x < 0 || window.y < 0 ||
            static_cast<std::uint32_t>(window.x + window.width) > screen.width ||
            static_cast<std::uint32_t>(window.y + window.height) > screen.height)
            return out;
        out.width = static_cast<std::uint32_t>(window.width);
        out.height = static_cast<std::uint32_t>(window.height);
        out.rgba.reserve(std::size_t{out.width} * out.height * 4);
        for (std::uint32_t y = 0; y < out.height; ++y) {
            const auto row =
                screen.rgba.begin() +
                static_cast<std::ptrdiff_t>(
                    ((std::size_t{y} + static_cast<std::size_t>(window.y)) * screen.width +
                     static_cast<std::size_t>(window.x)) *
                    4);
            out.rgba.insert(out.rgba.end(), row, row + static_cast<std::ptrdiff_t>(out.width) * 4);
        }
        return out;
    }

    // Reads the window until `shown` holds for what it shows or `limit`
    // passes; the last picture, and how long it took.
    template <class Shown>
    std::pair<testing::Image, std::chrono::milliseconds> watch(const testing::XWindow& window,
                                                               Shown done,
                                                               std::chrono::milliseconds limit) {
        const auto start = std::chrono::steady_clock::now();
        testing::Image image;
        while (true) {
            image = shown(window);
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            if (done(image) || spent >= limit) return {std::move(image), spent};
            std::this_thread::sleep_for(20ms);
        }
    }

    std::unique_ptr<testing::XDisplay> x_;
};

// A frame under a loaded machine and the sanitizers takes seconds; a window
// that waits for input stays black however long it is watched.
constexpr auto kDrawnWithin = 15s;

TEST_F(FirstFrameProgram, TheWindowShowsItsPictureWithoutInput) {
    const auto window = program_window();
    ASSERT_TRUE(window);
    const auto [first, took] = watch(
        *window, [](const testing::Image& i) { return white_share(i) > 0.5; }, kDrawnWithin);
    keep_screen_image(first, "opened");
    ASSERT_EQ(first.width, static_cast<std::uint32_t>(window->width));
    EXPECT_GT(white_share(first), 0.5) << "the window shows no grid " << took.count()
                                       << " ms after it opened, with no input; " << program_state();
    RecordProperty("first_picture_ms", static_cast<int>(took.count()));

    // And it keeps showing it while nothing happens.
    std::this_thread::sleep_for(1s);
    EXPECT_GT(white_share(shown(*window)), 0.5);
}

TEST_F(FirstFrameProgram, AnExposedWindowDrawsItselfAgainWithoutInput) {
    const auto window = program_window();
    ASSERT_TRUE(window);
    ASSERT_GT(white_share(watch(
                              *window, [](const testing::Image& i) { return white_share(i) > 0.5; },
                              kDrawnWithin)
                              .first),
              0.5)
        << program_state();

    // Another window over the lower half of the program's, then gone: the
    // window system leaves what lay under it for the program to draw.
    constexpr unsigned kCoverColour = 0xFF00FF;
    const int top = window->y + window->height / 2;
    const unsigned long cover =
        x_->cover(window->x, top, window->width, window->height / 2, kCoverColour);
    const auto half = static_cast<std::uint32_t>(window->height / 2);
    const auto [covered, covering] = watch(
        *window,
        [&](const testing::Image& i) { return band_share(i, half, i.height, kCoverColour) > 0.9; },
        5s);
    keep_screen_image(covered, "covered");
    ASSERT_GT(band_share(covered, half, covered.height, kCoverColour), 0.9)
        << "the cover did not show";
    x_->remove_cover(cover);

    const auto [exposed, took] = watch(
        *window,
        [&](const testing::Image& i) {
            return band_share(i, half, i.height, kCoverColour) < 0.01 && white_share(i) > 0.5;
        },
        kDrawnWithin);
    keep_screen_image(exposed, "exposed");
    EXPECT_LT(band_share(exposed, half, exposed.height, kCoverColour), 0.01)
        << "what the cover left is still shown " << took.count() << " ms after it went";
    EXPECT_GT(white_share(exposed), 0.5);
    RecordProperty("exposed_picture_ms", static_cast<int>(took.count()));
}
#endif

}  // namespace
}  // namespace calvix::app
