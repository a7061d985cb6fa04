// ui/control/screenshots.h — agent screenshots: admission into a small queue
// under the memory budgets, arming a capture after a few settled frames,
// checking the image against the window geometry it was taken for, and the
// reply as Base64 PNG or a PNG file.
//
// Everything runs on the UI thread inside the frame, except the encoding of
// an accepted image, which a thread of its own does (one at a time, so the
// encoding budget holds) while frames go on; each request's reply sender
// crosses to a connection thread. Every admitted request gets exactly one
// reply, and every reply carries "request": its serial.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "ui/app_state/viewport.h"
#include "ui/control/control_reply.h"
#include "ui/control/control_request.h"
#include "ui/control/screenshot_budget.h"
#include "ui/limits.h"
#include "ui/toolkit/input.h"

namespace calvix::ui {
struct ControlContext;
struct ControlState;
namespace toolkit {
class Context;
}
namespace control {
struct CaptureSlot;
}

// One admitted screenshot request, in ControlState::pending_screenshots.
struct PendingScreenshot {
    control::ReplySender reply;
    std::uint64_t serial = 0;
    std::optional<std::string> path;
    std::uint64_t viewport = 0;
    std::optional<std::uint64_t> document;
    double deadline_ms = 0;
    double not_before_ms = 0;
    std::optional<control::PixelSize> expected;
    std::uint64_t reserved_bytes = 0;
    ViewportSnapshot snapshot;
    std::uint64_t generation = 0;
    std::optional<std::uint64_t> last_frame;
    std::uint32_t frames_seen = 0;
    std::uint32_t attempts = 0;
    bool armed = false;
    // The capture of the current attempt.
    std::shared_ptr<control::CaptureSlot> capture;
    // The accepted image's reply while it is encoded beside the interface
    // (a large PNG takes longer than a frame); answered once it is ready.
    std::optional<std::future<control::Json>> encoding;
};

}  // namespace calvix::ui

namespace calvix::ui::control {

// How long a request may take, and how long it waits before its first capture.
inline constexpr double kScreenshotDeadlineMs = 8'000;
inline constexpr double kScreenshotSettleMs = 100;
inline constexpr std::uint32_t kSettleFrames = 3;

// Admits a "ui.screenshot" request or answers it at once with a refusal.
void admit_screenshot(const ControlContext& control, toolkit::Context& context,
                      std::uint64_t& serial, ReplySender reply, std::optional<std::string> path);
// The per-frame collector, before requests are served.
void take_screenshot(const ControlContext& control, toolkit::Context& context);
// The per-frame arming step, at the end of the main window's drawing.
void arm_screenshots(const ControlContext& control, toolkit::Context& context);
// True while a request waits unarmed with an expected size: frames must keep
// coming even while the window is hidden.
bool screenshot_needs_frames(const ControlState& state);

// The reply of an accepted image (without "request").
Json encode_screenshot_reply(const toolkit::RgbaImage& image,
                             const std::optional<std::string>& path);

}  // namespace calvix::ui::control
