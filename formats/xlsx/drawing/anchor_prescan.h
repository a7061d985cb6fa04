// formats/xlsx/drawing/anchor_prescan.h — PrescannedAnchors: the anchors of a large
// drawing scanned and read side by side, ahead of the parse that takes them
// in document order.
//
// The text is cut into slices, scanned in order while the parse runs
// behind them; each slice's scan starts at the first tag within it that
// names an anchor and goes from anchor to anchor. A start
// may be no real anchor (a tag in a comment, an anchor nested in another
// element): such a scan is never asked for, because the parse takes a
// prescanned anchor only where it meets an anchor at the same offset, under
// the same bounds and with the same bytes. There the scan, a function of the
// bytes and the bounds alone, gives what the parse's own scan would give.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/drawing/anchor_items.h"
#include "model/sheet.h"

namespace calvix::xlsx {

class RelationshipsById;

struct PrescannedAnchor {
    std::size_t offset = 0;  // of the anchor's '<' in the text
    std::size_t length = 0;  // bytes of the whole element
    AnchorItems items;
};

class PrescannedAnchors {
  public:
    // Starts scanning `text` (which, with the names, sheet and relationships,
    // must outlive this) in slices of about `slice_bytes` on `threads`
    // threads besides the calling one, for elements named one of `names`
    // (local names), each held to `bounds`. The caller may parse meanwhile,
    // a take waiting for the slice it needs, and add objects to the sheet;
    // its rows and columns, which place the anchors, must not change until
    // the scan ends.
    PrescannedAnchors(std::string_view text, std::span<const std::string_view> names,
                      const RawElementBounds& bounds, const model::Sheet& sheet,
                      const RelationshipsById& rels, std::size_t slice_bytes, unsigned threads);
    // Waits for the scan to end.
    ~PrescannedAnchors();
    PrescannedAnchors(const PrescannedAnchors&) = delete;
    PrescannedAnchors& operator=(const PrescannedAnchors&) = delete;

    // The anchor prescanned at `offset` when `bytes` (the parse's input from
    // there on) and `bounds` are those it was scanned with; none otherwise.
    // Offsets must be asked in increasing order. Rethrows what stopped the
    // scan.
    PrescannedAnchor* take(std::size_t offset, std::string_view bytes,
                           const RawElementBounds& bounds);

  private:
    std::size_t slice_end(std::size_t slice) const;
    void scan_slice(XmlElement& scratch, std::size_t slice);
    // Waits until the slice is scanned.
    void wait_for(std::size_t slice);

    std::string_view text_;
    std::span<const std::string_view> names_;
    RawElementBounds bounds_;
    const model::Sheet& sheet_;
    const RelationshipsById& rels_;
    std::size_t slices_ = 1;
    std::vector<std::vector<PrescannedAnchor>> found_;  // by slice
    // Guards which slices are scanned and the failure; take waits on it.
    std::mutex mutex_;
    std::condition_variable scanned_;
    std::vector<bool> done_;
    std::exception_ptr failure_;
    std::jthread runner_;
    std::size_t slice_ = 0;  // where take has come to: the slice
    std::size_t next_ = 0;   // and the anchor in it
};

}  // namespace calvix::xlsx
