// formats/shared/xml/ns_xml_reader.h — NsXmlReader: a strict pull reader with
// namespace resolution on top of the tokenizer, for the readers that match
// elements by namespace and local name (OpenDocument content, the package
// metadata of binary workbooks).
//
// Stricter than the tree parser: an end tag must close the element it names,
// a prefix must be bound, character data must be UTF-8 and only the
// predefined entities and character references are expanded (anything else is
// an error, so no declared entity is ever expanded). A document type
// declaration and a stray end tag are reported as events for the caller to
// refuse in its own words, as is depth. Prefix lookups cost the same however
// many bindings are in scope.
//
// Input may come in pieces (`feed`): the views an event gives stay valid until
// the next feed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/expected.h"
#include "formats/shared/xlsx_error.h"
#include "formats/shared/xml/xml_tokenizer.h"

namespace calvix::xlsx {

class NsXmlReader {
  public:
    enum class Event {
        Start,         // uri(), local(), attributes(); an empty-element tag gives Start, End
        End,           // uri(), local() of the element closed
        Text,          // text(): character data, references expanded, line ends normalised
        Doctype,       // a document type declaration was skipped; reading may go on
        UnmatchedEnd,  // an end tag with no element open
        NeedMore,      // feed the next piece
        Done,          // the input is used up; depth() tells whether elements stay open
    };

    struct Attribute {
        std::string_view qname;  // as written, prefix included
        std::string_view uri;    // empty for an unprefixed attribute
        std::string_view local;
        std::string value;  // normalised, references expanded
    };

    // The whole input when `final`, else its first piece.
    explicit NsXmlReader(std::string_view input = {}, bool final = true);

    // The next piece of input after NeedMore. A construct left unfinished
    // (a long comment, tag or attribute split across pieces) is read again
    // from its start only once the bytes held have doubled since: however
    // small the pieces, each byte is scanned a bounded number of times.
    void feed(std::string_view piece, bool final);
    // Whether an unfinished construct waits for more input: next() gives
    // NeedMore without looking, and so should a caller reading unread().
    bool waiting() const noexcept { return !tok_.is_final() && buffer_.size() < resume_at_; }
    // The bytes of unfinished constructs read again after a feed, in all:
    // at most about twice the longest construct.
    std::uint64_t rescanned_bytes() const noexcept { return rescanned_; }

    [[nodiscard]] calvix::Expected<Event, XlsxError> next();

    std::string_view uri() const { return uri_; }
    std::string_view local() const { return local_; }
    std::span<const Attribute> attributes() const { return {attributes_.data(), attribute_count_}; }
    std::string_view text() const { return text_; }
    // The elements open, the one just started included.
    std::size_t depth() const { return open_.size(); }
    // The first attribute with this namespace and local name, or null.
    const Attribute* attribute(std::string_view uri, std::string_view local) const;

    // For a caller that reads a plain element straight from the bytes: the
    // input not yet read (empty while the End of an empty-element tag is
    // still to come), and passing over bytes of it that were read. What is passed over must be
    // whole elements that bind no prefix and that the caller has checked as this reader would, so
    // that what is open and in scope stays as it was.
    std::string_view unread();
    void pass(std::size_t n) { tok_.skip(n); }
    // The namespace a prefix is bound to here (the default namespace for an
    // element's empty prefix, none for an attribute's), or null when it is
    // unbound: as the names of a start tag at this place are resolved.
    std::optional<std::string_view> bound_uri(std::string_view prefix, bool element);
    // Counts the changes to the bindings in scope: what was resolved holds
    // while the count stands.
    std::uint64_t bindings_version() const { return bindings_version_; }

  private:
    struct Open {
        std::size_t name_end;       // end of the qualified name in names_
        std::size_t declared_from;  // first of this element's bindings in declared_
        std::string_view uri;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };

    calvix::Expected<Event, XlsxError> start(bool empty);
    calvix::Expected<Event, XlsxError> end();
    calvix::Expected<std::string_view, XlsxError> resolve(std::string_view prefix, bool element);
    void close_pending();
    XlsxError error_at(std::string_view what) const;

    std::string buffer_;
    std::size_t base_ = 0;
    // The size buffer_ must reach before an unfinished construct is read
    // again; the bytes it held, counted into rescanned_ when it is.
    std::size_t resume_at_ = 0;
    std::size_t held_bytes_ = 0;
    std::uint64_t rescanned_ = 0;
    XmlTokenizer tok_;
    bool doctype_reported_ = false;
    // The tokenizer's event after a document type declaration, while the
    // declaration is being reported (a request for more input is asked again).
    std::optional<XmlEvent> held_;
    bool pending_close_ = false;
    bool pending_end_ = false;
    // Every URI bound so far, each once; node-based, so views stay valid.
    std::unordered_set<std::string, Hash, std::equal_to<>> uris_;
    // prefix -> URIs bound to it, innermost last
    std::unordered_map<std::string, std::vector<const std::string*>, Hash, std::equal_to<>>
        bindings_;
    std::vector<std::string> declared_;  // prefixes bound by the open elements, in order
    std::string names_;                  // qualified names of the open elements, concatenated
    std::vector<Open> open_;
    std::string_view uri_, local_;
    // The attributes of the last start tag are the first attribute_count_;
    // the entries past them keep their storage for the next tags.
    std::vector<Attribute> attributes_;
    std::size_t attribute_count_ = 0;
    // Prefixes resolved since the bindings last changed, at most
    // kResolvedPrefixes: a document binds its prefixes once and uses them on
    // every element.
    static constexpr std::size_t kResolvedPrefixes = 8;
    std::vector<std::pair<std::string, std::string_view>> resolved_;
    std::uint64_t bindings_version_ = 0;
    std::string text_buffer_;
    std::string_view text_;
};

}  // namespace calvix::xlsx
