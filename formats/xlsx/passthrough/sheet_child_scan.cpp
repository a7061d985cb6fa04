// formats/xlsx/passthrough/sheet_child_scan.cpp — the streamed scan of a worksheet.
#include "formats/xlsx/passthrough/sheet_child_scan.h"

#include <algorithm>

#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_tree.h"
#include "formats/shared/xml/xml_utf8.h"

namespace calvix::xlsx {

namespace {

// Scans a worksheet as its bytes arrive and collects the root's namespace declarations, a few
// relationship ids and whole candidate elements. feed holds back the first bytes until decide
// knows the encoding, then passes UTF-8 to run as it comes, while UTF-16 is stored until finish
// decodes it in one go. run tokenises pending_ and drops what it has consumed, with on_start and
// on_end tracking the open elements. The tokenizer's event_offset counts from the start of the
// whole text but its offset counts within pending_, and base_ converts between the two.
std::string_view local_name(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool is_utf8(std::string_view text) {
    return !find_invalid_utf8(text).has_value();
}

}  // namespace

void SheetChildScan::decide(bool final) {
    const PartEncoding encoding = sniff_part_encoding(head_, final);
    if (encoding == PartEncoding::Undecided) return;
    if (encoding == PartEncoding::Utf16) {
        mode_ = Mode::Utf16;
        utf16_ = std::move(head_);
    } else {
        mode_ = Mode::Utf8;
        // The UTF-8 byte order mark is three bytes long and is not part of the text.
        pending_ = encoding == PartEncoding::Utf8Bom ? head_.substr(3) : std::move(head_);
    }
    // A moved-from string has no specified content, and the byte order mark case only copied from
    // it.
    head_.clear();
}

void SheetChildScan::gather_to(std::size_t local_end) {
    if (!gathering_ || too_long_) return;
    // A candidate that began in an earlier piece continues from the start of pending_. With
    // gather_start_ at 1200 and base_ at 1000 the copy starts at 200; once base_ has passed 1200
    // it starts at 0.
    const std::size_t from = gather_start_ > base_ ? gather_start_ - base_ : 0;
    if (local_end <= from) return;
    if (gathered_.size() + (local_end - from) > kMaxKeptElementBytes) {
        // The text is freed at once, but gathering_ stays set so that on_end still finds where the
        // element closes.
        too_long_ = true;
        std::string().swap(gathered_);
        return;
    }
    gathered_.append(pending_, from, local_end - from);
}

void SheetChildScan::on_start(const XmlTokenizer& tok, bool empty) {
    const std::string_view name = tok.name();
    if (!root_seen_) {
        root_seen_ = true;
        for (const XmlRawAttribute& a : tok.attributes()) {
            if (!a.name.starts_with("xmlns:")) continue;
            const std::string_view prefix = a.name.substr(6);
            // keep_sheet_element writes these values between double quotes, so a value holding one
            // cannot be used.
            if (!is_utf8(prefix) || !is_utf8(a.value) ||
                a.value.find('"') != std::string_view::npos)
                continue;
            result_.declarations.emplace_back(prefix, a.value);
        }
        if (empty) {
            done_ = true;
            return;
        }
        open_.assign(1, std::string(name));
        depth_ = 1;
        return;
    }
    if (depth_ == 1) {
        const std::string_view local = local_name(name);
        if (local == "pageSetup") {
            // A later element replaces the earlier id even when it has none itself, which leaves
            // the field empty.
            result_.printer_settings_id = element_relationship_id(tok.attributes());
        } else if (local == "legacyDrawing") {
            result_.drawing_id = element_relationship_id(tok.attributes());
        } else if (local == "legacyDrawingHF") {
            result_.header_footer_id = element_relationship_id(tok.attributes());
        }
        const bool candidate = local == "picture" || local == "controls" || local == "oleObjects" ||
                               local == "AlternateContent";
        if (empty) {
            const std::size_t start = tok.event_offset() - base_;
            const std::size_t size = tok.offset() - start;
            // Of the candidates only picture says something as an empty tag, through its id. It
            // lies whole in pending_, so it needs no gathering.
            if (local == "picture" && size <= kMaxKeptElementBytes)
                keep_sheet_element(result_.candidates,
                                   std::string_view(pending_).substr(start, size), local,
                                   result_.declarations);
        } else if (candidate) {
            gathering_ = true;
            too_long_ = false;
            gathered_.clear();
            gather_start_ = tok.event_offset();
            gather_name_ = std::string(local);
        }
    }
    if (empty) return;
    if (depth_ >= kMaxXmlDepth) {
        failed_ = true;
        return;
    }
    // Names past depth_ are left in place, so a later element at the same depth can reuse the
    // string's storage.
    if (open_.size() <= depth_) open_.emplace_back();
    open_[depth_].assign(name);
    ++depth_;
}

void SheetChildScan::on_end(const XmlTokenizer& tok) {
    if (depth_ == 0 || open_[depth_ - 1] != tok.name()) {
        failed_ = true;
        return;
    }
    --depth_;
    // Depth 1 again means a direct child of the root has closed, so an element of the same name
    // nested deeper does not end the gathering.
    if (depth_ == 1 && gathering_) {
        gather_to(tok.offset());
        if (!too_long_)
            keep_sheet_element(result_.candidates, gathered_, gather_name_, result_.declarations);
        gathering_ = false;
        std::string().swap(gathered_);
    }
    if (depth_ == 0) done_ = true;
}

void SheetChildScan::run(bool final) {
    if (done_ || failed_) return;
    // Each run starts a new tokenizer at the front of pending_, so all state between runs lives in
    // the members.
    XmlTokenizer tok(pending_, final, base_);
    std::size_t used = 0;
    while (!done_ && !failed_) {
        const XmlEvent event = tok.next();
        if (event == XmlEvent::NeedMore) break;
        if (event == XmlEvent::Error) {
            failed_ = true;
            break;
        }
        if (event == XmlEvent::End) {
            done_ = true;
            break;
        }
        if (event == XmlEvent::StartTag || event == XmlEvent::EmptyTag) {
            on_start(tok, event == XmlEvent::EmptyTag);
        } else if (event == XmlEvent::EndTag) {
            on_end(tok);
        }
        used = tok.offset();
    }
    if (failed_) return;
    if (!done_) used = tok.offset();
    // Only consumed bytes are checked, because the remainder may end in the middle of a character.
    if (!is_utf8(std::string_view(pending_).substr(0, used))) {
        failed_ = true;
        return;
    }
    if (done_) return;
    // Must come before the erase and the change of base_, since it reads the consumed text through
    // both.
    gather_to(used);
    pending_.erase(0, used);
    base_ += used;
    // A construct that spans pieces is tokenised again only once the input
    // has doubled, so the rescanning stays linear in the part.
    wait_for_ = 2 * pending_.size();
}

bool SheetChildScan::feed(std::string_view piece) {
    if (done_ || failed_) return false;
    if (mode_ == Mode::Undecided) {
        head_.append(piece);
        decide(false);
        if (mode_ == Mode::Undecided) return true;
        // The piece already went into head_ and from there into its buffer, so it must not be
        // appended again.
        piece = {};
    }
    if (mode_ == Mode::Utf16) {
        utf16_.append(piece);
        return true;
    }
    pending_.append(piece);
    if (pending_.size() >= wait_for_) run(false);
    return !done_ && !failed_;
}

std::optional<SheetChildScanResult> SheetChildScan::finish() {
    if (!done_ && !failed_) {
        if (mode_ == Mode::Undecided) decide(true);
        if (mode_ == Mode::Utf16) {
            pending_ = decode_part_text(utf16_).decoded;
            std::string().swap(utf16_);
        }
        run(true);
    }
    // Input without any root element gives no result, even when nothing in it failed.
    if (failed_ || !root_seen_) return std::nullopt;
    return std::move(result_);
}

}  // namespace calvix::xlsx
