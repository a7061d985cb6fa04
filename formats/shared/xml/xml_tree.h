// formats/shared/xml/xml_tree.h — parse_xml_tree: a package part's bytes to an element
// tree, under the reader's limits, with chosen elements streamed to a sink.
//
// The worksheet reader streams its rows and the shared-strings reader its
// string items: each such element goes to the sink as soon as it is
// complete, so the kept tree never holds more than one of them at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "core/function_ref.h"
#include "formats/shared/limits.h"
#include "formats/shared/xlsx_error.h"
#include "formats/shared/xml/xml_element.h"

namespace calvix::xlsx {

// The bounds of one parse. The kept tree and each streamed element are
// counted apart, so a sheet of many rows is bounded by its bytes, not by the
// element count; each count alone guards against a part that explodes into
// nodes.
struct XmlLimits {
    std::size_t max_depth = kMaxXmlDepth;  // open elements
    std::size_t max_elements =
        kMaxXmlElements;  // elements attached below one root or streamed element
};

using XmlElementSink = FunctionRef<calvix::Expected<void, XlsxError>(XmlElement&&)>;

// A reader that takes a streamed element straight from the bytes, ahead of
// the tree: it is offered the input from the '<' of each streamed element's
// start tag on (the element unnested in another streamed one) and answers
// with what it did. It must decline anything it cannot read exactly as the
// element's tree would be read, and must change nothing when it declines or
// finds the element cut short: the parse then goes on as if it had not been
// asked. The bounds are those the parse would hold the element to. Below the
// root's children (which the parse counts) it may take the streamed siblings
// that follow the element directly, with nothing between them, along with
// it: each is one the parse would offer it next.
struct RawElementBounds {
    std::size_t depth_left = 0;    // start tags the element may nest, its own included
    std::size_t max_elements = 0;  // elements below it
};
struct RawScan {
    enum Kind {
        Declined,  // the tree takes the element
        Short,     // the element does not end within the bytes offered
        Taken,     // read: `length` bytes, the whole element (and any siblings taken)
    };
    Kind kind = Declined;
    std::size_t length = 0;
};
using RawElementScanner = FunctionRef<RawScan(std::string_view bytes, const RawElementBounds&)>;

// The sink of callers that stream nothing.
[[nodiscard]] calvix::Expected<void, XlsxError> discard_element(XmlElement&& element);

// The parser's input: the part's bytes with a UTF-8 byte-order mark dropped,
// or UTF-16 (with or without a mark) decoded to UTF-8.
struct PreparedXml {
    std::string decoded;   // the text when it had to be decoded
    std::string_view raw;  // the bytes used as they stand otherwise
    bool is_decoded = false;

    std::string_view text() const { return is_decoded ? std::string_view(decoded) : raw; }
};
PreparedXml decode_part_text(std::string_view bytes);

// What the first bytes of a part arriving in pieces tell of its encoding:
// Undecided while fewer than four bytes are there and more may follow;
// Utf16 for a UTF-16 mark or a bare UTF-16 start; Utf8Bom or Utf8 otherwise.
enum class PartEncoding { Undecided, Utf8, Utf8Bom, Utf16 };
PartEncoding sniff_part_encoding(std::string_view head, bool final);

// The root element, or XlsxError::Xml (a sink's error passes unchanged).
[[nodiscard]] calvix::Expected<XmlElement, XlsxError> parse_xml_tree(
    std::string_view bytes, std::span<const std::string_view> stream_names,
    XmlElementSink on_element, const XmlLimits& limits = {});

// The same parse over input that arrives in pieces (a part as it inflates):
// the results are those of parse_xml_tree on the whole, wherever the pieces
// are cut. Only the unconsumed end of the input is held between pieces. The
// parser refers to the stream names and the sink: both must outlive it.
class XmlStreamParser {
  public:
    XmlStreamParser(std::span<const std::string_view> stream_names, XmlElementSink on_element,
                    const XmlLimits& limits = {});
    // The same, offering each streamed element to `scanner` first; the
    // results equal those without it wherever the scanner keeps its rule.
    XmlStreamParser(std::span<const std::string_view> stream_names, XmlElementSink on_element,
                    RawElementScanner scanner, const XmlLimits& limits = {});
    ~XmlStreamParser();
    XmlStreamParser(const XmlStreamParser&) = delete;
    XmlStreamParser& operator=(const XmlStreamParser&) = delete;

    // False once the parse has ended (an error, or a sink that failed): the
    // rest of the input need not be read.
    bool feed(std::string_view piece);
    // How many children of the root have begun so far, streamed or not: the
    // position of a streamed root child while the sink reads it.
    std::size_t root_children_opened() const noexcept;
    // Ends the input: the root, or the error that ended the parse.
    [[nodiscard]] calvix::Expected<XmlElement, XlsxError> finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A tree with nothing streamed.
[[nodiscard]] inline calvix::Expected<XmlElement, XlsxError> parse_xml_tree(
    std::string_view bytes) {
    return parse_xml_tree(bytes, {}, discard_element);
}

}  // namespace calvix::xlsx
