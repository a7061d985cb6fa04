// ostrel-libs/ui/capture.h — turning the toolkit's asynchronous window
// screenshot into a request the interface thread polls without blocking.
//
// request_capture gives the caller a CaptureRequest and a one-shot callback
// for the toolkit's screenshot command. The callback checks the delivered
// image (dimensions that overflow, a pixel count that does not match, an
// image over the caller's byte limit), keeps exactly one result and asks for
// a repaint so the next frame finds it; try_take hands the result out once.
// The callback holds the request's slot only weakly: an image that arrives
// after the caller gave up (cancelled or destroyed the request) is dropped
// and nothing else happens. Pixels are never copied: the image is passed on
// by shared reference.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "core/expected.h"

namespace ostrel::ui {

// The toolkit's colour image: width × height pixels of four bytes (RGBA),
// viewed in place; `owner` keeps the bytes alive.
struct CaptureImage {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::span<const std::uint8_t> rgba;
    std::shared_ptr<const void> owner;

    // Whole four-byte pixels held.
    std::uint64_t pixel_count() const noexcept { return rgba.size() / 4; }
};

struct CaptureError {
    enum class Kind : std::uint8_t { DimensionsOverflow, PixelCountMismatch, TooLarge };
    Kind kind = Kind::PixelCountMismatch;
    std::uint64_t width = 0, height = 0;
    std::uint64_t pixels = 0;            // PixelCountMismatch
    std::uint64_t bytes = 0, limit = 0;  // TooLarge

    // "screenshot dimensions 5×6 overflow …", "screenshot has 3 pixels for
    // its 2×2 dimensions", "screenshot uses 16 bytes, over the 15-byte
    // per-image limit".
    std::string text() const;

    friend bool operator==(const CaptureError&, const CaptureError&) = default;
};

using CaptureResult = calvix::Expected<CaptureImage, CaptureError>;

enum class CaptureState : std::uint8_t { Pending, Ready, Taken, Cancelled };

// What the request and the callback share.
struct CaptureSlot {
    std::function<void()> request_repaint;  // asks the toolkit for a frame
    std::uint64_t viewport = 0;
    std::mutex mutex;  // guards state and result
    CaptureState state = CaptureState::Pending;
    std::optional<CaptureResult> result;
    std::uint64_t max_bytes = 0;
};

// The caller's handle; destroying it cancels.
class CaptureRequest {
  public:
    explicit CaptureRequest(std::shared_ptr<CaptureSlot> slot) : slot_(std::move(slot)) {}
    CaptureRequest(CaptureRequest&&) noexcept = default;
    CaptureRequest& operator=(CaptureRequest&& other) noexcept;
    CaptureRequest(const CaptureRequest&) = delete;
    CaptureRequest& operator=(const CaptureRequest&) = delete;
    ~CaptureRequest() { cancel(); }

    // The result once, when delivered; nothing before, after a take, or
    // after a cancel.
    std::optional<CaptureResult> try_take();
    // Anything delivered later is dropped; a result not taken is released.
    void cancel() noexcept;

    std::uint64_t viewport() const noexcept { return slot_ ? slot_->viewport : 0; }

  private:
    std::shared_ptr<CaptureSlot> slot_;
};

// The toolkit calls it at most once with the captured image.
using CaptureCallback = std::function<void(CaptureImage)>;

std::pair<CaptureRequest, CaptureCallback> request_capture(std::function<void()> request_repaint,
                                                           std::uint64_t viewport,
                                                           std::uint64_t max_bytes);

// The check the callback applies: the image itself, or why not.
CaptureResult check_capture_image(CaptureImage image, std::uint64_t max_bytes);

// The callback's work on a slot (what request_capture's callback runs).
void capture_screenshot_event(const std::weak_ptr<CaptureSlot>& slot, CaptureImage image);

}  // namespace ostrel::ui
