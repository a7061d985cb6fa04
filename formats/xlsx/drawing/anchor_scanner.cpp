// formats/xlsx/drawing/anchor_scanner.cpp — building an anchor element from its bytes.
//
// The builder mirrors the tokenizer and the tree builder on the forms it
// accepts (the steps in formats/shared/xml/raw_scan.h): local names, attributes in
// document order without xmlns declarations, all character data standing
// directly in an element, references expanded as the tree expands them, and
// the element count of a streamed element. Whatever it does not mirror
// exactly, it declines.
#include "formats/xlsx/drawing/anchor_scanner.h"

#include "formats/shared/xml/raw_scan.h"

namespace calvix::xlsx {

namespace {

using Step = ScanStep;

constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class AnchorScan {
  public:
    AnchorScan(std::string_view in, const RawElementBounds& bounds)
        : in_(in), cur_(in, 0), bounds_(bounds) {}

    // The element at the cursor's '<' into `e`, `depth` start tags deep
    // (its own included).
    Step element(XmlElement& e, std::size_t depth);
    std::size_t length() const { return cur_.pos(); }

  private:
    std::string_view in_;
    RawScanCursor cur_;
    RawElementBounds bounds_;
    std::size_t elements_ = 0;
};

Step AnchorScan::element(XmlElement& e, std::size_t depth) {
    if (depth > bounds_.depth_left) return Step::Declined;
    // The tag's name as written, up to white space, '/' or '>'.
    const std::size_t name_start = cur_.pos() + 1;
    std::size_t colon;
    const std::size_t i = RawScanCursor::name_end(in_, name_start, colon);
    if (i >= in_.size()) return Step::Short;
    if (i == name_start) return Step::Declined;
    const char after = in_[i];
    if (!is_space(after) && after != '/' && after != '>') return Step::Declined;
    const std::string_view written = in_.substr(name_start, i - name_start);
    if (written.front() == '!' || written.front() == '?') return Step::Declined;
    cur_.advance(i - cur_.pos());
    e.name.assign(colon == std::string_view::npos ? written : in_.substr(colon + 1, i - colon - 1));
    e.text.clear();
    // Attributes are written over those an earlier anchor left, so that
    // their strings keep their buffers: after the first anchors, one costs
    // no allocation.
    std::size_t attrs = 0;
    ScanTagEnd end{};
    const Step s = cur_.attributes(end, [&](std::string_view key, std::string_view value) {
        if (attrs < e.attributes.size()) {
            e.attributes[attrs].first.assign(key);
            e.attributes[attrs].second.assign(value);
        } else {
            e.attributes.emplace_back(std::string(key), std::string(value));
        }
        ++attrs;
    });
    e.attributes.resize(attrs);
    std::size_t used = 0;
    if (s == Step::Ok && end == ScanTagEnd::Open) {
        while (true) {
            const std::size_t start = cur_.pos();
            if (const Step m = cur_.to_markup(); m != Step::Ok) return m;
            const std::string_view raw = in_.substr(start, cur_.pos() - start);
            if (!raw.empty()) {
                if (raw.find('\r') != std::string_view::npos) return Step::Declined;
                if (raw.find('&') == std::string_view::npos) {
                    e.text.append(raw);
                } else {
                    append_expanded_text(e.text, raw);
                }
            }
            if (cur_.left() < 2) return Step::Short;
            if (cur_.peek(1) == '/') {
                if (const Step t = cur_.end_tag(written); t != Step::Ok) return t;
                break;
            }
            if (++elements_ > bounds_.max_elements) return Step::Declined;
            XmlElement* child;
            if (used < e.children.size()) {
                child = &e.children[used];
            } else {
                child = &e.children.emplace_back();
            }
            ++used;
            if (const Step c = element(*child, depth + 1); c != Step::Ok) return c;
        }
    } else if (s != Step::Ok) {
        return s;
    }
    // Children left from an earlier anchor are not this one's.
    if (e.children.size() > used) e.children.resize(used);
    return Step::Ok;
}

}  // namespace

RawScan scan_anchor_element(std::string_view bytes, const RawElementBounds& bounds,
                            XmlElement& out) {
    if (bytes.empty() || bytes[0] != '<') return {};
    const bool window_cut = bytes.size() > kMaxScannedElementBytes;
    const std::string_view in = bytes.substr(0, kMaxScannedElementBytes);
    AnchorScan scan(in, bounds);
    const Step step = scan.element(out, 1);
    if (step == Step::Short) return {window_cut ? RawScan::Declined : RawScan::Short, 0};
    if (step == Step::Declined) return {};
    // Bytes that are not UTF-8 fail character data and are replaced in names
    // and values: the tree's to handle.
    if (!scanned_bytes_are_utf8(in.substr(0, scan.length()))) return {};
    return {RawScan::Taken, scan.length()};
}

}  // namespace calvix::xlsx
