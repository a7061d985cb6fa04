// xlsx/drawing/anchor_prescan.h — PrescannedAnchors: the anchors of a large
// drawing scanned and read side by side, ahead of the parse that takes them
// in document order.
//
// The text is cut into slices; each slice's scan starts at the first tag
// within it that names an anchor and goes from anchor to anchor. A start
// may be no real anchor (a tag in a comment, an anchor nested in another
// element): such a scan is never asked for, because the parse takes a
// prescanned anchor only where it meets an anchor at the same offset, under
// the same bounds and with the same bytes. There the scan, a function of the
// bytes and the bounds alone, gives what the parse's own scan would give.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "model/sheet.h"
#include "xlsx/drawing/anchor_items.h"
#include "xlsx/xml/xml_tree.h"

namespace calvix::xlsx {

class RelationshipsById;

struct PrescannedAnchor {
    std::size_t offset = 0;  // of the anchor's '<' in the text
    std::size_t length = 0;  // bytes of the whole element
    AnchorItems items;
};

class PrescannedAnchors {
  public:
    PrescannedAnchors() = default;
    // Scans `text` (which must outlive this) in slices of about
    // `slice_bytes`, on up to `threads` threads, for elements named one of
    // `names` (local names), each held to `bounds`.
    PrescannedAnchors(std::string_view text, std::span<const std::string_view> names,
                      const RawElementBounds& bounds, const model::Sheet& sheet,
                      const RelationshipsById& rels, std::size_t slice_bytes, unsigned threads);

    // The anchor prescanned at `offset` when `bytes` (the parse's input from
    // there on) and `bounds` are those it was scanned with; none otherwise.
    // Offsets must be asked in increasing order.
    PrescannedAnchor* take(std::size_t offset, std::string_view bytes,
                           const RawElementBounds& bounds);

    std::size_t size() const { return anchors_.size(); }

  private:
    std::string_view text_;
    RawElementBounds bounds_;
    std::vector<PrescannedAnchor> anchors_;  // by offset
    std::size_t next_ = 0;
};

}  // namespace calvix::xlsx
