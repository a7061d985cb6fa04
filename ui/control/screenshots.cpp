// ui/control/screenshots.cpp — admission, arming, collection and encoding of
// agent screenshots.
#include "ui/control/screenshots.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "core/base64.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "engine/window.h"
#include "mcp/control_auth.h"
#include "ui/app_state/control_context.h"
#include "ui/app_state/control_state.h"
#include "ui/app_state/documents_state.h"
#include "ui/control/png_encode.h"
#include "ui/control/screenshot_reply.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/repaint.h"

namespace calvix::ui::control {

// One capture of the window: pending until the toolkit's screenshot event
// fills it with the image (or the reason it cannot be used), then taken once.
// A capture cancelled before the image came drops it on arrival.
struct CaptureSlot {
    // deliver() moves Pending to Ready and try_take() moves Ready to Taken. cancel() works from
    // any state and is final, since the other two refuse a cancelled slot.
    enum class State { Pending, Ready, Taken, Cancelled };
    using Result = std::variant<std::shared_ptr<const toolkit::RgbaImage>, std::string>;

    // The limit is the reservation the capture was armed with.
    explicit CaptureSlot(std::uint64_t limit) : max_bytes(limit) {}

    // Stores the image when still pending, checked against the byte limit.
    bool deliver(const std::shared_ptr<const toolkit::RgbaImage>& image) {
        // Checked before the lock is taken, as this reads only the image and max_bytes, which no
        // method changes. A refused image also makes the slot Ready, with the reason as its
        // result.
        Result result = check(image);
        std::lock_guard lock(mutex);
        // Drops an image that comes after cancel(), and a second one for a slot already filled.
        if (state != State::Pending) return false;
        this->result = std::move(result);
        state = State::Ready;
        return true;
    }
    bool pending() {
        std::lock_guard lock(mutex);
        return state == State::Pending;
    }
    std::optional<Result> try_take() {
        std::lock_guard lock(mutex);
        if (state != State::Ready) return std::nullopt;
        // Marked before the result is moved out, so a second call gets none and not a moved-from
        // value.
        state = State::Taken;
        return std::move(result);
    }
    void cancel() {
        std::lock_guard lock(mutex);
        state = State::Cancelled;
        // Overwriting the result releases the slot's hold on an image that was stored but not
        // taken.
        result = std::string();
    }

    std::uint64_t max_bytes;
    std::mutex mutex;
    State state = State::Pending;
    Result result;

  private:
    Result check(const std::shared_ptr<const toolkit::RgbaImage>& image) const {
        // A null image or a negative side counts as 0 and ends as a mismatch below.
        const std::uint64_t w = image && image->width > 0 ? std::uint64_t(image->width) : 0;
        const std::uint64_t h = image && image->height > 0 ? std::uint64_t(image->height) : 0;
        const std::uint64_t n = image ? image->pixels.size() / 4 : 0;
        auto mismatch = [&] {
            return "screenshot has " + std::to_string(n) + " pixels for its " + std::to_string(w) +
                   "×" + std::to_string(h) + " dimensions";
        };
        if (w == 0 || h == 0) return mismatch();
        std::uint64_t cells;
        // Keeping the count under 2^62 means that cells * 4 below fits in 64 bits.
        if (__builtin_mul_overflow(w, h, &cells) || cells >= (std::uint64_t{1} << 62)) {
            return "screenshot dimensions " + std::to_string(w) + "×" + std::to_string(h) +
                   " overflow the checked pixel or byte count";
        }
        // The division by 4 rounds down, so left-over bytes need the separate remainder test.
        if (n != cells || image->pixels.size() % 4 != 0) return mismatch();
        // Armed for 100×50, the limit is 101 × 51 × 4 = 20,604 bytes: an image of 101×51 just
        // fits, and one of 102×51 with 20,808 bytes is refused.
        if (cells * 4 > max_bytes) {
            return "screenshot uses " + std::to_string(cells * 4) + " bytes, over the " +
                   std::to_string(max_bytes) + "-byte per-image limit";
        }
        return image;
    }
};

namespace {

constexpr double kRepaintAfterMs = 16;

double steady_now_ms() {
    return toolkit::monotonic_ms();
}

ViewportSnapshot current_snapshot(const ControlState& state, const toolkit::Context& context) {
    // The override counts only when the viewport comes from input and a value is set; otherwise
    // the toolkit's own viewport is read.
    if (state.viewport_from_input && state.viewport_override) return *state.viewport_override;
    return viewport_snapshot(context);
}

// The document of the window a capture shows: the main window's when other
// document windows are open (the engine's active window may be another one
// between frames), else the active document.
std::optional<std::uint64_t> captured_document_id(const ControlContext& control) {
    // An id that finds no window falls through to the active document.
    if (control.documents.main_window)
        if (const engine::Window* window =
                engine::window_by_id(control.engine, *control.documents.main_window))
            return window->document;
    const auto doc = engine::active_document(control.engine);
    if (!doc) return std::nullopt;
    return (*doc)->id;
}

std::uint64_t current_viewport(const toolkit::Context& context) {
    return context.frame_input().viewport.id;
}

bool same_tri(TriState a, TriState b) {
    return a == b;
}

// The geometry of the snapshot a capture was armed with still holds.
bool same_geometry(const ViewportSnapshot& a, const ViewportSnapshot& b) {
    // A NaN equals nothing, not even itself, so a NaN scale always reads as changed geometry.
    if (!(a.pixels_per_point == b.pixels_per_point) || !(a.zoom_factor == b.zoom_factor)) {
        return false;
    }
    if (a.viewport != b.viewport || a.size_known != b.size_known) return false;
    // Sizes are compared only when known; the line above has made sure that both snapshots agree
    // on that.
    if (a.size_known &&
        (!(a.width_points == b.width_points) || !(a.height_points == b.height_points)))
        return false;
    return a.max_texture_side == b.max_texture_side && same_tri(a.minimized, b.minimized) &&
           same_tri(a.maximized, b.maximized) && same_tri(a.restored, b.restored);
}

void send_screenshot_error(ReplySender& reply, std::uint64_t serial, std::string_view text) {
    reply.send(screenshot_error_reply(text, serial));
}

void cancel_capture(PendingScreenshot& entry) {
    // Cancelled before the entry lets go of it, so any other holder of the slot sees that it is
    // over.
    if (entry.capture) entry.capture->cancel();
    entry.capture.reset();
}

// Removes the entry at `index` and answers it with `reply` (a failure or an
// image reply), with its serial.
// The reply of an accepted image, made on a thread of its own. The encodings
// take turns, so at most one holds its working memory at a time, as the
// encoding budget counts; the image's reservation stays until it is answered.
std::future<Json> encode_in_background(std::shared_ptr<const toolkit::RgbaImage> image,
                                       std::optional<std::string> path) {
    // One mutex for the whole program, as it is static: encodings started by separate calls queue
    // on it.
    static std::mutex one_at_a_time;
    // The task owns its share of the image and its own path, so it does not depend on the entry or
    // the slot. The async policy forces a separate thread, and the destructor of such a future
    // waits for the task to finish.
    return std::async(std::launch::async, [image = std::move(image), path = std::move(path)] {
        const std::lock_guard<std::mutex> turn(one_at_a_time);
        return encode_screenshot_reply(*image, path);
    });
}

void answer_request(ControlState& state, std::size_t index, Json reply) {
    // Copying the shared pointer keeps the entry alive past the erase. Entries behind it move down
    // by one, so a caller walking the queue must look at the same index again.
    auto entry = state.pending_screenshots[index];
    state.pending_screenshots.erase(state.pending_screenshots.begin() +
                                    static_cast<std::ptrdiff_t>(index));
    cancel_capture(*entry);
    entry->reply.send(with_request_id(std::move(reply), entry->serial));
}

void fail_screenshot(ControlState& state, std::size_t index, std::string_view text) {
    // The serial is left out here because answer_request adds it.
    answer_request(state, index, Json{{"error", text}, {"ok", false}});
}

// An index equal to the queue's length leaves nothing out, which is how admit_screenshot asks for
// the sum of all entries.
std::uint64_t reserved_by_others(const ControlState& state, std::size_t index) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < state.pending_screenshots.size(); ++i) {
        if (i != index) sum = saturating_add(sum, state.pending_screenshots[i]->reserved_bytes);
    }
    return sum;
}

// The document the entry was admitted for is still the active one.
bool document_holds(const ControlContext& control, const PendingScreenshot& entry) {
    // Two empty values compare equal, so a capture admitted with no document holds for as long as
    // there is still none.
    return captured_document_id(control) == entry.document;
}

// Hands this frame's screenshot events to the captures waiting for them.
void deliver_captures(const ControlState& state, toolkit::Context& context) {
    auto& events = context.events();
    for (auto it = events.begin(); it != events.end();) {
        const auto* shot = std::get_if<toolkit::ScreenshotEvent>(&*it);
        if (!shot) {
            ++it;
            continue;
        }
        // One image serves every armed capture still waiting, since the toolkit is asked through a
        // single flag however many were armed. They share the image and do not copy its pixels.
        for (const auto& entry : state.pending_screenshots) {
            if (entry->armed && entry->capture && entry->capture->pending()) {
                entry->capture->deliver(shot->image);
            }
        }
        // The event is removed even if no capture wanted it. erase() returns the next position, so
        // the iterator is not advanced again.
        it = events.erase(it);
    }
}

// Wait leaves the entry where it is, Reply removes and answers it, and Rearm sends it back to
// arm_screenshots for another try.
enum class Verdict { Wait, Reply, Rearm };

}  // namespace

// True while an encoding has yet to be collected or a capture of known size has yet to be armed.
// Entries that are armed, or whose size is unknown, do not count.
bool screenshot_needs_frames(const ControlState& state) {
    return std::any_of(
        state.pending_screenshots.begin(), state.pending_screenshots.end(),
        [](const auto& e) { return e->encoding || (!e->armed && e->expected.has_value()); });
}

// Answers a request that breaks a limit at once, and queues any other. Nothing is captured here:
// arm_screenshots asks for the image in a later step and take_screenshot collects and answers it.
// A refused request leaves the queue as it was but still uses up a serial.
void admit_screenshot(const ControlContext& control, toolkit::Context& context,
                      std::uint64_t& serial, ReplySender reply, std::optional<std::string> path) {
    ControlState& state = control.state;
    // After the largest value the count goes on from 1, so 0 is not given out.
    serial = serial == UINT64_MAX ? 1 : serial + 1;
    const std::uint64_t id = serial;
    const bool base64 = !path;
    const ViewportSnapshot snapshot = current_snapshot(state, context);
    const auto expected = expected_pixel_size(snapshot);
    // A window without a usable size is still admitted, on this fixed figure; arm_screenshots
    // checks the real size once there is one.
    std::uint64_t reservation = kUnknownSizeReservation;
    if (expected) {
        const auto [w, h] = *expected;
        const auto reserved = image_reservation(w, h);
        if (!reserved) {
            return send_screenshot_error(
                reply, id, "screenshot failed: the window size overflows the screenshot budget");
        }
        reservation = *reserved;
        if (reservation > kPerImageLimit) {
            return send_screenshot_error(reply, id, per_image_text(reservation, w, h));
        }
        if (auto ok = check_encoding_budget(w, h, base64); !ok) {
            return send_screenshot_error(reply, id, ok.error());
        }
    }
    const std::size_t queued = state.pending_screenshots.size();
    if (queued >= kMaxQueuedScreenshots) {
        return send_screenshot_error(reply, id,
                                     "screenshot budget exceeded: " + std::to_string(queued) +
                                         " requests are already outstanding (limit " +
                                         std::to_string(kMaxQueuedScreenshots) + ")");
    }
    // The new request is not in the queue yet, so `queued` as the index makes the sum cover all
    // entries.
    const std::uint64_t total = saturating_add(reservation, reserved_by_others(state, queued));
    if (total > kAggregateLimit) {
        return send_screenshot_error(reply, id,
                                     "screenshot budget exceeded: " + std::to_string(total) +
                                         " bytes reserved by outstanding requests, over the " +
                                         std::to_string(kAggregateLimit) + "-byte aggregate limit");
    }
    if (expected) {
        if (auto ok = check_peak_budget(total, expected->first, expected->second, base64); !ok) {
            return send_screenshot_error(reply, id, ok.error());
        }
    }
    const double now = steady_now_ms();
    auto entry = std::make_shared<PendingScreenshot>();
    // Moved only now, after the last refusal, because each refusal above sends through `reply`.
    entry->reply = std::move(reply);
    entry->serial = id;
    entry->path = std::move(path);
    entry->viewport = snapshot.viewport;
    entry->document = captured_document_id(control);
    // Counted from admission. A capture armed again keeps this deadline, so retries cannot hold a
    // request open for longer.
    entry->deadline_ms = now + kScreenshotDeadlineMs;
    entry->not_before_ms = now + kScreenshotSettleMs;
    entry->expected = expected;
    entry->reserved_bytes = reservation;
    // Kept for comparison: an image is accepted only if the geometry still matches the snapshot
    // last stored.
    entry->snapshot = snapshot;
    entry->generation = viewport_generation(state, snapshot);
    state.pending_screenshots.push_back(std::move(entry));
    // The entry moves on only as frames are drawn, so one is requested in case the window is idle.
    context.repaint().request();
}

// Asks the toolkit for an image for each entry that has settled and still passes every check. Size
// and budget are worked out afresh, as the window may have changed since admission.
void arm_screenshots(const ControlContext& control, toolkit::Context& context) {
    ControlState& state = control.state;
    if (state.pending_screenshots.empty()) return;
    const double now = steady_now_ms();
    const std::uint64_t viewport = current_viewport(context);
    const std::uint64_t frame = context.frame_number();
    std::vector<std::pair<std::size_t, std::string>> failures;
    for (std::size_t i = 0; i < state.pending_screenshots.size(); ++i) {
        PendingScreenshot& entry = *state.pending_screenshots[i];
        if (entry.armed) continue;
        // A second call within one frame must not count that frame twice.
        if (entry.last_frame == frame) continue;
        entry.last_frame = frame;
        // Stops at the largest value; wrapping to 0 would make the entry settle all over again.
        if (entry.frames_seen != UINT32_MAX) ++entry.frames_seen;
        // Both conditions must hold: the settle time has passed and enough separate frames were
        // seen.
        if (entry.not_before_ms > now || entry.frames_seen < kSettleFrames) continue;
        if (entry.viewport != viewport) {
            failures.emplace_back(i, "screenshot failed: the capture belongs to another viewport");
            continue;
        }
        if (!document_holds(control, entry)) {
            failures.emplace_back(
                i, "screenshot failed: the document changed while the capture was queued");
            continue;
        }
        const ViewportSnapshot snapshot = current_snapshot(state, context);
        const auto expected = expected_pixel_size(snapshot);
        if (!expected) {
            // The entry stays queued until a size appears or the deadline passes. With `expected`
            // empty it no longer counts in screenshot_needs_frames, and take_screenshot picks the
            // timeout text about a missing size.
            entry.expected.reset();
            continue;
        }
        const auto reserved =
            check_capture_budget(reserved_by_others(state, i), snapshot, expected, !entry.path);
        if (!reserved) {
            failures.emplace_back(i, reserved.error());
            continue;
        }
        entry.snapshot = snapshot;
        entry.expected = expected;
        entry.reserved_bytes = *reserved;
        entry.generation = viewport_generation(state, snapshot);
        // Any earlier slot is cancelled first, so that an image cannot land in a slot this entry
        // no longer watches.
        cancel_capture(entry);
        // A fresh slot is needed for each attempt, since a used one never returns to Pending.
        entry.capture = std::make_shared<CaptureSlot>(*reserved);
        context.commands().screenshot = true;
        entry.armed = true;
    }
    // Answering erases entries, so it waits until the loop is over and runs from the back: with
    // failures at 1 and 3, removing 3 first leaves 1 in its place.
    for (auto it = failures.rbegin(); it != failures.rend(); ++it) {
        fail_screenshot(state, it->first, it->second);
    }
    // Deadlines are noticed only when a frame runs, so frames must keep coming while anything is
    // queued.
    if (!state.pending_screenshots.empty()) context.repaint().request_after(kRepaintAfterMs);
}

namespace {

// The first failing check of a captured image, or none.
std::optional<std::string> image_fault(const toolkit::RgbaImage& image,
                                       const std::optional<PixelSize>& expected) {
    // Compares the image with the size stored at arming. A fault leads to another try or, once the
    // tries are used up, to this text as the error.
    if (!expected) return "screenshot has no expected size";
    const std::uint64_t w = static_cast<std::uint64_t>(std::max(image.width, 0));
    const std::uint64_t h = static_cast<std::uint64_t>(std::max(image.height, 0));
    const auto [ew, eh] = *expected;
    std::uint64_t cells;
    if (__builtin_mul_overflow(w, h, &cells)) return "screenshot dimensions overflow";
    const std::uint64_t n = image.pixels.size() / 4;
    if (n != cells) {
        return "screenshot has " + std::to_string(n) + " pixels for its " + std::to_string(w) +
               "×" + std::to_string(h) + " dimensions";
    }
    const auto sizes = std::to_string(w) + "×" + std::to_string(h) + " pixels, expected " +
                       std::to_string(ew) + "×" + std::to_string(eh);
    // The smaller is taken from the larger, as a plain unsigned difference could wrap.
    const auto off = [](std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; };
    // One pixel either way is accepted on each side, which matches the spare column and row in
    // image_reservation.
    if (off(w, ew) > 1 || off(h, eh) > 1) {
        return "screenshot is " + sizes + ": the window changed size while it was captured";
    }
    std::uint64_t a, b;
    if (__builtin_mul_overflow(w, eh, &a) || __builtin_mul_overflow(h, ew, &b)) {
        return "screenshot dimensions overflow the aspect check";
    }
    // Equal ratios give equal cross products. Expected 1000×500, an image of 1001×500 gives
    // 500,500 against 500,000, off by 500 and within 1000. One of 1001×499 gives 500,500 against
    // 499,000, off by 1,500, and is refused although each side is only one pixel out.
    if (off(a, b) > std::max(ew, eh)) {
        return "screenshot is " + sizes + ": the aspect ratio changed while it was captured";
    }
    return std::nullopt;
}

}  // namespace

// Hands out this frame's images first, then walks the queue and gives each entry a verdict. An
// accepted image goes to a background thread, and its reply is sent by a later call.
void take_screenshot(const ControlContext& control, toolkit::Context& context) {
    ControlState& state = control.state;
    if (state.pending_screenshots.empty()) return;
    deliver_captures(state, context);
    const double now = steady_now_ms();
    const ViewportSnapshot snapshot = current_snapshot(state, context);
    const std::uint64_t generation = viewport_generation(state, snapshot);
    const std::uint64_t viewport = current_viewport(context);

    std::size_t i = 0;
    while (i < state.pending_screenshots.size()) {
        PendingScreenshot& entry = *state.pending_screenshots[i];
        // An image being encoded was accepted: only its reply is awaited.
        if (entry.encoding) {
            // A zero wait asks without blocking the UI thread, and get() runs only when the reply
            // is there. Deadline, viewport and document are no longer checked for such an entry.
            if (entry.encoding->wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                answer_request(state, i, entry.encoding->get());
            else
                ++i;
            continue;
        }
        const bool late = now >= entry.deadline_ms;
        Verdict verdict = Verdict::Wait;
        Json reply;
        std::string rearm_reason;
        auto failure = [&](std::string_view text) {
            verdict = Verdict::Reply;
            reply = Json{{"error", text}, {"ok", false}};
        };
        // Viewport and document come first, so a capture that no longer fits fails at once and
        // does not wait for its deadline.
        if (entry.viewport != viewport) {
            failure("screenshot failed: the capture belongs to another viewport");
        } else if (!document_holds(control, entry)) {
            failure("screenshot failed: the document changed while the capture was queued");
        } else if (!entry.armed) {
            // Not armed yet means that arm_screenshots is still letting it settle or waiting for a
            // size; only the deadline ends that here.
            if (late) {
                failure(entry.expected ? "no frame was presented before the screenshot timeout"
                                       : "screenshot timeout: the window never reported a "
                                         "capturable size (it may be minimized or not laid out)");
            }
        } else if (!entry.capture || entry.capture->pending()) {
            if (late) failure("no frame was presented before the screenshot timeout");
        } else if (auto result = entry.capture->try_take(); !result) {
            if (late) failure("no frame was presented before the screenshot timeout");
        } else if (late) {
            // The image has been taken out of the slot but is dropped before any encoding starts,
            // so the path is not touched.
            failure(
                "screenshot timeout: the image completed after its deadline; no file was written");
        } else if (const auto* error = std::get_if<std::string>(&*result)) {
            // A refusal by the slot may come from a resize in progress, so it is tried again until
            // the attempts run out.
            if (entry.attempts < kMaxRearms) {
                verdict = Verdict::Rearm;
            } else {
                failure(*error);
            }
        } else {
            // This reference points at pixels owned through `result`, so it must not be used once
            // `result` is moved into the encoder.
            const auto& image = *std::get<std::shared_ptr<const toolkit::RgbaImage>>(*result);
            if (auto fault = image_fault(image, entry.expected)) {
                if (entry.attempts < kMaxRearms) {
                    verdict = Verdict::Rearm;
                } else {
                    failure(*fault);
                }
            } else if (generation != entry.generation || !same_geometry(snapshot, entry.snapshot)) {
                // The size fits, but the window is not as it was at arming: another zoom factor
                // can give the same pixel size, for instance.
                if (entry.attempts < kMaxRearms) {
                    verdict = Verdict::Rearm;
                } else {
                    failure(
                        "screenshot geometry changed while it was captured; no image was written");
                }
            } else {
                // Encoded beside the interface; answered in a later frame.
                entry.encoding = encode_in_background(
                    std::get<std::shared_ptr<const toolkit::RgbaImage>>(std::move(*result)),
                    entry.path);
            }
        }

        if (verdict == Verdict::Wait) {
            // An entry whose encoding has just begun also comes here, its verdict still Wait.
            ++i;
        } else if (verdict == Verdict::Reply) {
            // The index stays as it is, because the erase has moved the next entry into this
            // place.
            answer_request(state, i, std::move(reply));
        } else {
            // The window may have a new size, so the budget is checked again before another try.
            // If the size is unknown now, the fixed reservation is used and the entry waits
            // unarmed.
            const auto expected = expected_pixel_size(snapshot);
            const auto reserved =
                check_capture_budget(reserved_by_others(state, i), snapshot, expected, !entry.path);
            if (!reserved) {
                fail_screenshot(state, i, reserved.error());
                continue;
            }
            if (entry.attempts != UINT32_MAX) ++entry.attempts;
            entry.armed = false;
            // With the frame count full, no last frame and no waiting time, the next
            // arm_screenshots call may arm this entry at once; it does not settle a second time.
            entry.frames_seen = kSettleFrames;
            entry.last_frame.reset();
            entry.not_before_ms = now;
            entry.expected = expected;
            // The new figure replaces the old one at once, so the entries checked after this one
            // count the right sum.
            entry.reserved_bytes = *reserved;
            entry.snapshot = snapshot;
            entry.generation = generation;
            // The slot has already been taken; dropping it leaves the entry without one until it
            // is armed again.
            cancel_capture(entry);
            ++i;
        }
    }
    if (!state.pending_screenshots.empty()) context.repaint().request_after(kRepaintAfterMs);
}

// Runs on the encoding thread, so it works only from its arguments and reads no control state.
// Failures come back as ordinary replies, and answer_request adds the serial to either kind.
Json encode_screenshot_reply(const toolkit::RgbaImage& image,
                             const std::optional<std::string>& path) {
    const std::uint64_t w = static_cast<std::uint64_t>(std::max(image.width, 0));
    const std::uint64_t h = static_cast<std::uint64_t>(std::max(image.height, 0));
    std::uint64_t cells;
    // Overflow is tested first, so the later tests read a valid product. The sides must stay below
    // 2^32 because the encoder takes them as 32-bit numbers.
    if (__builtin_mul_overflow(w, h, &cells) || cells >= (std::uint64_t{1} << 62) ||
        image.pixels.size() != cells * 4 || w >= (std::uint64_t{1} << 32) ||
        h >= (std::uint64_t{1} << 32)) {
        return Json{{"error", "bad image"}, {"ok", false}};
    }
    auto png =
        encode_png_rgba(image.pixels, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    if (!png) return Json{{"error", png.error()}, {"ok", false}};
    if (path) {
        // The channel's own token file is the one path an agent must not
        // write: replacing it would lock every other client out.
        if (mcp::is_held_token_file(*path))
            return Json{
                {"error", "screenshot refused: the path is the control channel's token file"},
                {"ok", false}};
        // Written beside the target and renamed over it: a failure leaves an
        // existing file as it was.
        if (auto written = write_file_replacing(*path, *png); !written) {
            return Json{{"error", written.error()}, {"ok", false}};
        }
        return Json{{"ok", true}, {"result", {{"height", h}, {"path", *path}, {"width", w}}}};
    }
    // The check before the capture used an estimate; this one uses the real PNG size, before any
    // Base64 text is built.
    if (png->size() > kMaxBase64Png) {
        const std::uint64_t n = png->size();
        return Json{{"error", "screenshot base64 budget exceeded: the " + std::to_string(w) + "×" +
                                  std::to_string(h) + " reply would be " +
                                  std::to_string(4 * (n / 3 + (n % 3 != 0))) + " bytes, over the " +
                                  std::to_string(kBase64Limit) +
                                  "-byte base64 limit; request a path instead"},
                    {"ok", false}};
    }
    return Json{{"ok", true},
                {"result", {{"base64", base64_encode_bytes(*png)}, {"height", h}, {"width", w}}}};
}

}  // namespace calvix::ui::control
