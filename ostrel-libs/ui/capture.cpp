// ostrel-libs/ui/capture.cpp — the capture slot's states and the image check.
#include "ostrel-libs/ui/capture.h"

namespace ostrel::ui {

namespace {

// 2^62 pixels of four bytes make 2^64, one more than 64 bits hold, so the limit itself is already
// too large and is compared with >=.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 62;  // four bytes each must fit

std::string dims(std::uint64_t w, std::uint64_t h) {
    return std::to_string(w) + "\u00D7" + std::to_string(h);
}

}  // namespace

std::string CaptureError::text() const {
    switch (kind) {
        case Kind::DimensionsOverflow:
            return "screenshot dimensions " + dims(width, height) +
                   " overflow the checked pixel or byte count";
        case Kind::PixelCountMismatch:
            return "screenshot has " + std::to_string(pixels) + " pixels for its " +
                   dims(width, height) + " dimensions";
        case Kind::TooLarge:
            return "screenshot uses " + std::to_string(bytes) + " bytes, over the " +
                   std::to_string(limit) + "-byte per-image limit";
    }
    // Reached only when kind holds a value outside the enumerators.
    return {};
}

// The order matters: each test makes the arithmetic of the next one valid.
CaptureResult check_capture_image(CaptureImage image, std::uint64_t max_bytes) {
    const std::uint64_t w = image.width, h = image.height, n = image.pixel_count();
    using Kind = CaptureError::Kind;
    // Zero sides go first because the next test divides by h. An empty 0×5 image is refused here,
    // although its pixel count would match.
    if (w == 0 || h == 0) return std::unexpected(CaptureError{Kind::PixelCountMismatch, w, h, n});
    // The division finds an overflow without causing one; w * h is computed only once it is known
    // to fit.
    if (w > UINT64_MAX / h || w * h >= kMaxPixels)
        return std::unexpected(CaptureError{Kind::DimensionsOverflow, w, h});
    // A byte count that is not whole pixels does not match either.
    if (n != w * h || image.rgba.size() % 4 != 0)
        return std::unexpected(CaptureError{Kind::PixelCountMismatch, w, h, n});
    // Cannot wrap, since w * h is below 2^62 here; a 2×2 image gives 16.
    const std::uint64_t bytes = w * h * 4;
    // An image exactly at the limit passes: 16 bytes are accepted with a limit of 16 and refused
    // with 15.
    if (bytes > max_bytes)
        return std::unexpected(CaptureError{Kind::TooLarge, w, h, 0, bytes, max_bytes});
    return image;
}

void capture_screenshot_event(const std::weak_ptr<CaptureSlot>& weak, CaptureImage image) {
    // The strong reference keeps the slot and its mutex alive to the end of this call, even if the
    // request is destroyed meanwhile.
    const std::shared_ptr<CaptureSlot> slot = weak.lock();
    if (!slot) return;  // the request is gone; the image goes with `image`
    CaptureResult result = check_capture_image(std::move(image), slot->max_bytes);
    bool delivered = false;
    {
        std::lock_guard lock(slot->mutex);
        // The state is read only after the image check, so a cancel during that check still wins.
        // A second delivery finds the slot no longer Pending and is dropped without a repaint.
        if (slot->state == CaptureState::Pending) {
            slot->state = CaptureState::Ready;
            slot->result = std::move(result);
            delivered = true;
        }
    }
    // Never under the mutex: the repaint call goes into the toolkit.
    if (delivered && slot->request_repaint) slot->request_repaint();
}

CaptureRequest& CaptureRequest::operator=(CaptureRequest&& other) noexcept {
    // Without this test, a self-move would cancel the request it is meant to keep.
    if (this != &other) {
        // The old slot is cancelled before it is let go, so a delivery already holding it cannot
        // store a result or ask for a repaint.
        cancel();
        slot_ = std::move(other.slot_);
    }
    return *this;
}

std::optional<CaptureResult> CaptureRequest::try_take() {
    // A moved-from request has no slot.
    if (!slot_) return std::nullopt;
    std::lock_guard lock(slot_->mutex);
    if (slot_->state != CaptureState::Ready) return std::nullopt;
    slot_->state = CaptureState::Taken;
    // The exchange empties the slot; merely moving the value out would leave the optional engaged.
    return std::exchange(slot_->result, std::nullopt);
}

void CaptureRequest::cancel() noexcept {
    if (!slot_) return;
    std::optional<CaptureResult> dropped;
    {
        std::lock_guard lock(slot_->mutex);
        // Set from any state, so cancelling twice or after a take is harmless.
        slot_->state = CaptureState::Cancelled;
        dropped = std::exchange(slot_->result, std::nullopt);
    }
    // `dropped` releases an untaken image outside the lock.
}

std::pair<CaptureRequest, CaptureCallback> request_capture(std::function<void()> request_repaint,
                                                           std::uint64_t viewport,
                                                           std::uint64_t max_bytes) {
    auto slot = std::make_shared<CaptureSlot>();
    // These fields are filled before the callback exists and not changed afterwards in this code,
    // which is why the delivery reads them without the mutex.
    slot->request_repaint = std::move(request_repaint);
    slot->viewport = viewport;
    slot->max_bytes = max_bytes;
    // Made before the slot is moved into the request, which happens first in the braced list
    // below.
    std::weak_ptr<CaptureSlot> weak = slot;
    return {CaptureRequest(std::move(slot)), [weak = std::move(weak)](CaptureImage image) {
                capture_screenshot_event(weak, std::move(image));
            }};
}

}  // namespace ostrel::ui
