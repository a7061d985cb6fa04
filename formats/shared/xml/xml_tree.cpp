// formats/shared/xml/xml_tree.cpp — building the element tree from tokenizer events.
#include "formats/shared/xml/xml_tree.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/unicode.h"
#include "formats/shared/utf16_text.h"
#include "formats/shared/xml/xml_references.h"
#include "formats/shared/xml/xml_tokenizer.h"
#include "formats/shared/xml/xml_utf8.h"

namespace calvix::xlsx {

calvix::Expected<void, XlsxError> discard_element(XmlElement&&) {
    return {};
}

PreparedXml decode_part_text(std::string_view bytes) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    PreparedXml out;
    if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
        out.raw = bytes.substr(3);
        return out;
    }
    if (bytes.size() >= 2 && ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF))) {
        out.is_decoded = true;
        decode_utf16_lossy(bytes.substr(2), b(0) == 0xFF, out.decoded);
        return out;
    }
    if (bytes.size() > 3) {
        const bool little = b(0) != 0 && b(1) == 0 && b(3) == 0;
        const bool big = b(0) == 0 && b(1) != 0 && b(2) == 0;
        if (little || big) {
            out.is_decoded = true;
            decode_utf16_lossy(bytes, little, out.decoded);
            return out;
        }
    }
    out.raw = bytes;
    return out;
}

PartEncoding sniff_part_encoding(std::string_view head, bool final) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
    if (head.size() < 4 && !final) return PartEncoding::Undecided;
    const bool bom8 = head.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF;
    const bool bom16 =
        head.size() >= 2 && ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF));
    const bool bare16 = head.size() > 3 && ((b(0) != 0 && b(1) == 0 && b(3) == 0) ||
                                            (b(0) == 0 && b(1) != 0 && b(2) == 0));
    if (bom8) return PartEncoding::Utf8Bom;
    return bom16 || bare16 ? PartEncoding::Utf16 : PartEncoding::Utf8;
}

namespace {

std::string_view local_name(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Fills `e`, an element with an empty name, text and attribute list (its
// buffers may be reused), from a start tag.
void element_from_start_tag(const XmlTokenizer& tok, XmlElement& e) {
    append_lossy_utf8(e.name, local_name(tok.name()));
    e.attributes.reserve(tok.attributes().size());
    for (const XmlRawAttribute& a : tok.attributes()) {
        if (a.name == "xmlns" || a.name.starts_with("xmlns:")) continue;
        std::string value;
        if (auto normal = normalise_xml_attribute(a.value)) {
            value = std::move(*normal);
        } else {
            append_lossy_utf8(value, a.value);
        }
        e.attributes.emplace_back(lossy_utf8(local_name(a.name)), std::move(value));
    }
}

// Appends character data with line ends normalised (CR LF and a lone CR
// become LF).
void append_text(std::string& out, std::string_view text) {
    if (text.find('\r') == std::string_view::npos) {
        out.append(text);
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
}

// Elements are built where they will stay: a child straight into its
// parent's list, a streamed element into a slot of its depth. A streamed
// element (a sheet's row, a shared string) comes by the million, so once the
// sink has read it its slot is emptied and built into again, and so are the
// children it held: after the first rows have sized the buffers, a row costs
// no allocation.
class TreeBuilder {
  public:
    TreeBuilder(std::span<const std::string_view> stream_names, XmlElementSink sink,
                const XmlLimits& limits, std::optional<RawElementScanner> scanner = std::nullopt)
        : stream_names_(stream_names), sink_(sink), limits_(limits), scanner_(scanner) {}

    // Takes the tokenizer's events until it needs more input (none) or the
    // parse ends (the root or the error).
    std::optional<calvix::Expected<XmlElement, XlsxError>> feed(XmlTokenizer& tok);
    // The children of the root opened so far, streamed ones included.
    std::size_t root_children_opened() const noexcept { return root_children_; }

  private:
    struct Open {
        XmlElement* element;
        std::size_t used;  // children built so far; the list may hold stale ones after them
        bool in_stream;    // this element or an ancestor goes to the sink
        bool streamed;     // this element goes to the sink
    };

    bool streamed(std::string_view name) const {
        return std::find(stream_names_.begin(), stream_names_.end(), name) != stream_names_.end();
    }
    static void empty_out(XmlElement& e) {
        e.name.clear();
        e.attributes.clear();
        e.text.clear();
    }
    void open(const XmlTokenizer& tok);
    calvix::Expected<void, XlsxError> finish();
    // True when `rest` starts with the start tag of a streamed element, by
    // the local part of its name as written.
    bool at_streamed_tag(std::string_view rest) const;
    // Offers the streamed element at the tokenizer's position to the
    // scanner: what it did, with the tokenizer moved past a taken element.
    RawScan::Kind offer(XmlTokenizer& tok);

    std::span<const std::string_view> stream_names_;
    XmlElementSink sink_;
    XmlLimits limits_;
    std::optional<RawElementScanner> scanner_;
    std::vector<Open> stack_;
    XmlElement top_;                                  // the outermost element being built
    std::vector<std::unique_ptr<XmlElement>> slots_;  // streamed elements, by depth
    std::optional<XmlElement> root_;
    std::size_t tree_count_ = 0;
    std::size_t stream_count_ = 0;
    std::size_t root_children_ = 0;
};

void TreeBuilder::open(const XmlTokenizer& tok) {
    XmlElement* element;
    bool starts_stream = false;
    if (stack_.size() == 1) ++root_children_;
    if (stack_.empty()) {
        top_ = XmlElement{};
        element = &top_;
    } else if (streamed(local_name(tok.name()))) {
        // A name with bytes that are not UTF-8 never equals a stream name, so
        // the raw name decides as the cleaned one would.
        starts_stream = true;
        const std::size_t depth = stack_.size();
        if (slots_.size() <= depth) slots_.resize(depth + 1);
        if (!slots_[depth]) slots_[depth] = std::make_unique<XmlElement>();
        element = slots_[depth].get();
        empty_out(*element);
    } else {
        Open& parent = stack_.back();
        std::vector<XmlElement>& list = parent.element->children;
        if (parent.used < list.size()) {
            element = &list[parent.used];
            empty_out(*element);
        } else {
            element = &list.emplace_back();
        }
        ++parent.used;
    }
    element_from_start_tag(tok, *element);
    const bool parent_in_stream = !stack_.empty() && stack_.back().in_stream;
    // Each outermost streamed element has a count of its own.
    if (starts_stream && !parent_in_stream) stream_count_ = 0;
    stack_.push_back({element, 0, parent_in_stream || starts_stream, starts_stream});
}

calvix::Expected<void, XlsxError> TreeBuilder::finish() {
    const Open done = stack_.back();
    stack_.pop_back();
    // Children left from an earlier use of the element are not its own.
    if (done.element->children.size() > done.used) done.element->children.resize(done.used);
    if (stack_.empty()) {
        if (!root_) root_ = std::move(*done.element);
        return {};
    }
    if (done.streamed) return sink_(std::move(*done.element));
    Open& parent = stack_.back();
    std::size_t& count = parent.in_stream ? stream_count_ : tree_count_;
    if (++count > limits_.max_elements) {
        return std::unexpected(XlsxError::bound(
            "the part holds more than " + std::to_string(limits_.max_elements) + " elements"));
    }
    return {};
}

bool TreeBuilder::at_streamed_tag(std::string_view rest) const {
    if (rest.size() < 2 || rest[0] != '<') return false;
    // The name as written, up to what ends a tag name (or the input), and
    // its local part: a drawing's anchors carry a prefix, a sheet's rows not.
    std::size_t end = 1;
    while (end < rest.size()) {
        const char c = rest[end];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>' || c == '<' ||
            c == '=' || c == '"' || c == '\'') {
            break;
        }
        ++end;
    }
    const std::string_view written = rest.substr(1, end - 1);
    const std::string_view local = local_name(written);
    for (const std::string_view name : stream_names_) {
        if (local == name) return true;
    }
    return false;
}

RawScan::Kind TreeBuilder::offer(XmlTokenizer& tok) {
    // The element is a child of the root when the stack holds the root alone.
    const bool root_child = stack_.size() == 1;
    if (root_child) ++root_children_;
    const RawElementBounds bounds{
        limits_.max_depth > stack_.size() ? limits_.max_depth - stack_.size() : 0,
        limits_.max_elements};
    const RawScan scan = (*scanner_)(tok.rest(), bounds);
    if (scan.kind == RawScan::Taken) {
        tok.skip(scan.length);
        return RawScan::Taken;
    }
    if (root_child) --root_children_;
    // Cut short in the last of the input, the element is the tree's to
    // report on.
    if (scan.kind == RawScan::Short && tok.is_final()) return RawScan::Declined;
    return scan.kind;
}

std::optional<calvix::Expected<XmlElement, XlsxError>> TreeBuilder::feed(XmlTokenizer& tok) {
    while (true) {
        if (scanner_ && !stack_.empty() && !stack_.back().in_stream &&
            at_streamed_tag(tok.rest())) {
            const RawScan::Kind kind = offer(tok);
            if (kind == RawScan::Taken) continue;
            if (kind == RawScan::Short) return std::nullopt;
        }
        switch (tok.next()) {
            case XmlEvent::StartTag:
                if (stack_.size() >= limits_.max_depth) {
                    return std::unexpected(XlsxError::xml("XML nested too deeply"));
                }
                open(tok);
                break;
            case XmlEvent::EmptyTag: {
                open(tok);
                if (auto r = finish(); !r) return std::unexpected(std::move(r.error()));
                break;
            }
            case XmlEvent::EndTag:
                if (!stack_.empty()) {
                    if (auto r = finish(); !r) return std::unexpected(std::move(r.error()));
                }
                break;
            case XmlEvent::Text:
                if (!stack_.empty()) {
                    if (const auto bad = find_invalid_utf8(tok.text())) {
                        static constexpr char kHex[] = "0123456789ABCDEF";
                        const auto byte = static_cast<unsigned char>(tok.text()[*bad]);
                        return std::unexpected(XlsxError::xml(
                            std::string("cannot decode input using UTF-8: invalid byte 0x") +
                            kHex[byte >> 4] + kHex[byte & 15] + " at byte " +
                            std::to_string(tok.event_offset() + *bad)));
                    }
                    append_text(stack_.back().element->text, tok.text());
                }
                break;
            case XmlEvent::CData:
                if (!stack_.empty()) append_lossy_utf8(stack_.back().element->text, tok.text());
                break;
            case XmlEvent::Reference:
                if (!stack_.empty()) {
                    std::string& out = stack_.back().element->text;
                    if (const auto ch = expand_xml_reference(tok.name())) {
                        append_utf8(out, *ch);
                    } else {
                        out.push_back('&');
                        append_lossy_utf8(out, tok.name());
                        out.push_back(';');
                    }
                }
                break;
            case XmlEvent::Error:
                return std::unexpected(XlsxError::xml(tok.error()));
            case XmlEvent::NeedMore:
                return std::nullopt;
            case XmlEvent::End:
                while (!stack_.empty()) {
                    if (auto r = finish(); !r) return std::unexpected(std::move(r.error()));
                }
                if (!root_) return std::unexpected(XlsxError::xml("no root element"));
                return std::move(*root_);
        }
    }
}

}  // namespace

calvix::Expected<XmlElement, XlsxError> parse_xml_tree(
    std::string_view bytes, std::span<const std::string_view> stream_names,
    XmlElementSink on_element, const XmlLimits& limits) {
    const PreparedXml prepared = decode_part_text(bytes);
    TreeBuilder builder(stream_names, on_element, limits);
    XmlTokenizer tok(prepared.text());
    return *builder.feed(tok);
}

// ---------------------------------------------------------------------------
// Piece by piece

struct XmlStreamParser::Impl {
    Impl(std::span<const std::string_view> names, XmlElementSink sink, const XmlLimits& limits,
         std::optional<RawElementScanner> scanner)
        : builder(names, sink, limits, scanner) {}

    enum class Mode { Undecided, Utf8, Utf16 };

    TreeBuilder builder;
    Mode mode = Mode::Undecided;
    std::string head;          // the first bytes, until the encoding is known
    std::string pending;       // input not consumed yet
    std::string utf16;         // a UTF-16 part is gathered whole, then decoded
    std::size_t base = 0;      // offset of `pending` in the prepared text
    std::size_t wait_for = 0;  // tokenise again once `pending` holds this much
    std::optional<calvix::Expected<XmlElement, XlsxError>> result;

    void run(bool final) {
        if (result) return;
        XmlTokenizer tok(pending, final, base);
        result = builder.feed(tok);
        if (result) return;
        // Keep what the tokenizer has not consumed. A construct that spans
        // pieces is scanned again only once the input has doubled, so the
        // rescanning stays linear in the part.
        const std::size_t used = tok.offset();
        pending.erase(0, used);
        base += used;
        wait_for = 2 * pending.size();
    }

    void decide(bool final) {
        const PartEncoding encoding = sniff_part_encoding(head, final);
        if (encoding == PartEncoding::Undecided) return;
        if (encoding == PartEncoding::Utf16) {
            mode = Mode::Utf16;
            utf16 = std::move(head);
        } else {
            mode = Mode::Utf8;
            pending = encoding == PartEncoding::Utf8Bom ? head.substr(3) : std::move(head);
        }
        head.clear();
    }
};

XmlStreamParser::XmlStreamParser(std::span<const std::string_view> stream_names,
                                 XmlElementSink on_element, const XmlLimits& limits)
    : impl_(std::make_unique<Impl>(stream_names, on_element, limits, std::nullopt)) {}
XmlStreamParser::XmlStreamParser(std::span<const std::string_view> stream_names,
                                 XmlElementSink on_element, RawElementScanner scanner,
                                 const XmlLimits& limits)
    : impl_(std::make_unique<Impl>(stream_names, on_element, limits, scanner)) {}
XmlStreamParser::~XmlStreamParser() = default;

std::size_t XmlStreamParser::root_children_opened() const noexcept {
    return impl_->builder.root_children_opened();
}

bool XmlStreamParser::feed(std::string_view piece) {
    Impl& p = *impl_;
    if (p.result) return false;
    if (p.mode == Impl::Mode::Undecided) {
        p.head.append(piece);
        p.decide(false);
        if (p.mode == Impl::Mode::Undecided) return true;
        piece = {};
    }
    if (p.mode == Impl::Mode::Utf16) {
        p.utf16.append(piece);
        return true;
    }
    p.pending.append(piece);
    if (p.pending.size() >= p.wait_for) p.run(false);
    return !p.result;
}

calvix::Expected<XmlElement, XlsxError> XmlStreamParser::finish() {
    Impl& p = *impl_;
    if (!p.result) {
        if (p.mode == Impl::Mode::Undecided) p.decide(true);
        if (p.mode == Impl::Mode::Utf16) {
            p.pending = decode_part_text(p.utf16).decoded;
            p.utf16.clear();
        }
        p.run(true);
    }
    return std::move(*p.result);
}

}  // namespace calvix::xlsx
