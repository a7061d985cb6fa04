// formats/xlsx/drawing/anchor_prescan.cpp — slices of a drawing's text scanned for
// anchors side by side.
#include "formats/xlsx/drawing/anchor_prescan.h"

#include <algorithm>
#include <cstring>

#include "core/side_by_side.h"
#include "formats/xlsx/drawing/anchor_scanner.h"

namespace calvix::xlsx {

namespace {

// The offset of the next start tag at or after `from` whose local name is
// one of `names`, or the text's size.
std::size_t next_named_tag(std::string_view text, std::size_t from,
                           std::span<const std::string_view> names) {
    while (from < text.size()) {
        const void* found = std::memchr(text.data() + from, '<', text.size() - from);
        if (!found) return text.size();
        const std::size_t at =
            static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        // The local name starts again after each colon, so `<xdr:oneCellAnchor ` is compared as
        // `oneCellAnchor`. An end tag stops at its '/' straight away and gives an empty name,
        // which matches no anchor name.
        std::size_t end = at + 1;
        std::size_t local = end;
        while (end < text.size()) {
            const char c = text[end];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>' ||
                c == '<') {
                break;
            }
            if (c == ':') local = end + 1;
            ++end;
        }
        const std::string_view name = text.substr(local, end - local);
        if (std::find(names.begin(), names.end(), name) != names.end()) return at;
        // The search resumes one byte on, not after the name, because the name may have been cut
        // short by another '<' that has to be examined itself.
        from = at + 1;
    }
    return text.size();
}

// Each thread scans into an element of its own, reused from anchor to anchor.
struct SliceState {
    XmlElement scratch;
};

}  // namespace

// The division rounds down, so 1000 bytes in slices of 300 make 3 slices, not 4. The two `max`
// calls rule out a division by zero and a count of zero, which slice_end divides by.
PrescannedAnchors::PrescannedAnchors(std::string_view text, std::span<const std::string_view> names,
                                     const RawElementBounds& bounds, const model::Sheet& sheet,
                                     const RelationshipsById& rels, std::size_t slice_bytes,
                                     unsigned threads)
    : text_(text),
      names_(names),
      bounds_(bounds),
      sheet_(sheet),
      rels_(rels),
      slices_(std::max<std::size_t>(1, text.size() / std::max<std::size_t>(slice_bytes, 1))),
      found_(slices_),
      done_(slices_, false) {
    const unsigned scanners = std::max(threads, 1u);
    // The thread starts in the body, once all the members it uses are built. An exception leaving
    // it would end the program, so it is stored for wait_for to rethrow.
    runner_ = std::jthread([this, scanners] {
        try {
            run_side_by_side<SliceState>(slices_, scanners,
                                         [&](SliceState& state, std::size_t slice) {
                                             scan_slice(state.scratch, slice);
                                             // The slice's anchors were written without the lock;
                                             // setting its flag under the lock is what hands them
                                             // to take. The flags need it among themselves too,
                                             // since a vector<bool> packs several into one byte.
                                             std::lock_guard lock(mutex_);
                                             done_[slice] = true;
                                             scanned_.notify_all();
                                         });
        } catch (...) {
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            scanned_.notify_all();
        }
    });
}

// Members are destroyed in reverse order, so `runner_` joins before the mutex, the flags and the
// results its threads use are gone. Keep it declared after them.
PrescannedAnchors::~PrescannedAnchors() = default;

std::size_t PrescannedAnchors::slice_end(std::size_t slice) const {
    // Multiplying before dividing makes each end the next slice's start, with no gap: 1000 bytes
    // in 3 slices end at 333, 666 and 1000.
    return text_.size() * (slice + 1) / slices_;
}

void PrescannedAnchors::scan_slice(XmlElement& scratch, std::size_t slice) {
    const std::size_t begin = text_.size() * slice / slices_;
    const std::size_t end = slice_end(slice);
    std::vector<PrescannedAnchor>& out = found_[slice];
    std::size_t at = next_named_tag(text_, begin, names_);
    while (at < end) {
        // The scan sees the text to its end, not the slice's, so an anchor that starts in this
        // slice and runs into the next is still built whole.
        const RawScan scan = scan_anchor_element(text_.substr(at), bounds_, scratch);
        if (scan.kind != RawScan::Taken) {
            at = next_named_tag(text_, at + 1, names_);
            continue;
        }
        PrescannedAnchor& anchor = out.emplace_back();
        anchor.offset = at;
        anchor.length = scan.length;
        read_anchor_items(sheet_, rels_, scratch, anchor.items);
        at = next_named_tag(text_, at + scan.length, names_);
    }
}

void PrescannedAnchors::wait_for(std::size_t slice) {
    std::unique_lock lock(mutex_);
    // A failure has to end the wait as well: the slice may then never be marked done.
    scanned_.wait(lock, [&] { return done_[slice] || failure_; });
    if (failure_) std::rethrow_exception(failure_);
}

PrescannedAnchor* PrescannedAnchors::take(std::size_t offset, std::string_view bytes,
                                          const RawElementBounds& bounds) {
    // Each slice's anchors start within it: the offset's slice holds the one
    // asked for, if any.
    while (slice_ < slices_ && slice_end(slice_) <= offset) {
        ++slice_;
        next_ = 0;
    }
    if (slice_ == slices_) return nullptr;
    wait_for(slice_);
    std::vector<PrescannedAnchor>& found = found_[slice_];
    while (next_ < found.size() && found[next_].offset < offset) ++next_;
    if (next_ == found.size()) return nullptr;
    PrescannedAnchor& anchor = found[next_];
    // `bytes` may hold less than the whole anchor, which then is not handed out. Only a hit moves
    // `next_` on, so an anchor further along stays for a later call.
    if (anchor.offset != offset || bounds.depth_left != bounds_.depth_left ||
        bounds.max_elements != bounds_.max_elements || bytes.size() < anchor.length ||
        bytes.substr(0, anchor.length) != text_.substr(offset, anchor.length)) {
        return nullptr;
    }
    ++next_;
    return &anchor;
}

}  // namespace calvix::xlsx
