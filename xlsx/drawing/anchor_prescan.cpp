// xlsx/drawing/anchor_prescan.cpp — slices of a drawing's text scanned for
// anchors side by side.
#include "xlsx/drawing/anchor_prescan.h"

#include <algorithm>
#include <cstring>

#include "core/side_by_side.h"
#include "xlsx/drawing/anchor_scanner.h"

namespace calvix::xlsx {

namespace {

// The offset of the next start tag at or after `from` whose local name is
// one of `names`, or the text's size.
std::size_t next_named_tag(std::string_view text, std::size_t from,
                           std::span<const std::string_view> names) {
    while (from < text.size()) {
        const void* found = std::memchr(text.data() + from, '<', text.size() - from);
        if (!found) return text.size();
        // The pointer is turned back into an offset in the whole text, the form that
        // PrescannedAnchors stores and take() compares.
        const std::size_t at =
            static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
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
        // In "<xdr:twoCellAnchor editAs=" the name runs from after the colon to the space, giving
        // twoCellAnchor. An end tag stops at its '/' at once and gives an empty name.
        const std::string_view name = text.substr(local, end - local);
        if (std::find(names.begin(), names.end(), name) != names.end()) return at;
        // The search goes on one byte after this '<', so a second '<' that cut the name short is
        // tried as a tag itself.
        from = at + 1;
    }
    return text.size();
}

// Each thread scans into an element of its own, reused from anchor to anchor.
struct SliceState {
    XmlElement scratch;
};

}  // namespace

PrescannedAnchors::PrescannedAnchors(std::string_view text, std::span<const std::string_view> names,
                                     const RawElementBounds& bounds, const model::Sheet& sheet,
                                     const RelationshipsById& rels, std::size_t slice_bytes,
                                     unsigned threads)
    : text_(text), bounds_(bounds) {
    // The inner max avoids a division by zero and the outer one keeps at least one slice. A text
    // of 10 MB with slices of 4 MB is cut into 2 slices of 5 MB.
    const std::size_t slices =
        std::max<std::size_t>(1, text.size() / std::max<std::size_t>(slice_bytes, 1));
    // Sized before the threads start, so each slice fills its own element and no lock is needed.
    std::vector<std::vector<PrescannedAnchor>> found(slices);
    run_side_by_side<SliceState>(slices, threads, [&](SliceState& state, std::size_t slice) {
        // Each slice ends where the next begins, without gap or overlap: 10 bytes in 3 slices are
        // cut at 0, 3, 6 and 10.
        const std::size_t begin = text.size() * slice / slices;
        const std::size_t end = text.size() * (slice + 1) / slices;
        std::vector<PrescannedAnchor>& out = found[slice];
        std::size_t at = next_named_tag(text, begin, names);
        while (at < end) {
            // The scan sees the text to its end, not to the slice's end: an anchor belongs to the
            // slice its '<' lies in, even when its bytes run on into the next.
            const RawScan scan = scan_anchor_element(text.substr(at), bounds, state.scratch);
            if (scan.kind != RawScan::Taken) {
                at = next_named_tag(text, at + 1, names);
                continue;
            }
            PrescannedAnchor& anchor = out.emplace_back();
            anchor.offset = at;
            anchor.length = scan.length;
            // The items have to be read now, as the next scan reuses the scratch element.
            read_anchor_items(sheet, rels, state.scratch, anchor.items);
            at = next_named_tag(text, at + scan.length, names);
        }
    });
    // Each slice's anchors start within it, so the slices in order give the
    // anchors by offset.
    std::size_t total = 0;
    for (const auto& slice : found) total += slice.size();
    anchors_.reserve(total);
    for (auto& slice : found) {
        // Swapping with an empty vector frees each slice's storage at once, before the next slice
        // is moved.
        std::move(slice.begin(), slice.end(), std::back_inserter(anchors_));
        std::vector<PrescannedAnchor>().swap(slice);
    }
}

// Skips the entries before `offset`, such as false starts the parse never met. The pointer leads
// into anchors_, so it is valid only as long as this object stays in place. After a mismatch the
// entry is not consumed; a later call passes over it by its offset.
PrescannedAnchor* PrescannedAnchors::take(std::size_t offset, std::string_view bytes,
                                          const RawElementBounds& bounds) {
    while (next_ < anchors_.size() && anchors_[next_].offset < offset) ++next_;
    if (next_ == anchors_.size()) return nullptr;
    PrescannedAnchor& anchor = anchors_[next_];
    // The size is tested before the bytes, so a shorter input is declined, and the byte
    // comparison, the costly part, comes last.
    if (anchor.offset != offset || bounds.depth_left != bounds_.depth_left ||
        bounds.max_elements != bounds_.max_elements || bytes.size() < anchor.length ||
        bytes.substr(0, anchor.length) != text_.substr(offset, anchor.length)) {
        return nullptr;
    }
    ++next_;
    return &anchor;
}

}  // namespace calvix::xlsx
