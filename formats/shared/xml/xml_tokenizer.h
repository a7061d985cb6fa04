// formats/shared/xml/xml_tokenizer.h — XmlTokenizer: the lenient pull tokenizer that
// every XML part of a package goes through.
//
// It reports start tags, empty-element tags, end tags, character data, CDATA
// sections and entity or character references as separate events, and skips
// comments, processing instructions, the XML declaration and a document type
// declaration (whole, internal subset included: nothing it declares is ever
// expanded or fetched). It is lenient where package writers are sloppy: a
// stray '&' is text, end-tag names are not checked, duplicate attributes are
// reported as they stand, and a malformed attribute is skipped. It refuses
// only what it cannot get past (an unterminated tag, comment or section, a
// '<' that starts nothing), with a description and the byte offset.
//
// Events view the input: no allocation per event. Attributes of the current
// tag are collected into a buffer that is reused from tag to tag.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::xlsx {

enum class XmlEvent {
    StartTag,   // name(), attributes()
    EmptyTag,   // name(), attributes()
    EndTag,     // name() as written, unchecked
    Text,       // text(): raw character data, no reference expanded
    CData,      // text(): the section's content
    Reference,  // name(): what stands between '&' and ';' ("amp", "#65", "#x41")
    End,        // the input is used up
    Error,      // error(): the description and byte offset; the tokenizer stays here
    NeedMore,   // more input is needed to finish the construct at offset()
};

struct XmlRawAttribute {
    std::string_view name;   // as written, prefix included
    std::string_view value;  // between the quotes, not normalised
};

class XmlTokenizer {
  public:
    // `input` is all of the text when `final`, else a piece of it that more
    // will follow: a construct that reaches its end then gives NeedMore, and
    // the caller comes back with the bytes from offset() on plus the next
    // piece. `base` is the offset of `input` in the whole text, for messages.
    explicit XmlTokenizer(std::string_view input, bool final = true, std::size_t base = 0)
        : input_(input), final_(final), base_(base) {}

    XmlEvent next();

    std::string_view name() const { return name_; }
    std::string_view text() const { return text_; }
    const std::vector<XmlRawAttribute>& attributes() const { return attributes_; }
    // "{description} at byte {offset}" after an Error event.
    const std::string& error() const { return error_; }
    // Where the last event began in the whole text.
    std::size_t event_offset() const { return base_ + start_; }
    // Bytes consumed so far.
    std::size_t offset() const { return pos_; }
    // Whether a document type declaration was skipped: the strict readers
    // refuse a document that has one.
    bool saw_doctype() const { return saw_doctype_; }
    // The input from offset() on, and whether more will follow it: what a
    // caller that reads a construct itself (a row of cells) looks at before
    // asking for the next event.
    std::string_view rest() const { return input_.substr(pos_); }
    bool is_final() const { return final_; }
    // Passes over the first `n` bytes of rest(), which the caller has read.
    void skip(std::size_t n) { pos_ += n; }

  private:
    // What one step gives: an event, or nothing when a construct was skipped.
    using Step = std::optional<XmlEvent>;
    XmlEvent fail(std::string_view description);
    // At the end of a piece: ask for more, or fail when the input is final.
    XmlEvent truncated(std::string_view what);
    XmlEvent char_data();
    Step markup();
    XmlEvent tag();
    XmlEvent end_tag();
    Step skip_until(std::string_view terminator, std::size_t from, std::string_view what);
    Step skip_doctype();
    XmlEvent reference_or_ampersand();

    std::string_view input_;
    bool final_ = true;
    std::size_t base_ = 0;
    std::size_t start_ = 0;  // where the construct being read began
    std::size_t pos_ = 0;
    bool failed_ = false;
    bool saw_doctype_ = false;
    std::string_view name_;
    std::string_view text_;
    std::vector<XmlRawAttribute> attributes_;
    std::string error_;
};

}  // namespace calvix::xlsx
