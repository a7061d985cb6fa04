// formats/shared/xml/ns_xml_reader.cpp — namespace resolution, end-tag matching and
// text decoding over the tokenizer's events.
#include "formats/shared/xml/ns_xml_reader.h"

#include <utility>

#include "core/unicode.h"
#include "formats/shared/xml/xml_references.h"
#include "formats/shared/xml/xml_utf8.h"

namespace calvix::xlsx {

namespace {

// Turns tokenizer events into namespace-resolved ones, keeping a stack of open elements beside the
// prefix bindings in scope. next drives the work: it first drops the element whose End it gave
// last, then takes one tokenizer event and hands tags to start or end. What start adds to open_,
// names_, declared_ and bindings_, close_pending takes off again, so these must change together.
// bound_uri answers from the resolved_ cache before the full map, and the cache is cleared
// whenever a binding comes or goes. After NeedMore, feed must supply more input before reading can
// advance.
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

struct QName {
    std::string_view prefix, local;
};

QName split_qname(std::string_view name) {
    // Only the first colon splits: "a:b:c" has the prefix "a" and the local name "b:c".
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return {{}, name};
    return {name.substr(0, colon), name.substr(colon + 1)};
}

// Whether an attribute value stands as written: ASCII with no reference
// and no white space that normalising would change.
bool plain_attribute_value(std::string_view raw) noexcept {
    for (const char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '&' || c == '\r' || c == '\t' ||
            c == '\n')
            return false;
    return true;
}

// Character data with CR LF and a lone CR made LF.
void append_normalised(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            // The LF of a CR LF pair is passed over because the CR already gave one: "a\r\n\rb"
            // becomes "a\n\nb".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
}

}  // namespace

// buffer_ is declared before tok_ and is therefore filled before the tokenizer is built on it; the
// member order matters.
NsXmlReader::NsXmlReader(std::string_view input, bool final)
    : buffer_(input), tok_(buffer_, final) {}

void NsXmlReader::feed(std::string_view piece, bool final) {
    // After a NeedMore of the tokenizer its offset is where the unfinished
    // construct begins; while waiting, the tokenizer has not moved from 0.
    const bool waited = waiting();
    const std::size_t used = tok_.offset();
    buffer_.erase(0, used);
    if (!waited) {
        // Set only when a scan has just stopped short, not while still waiting, or the goal would
        // move with each piece. With 100 bytes held, resume_at_ is 200, so pieces of 10 bytes pile
        // up until the buffer holds 200 and is scanned once more.
        held_bytes_ = buffer_.size();
        resume_at_ = 2 * held_bytes_;
    }
    buffer_.append(piece);
    // Counts the bytes dropped from the front of the buffer so far, which the new tokenizer is
    // given as its starting offset.
    base_ += used;
    // Must be read before tok_ is replaced, or a declaration seen by the old tokenizer would be
    // forgotten.
    const bool saw = tok_.saw_doctype();
    tok_ = XmlTokenizer(buffer_, final, base_);
    doctype_reported_ = doctype_reported_ || saw;
}

XlsxError NsXmlReader::error_at(std::string_view what) const {
    return XlsxError::xml(std::string(what) + " at byte " + std::to_string(tok_.event_offset()));
}

const NsXmlReader::Attribute* NsXmlReader::attribute(std::string_view uri,
                                                     std::string_view local) const {
    for (const Attribute& a : attributes())
        if (a.local == local && a.uri == uri) return &a;
    return nullptr;
}

std::optional<std::string_view> NsXmlReader::bound_uri(std::string_view prefix, bool element) {
    if (prefix.empty() && !element) return std::string_view();
    // Answered before any lookup, so no declaration in the document can rebind "xml".
    if (prefix == "xml") return kXmlNamespace;
    for (const auto& [known, uri] : resolved_)
        if (known == prefix) return uri;
    const auto it = bindings_.find(prefix);
    // close_pending leaves the key in place when its last binding goes, so an empty vector means
    // unbound just as a missing key does. An empty prefix then means no namespace; any other
    // prefix is reported as unbound.
    if (it == bindings_.end() || it->second.empty()) {
        if (prefix.empty()) return std::string_view();
        return std::nullopt;
    }
    const std::string_view uri = *it->second.back();
    // Once the cache is full, further prefixes still resolve through the map. Unbound prefixes are
    // not cached.
    if (resolved_.size() < kResolvedPrefixes) resolved_.emplace_back(prefix, uri);
    return uri;
}

calvix::Expected<std::string_view, XlsxError> NsXmlReader::resolve(std::string_view prefix,
                                                                   bool element) {
    if (const std::optional<std::string_view> uri = bound_uri(prefix, element)) return *uri;
    return std::unexpected(error_at("unbound namespace prefix " + std::string(prefix)));
}

std::string_view NsXmlReader::unread() {
    if (pending_end_) return {};
    // The bindings of an element just closed must be out of scope first.
    close_pending();
    return tok_.rest();
}

void NsXmlReader::close_pending() {
    if (!pending_close_) return;
    pending_close_ = false;
    // A copy, because pop_back destroys the entry while declared_from is still needed below.
    const Open done = open_.back();
    open_.pop_back();
    // An element that declared nothing leaves the cache and the version as they were, so
    // neighbouring elements go on using them.
    if (done.declared_from < declared_.size()) {
        resolved_.clear();
        ++bindings_version_;
    }
    for (std::size_t i = done.declared_from; i < declared_.size(); ++i) {
        // The key is present, since start added it and nothing erases keys. Each entry of
        // declared_ matches one push, so one pop for each restores the outer binding.
        auto it = bindings_.find(declared_[i]);
        it->second.pop_back();
    }
    declared_.resize(done.declared_from);
    // Cuts the name just closed. With "a" and "b:c" open, names_ is "ab:c" with ends 1 and 4;
    // closing "b:c" cuts it back to 1.
    names_.resize(open_.empty() ? 0 : open_.back().name_end);
}

calvix::Expected<NsXmlReader::Event, XlsxError> NsXmlReader::start(bool empty) {
    const std::string_view qname = tok_.name();
    // Notes the size of declared_ before this tag adds to it, which marks where its own bindings
    // begin.
    Open entry{0, declared_.size(), {}};
    // Bindings first: they apply to the element's own name and attributes.
    for (const XmlRawAttribute& a : tok_.attributes()) {
        // Only a name starting "xmlns" binds: most attributes are passed by
        // their first byte.
        if (a.name.empty() || a.name.front() != 'x') continue;
        std::string_view prefix;
        if (a.name == "xmlns")
            prefix = "";
        else if (a.name.starts_with("xmlns:"))
            prefix = a.name.substr(6);
        else
            continue;
        auto value = normalise_xml_attribute(a.value);
        if (!value) return std::unexpected(error_at("invalid attribute value"));
        auto uri = uris_.find(std::string_view(*value));
        if (uri == uris_.end()) uri = uris_.insert(std::move(*value)).first;
        auto it = bindings_.find(prefix);
        if (it == bindings_.end())
            it = bindings_.emplace(std::string(prefix), std::vector<const std::string*>{}).first;
        it->second.push_back(&*uri);
        declared_.emplace_back(prefix);
        resolved_.clear();
        ++bindings_version_;
    }
    const QName name = split_qname(qname);
    auto uri = resolve(name.prefix, true);
    if (!uri) return std::unexpected(std::move(uri.error()));
    entry.uri = *uri;
    attribute_count_ = 0;
    for (const XmlRawAttribute& a : tok_.attributes()) {
        const QName an = split_qname(a.name);
        std::string_view auri;
        // Namespace declarations stay in the attribute list with an empty uri. Resolving them
        // would fail, as "xmlns" is not itself a bound prefix.
        if (an.prefix != "xmlns" && a.name != "xmlns") {
            auto r = resolve(an.prefix, false);
            if (!r) return std::unexpected(std::move(r.error()));
            auri = *r;
        }
        // Grows only when the tag has more attributes than any before it; the reference taken next
        // stays valid because nothing else is added until the next round.
        if (attribute_count_ == attributes_.size()) attributes_.emplace_back();
        Attribute& out = attributes_[attribute_count_++];
        out.qname = a.name;
        out.uri = auri;
        out.local = an.local;
        if (!plain_attribute_value(a.value)) {
            auto value = normalise_xml_attribute(a.value);
            if (!value) return std::unexpected(error_at("invalid attribute value"));
            out.value = std::move(*value);
        } else {
            out.value.assign(a.value);
        }
    }
    names_.append(qname);
    entry.name_end = names_.size();
    open_.push_back(entry);
    uri_ = entry.uri;
    local_ = name.local;
    // For an empty-element tag the following next call gives End without asking the tokenizer.
    pending_end_ = empty;
    return Event::Start;
}

calvix::Expected<NsXmlReader::Event, XlsxError> NsXmlReader::end() {
    if (open_.empty()) return Event::UnmatchedEnd;
    // The innermost name begins where its parent's ends, or at 0 for the outermost element.
    const std::size_t from = open_.size() > 1 ? open_[open_.size() - 2].name_end : 0;
    const std::string_view open_name = std::string_view(names_).substr(from);
    // Compares the names as written: </b:x> does not close <a:x> even when both prefixes are bound
    // to one URI.
    if (tok_.name() != open_name)
        return std::unexpected(error_at("mismatched end tag </" + std::string(tok_.name()) +
                                        "> for <" + std::string(open_name) + ">"));
    uri_ = open_.back().uri;
    local_ = split_qname(open_name).local;
    // The element is dropped only by the next call. Until then depth() still counts it, and local_
    // still points into names_.
    pending_close_ = true;
    return Event::End;
}

calvix::Expected<NsXmlReader::Event, XlsxError> NsXmlReader::next() {
    if (pending_end_) {
        // The End of an empty-element tag.
        pending_end_ = false;
        const std::size_t from = open_.size() > 1 ? open_[open_.size() - 2].name_end : 0;
        uri_ = open_.back().uri;
        local_ = split_qname(std::string_view(names_).substr(from)).local;
        pending_close_ = true;
        return Event::End;
    }
    // Comes before anything else is read, so that a following start tag does not see the closed
    // element's bindings.
    close_pending();
    if (waiting()) return Event::NeedMore;
    // The exchange leaves zero behind, so the held bytes are counted once, at the first call that
    // really scans them again.
    rescanned_ += std::exchange(held_bytes_, 0);
    while (true) {
        // An event set aside behind a document type declaration goes first; the tokenizer has not
        // moved since, so its name and text still belong to that event.
        const XmlEvent event = held_ ? *std::exchange(held_, std::nullopt) : tok_.next();
        if (tok_.saw_doctype() && !doctype_reported_) {
            doctype_reported_ = true;
            // The event read past the declaration comes with the next call,
            // for a reader that goes on after it.
            if (event != XmlEvent::NeedMore) held_ = event;
            return Event::Doctype;
        }
        switch (event) {
            case XmlEvent::StartTag:
                return start(false);
            case XmlEvent::EmptyTag:
                return start(true);
            case XmlEvent::EndTag:
                return end();
            case XmlEvent::Text:
                if (const auto bad = find_invalid_utf8(tok_.text()))
                    return std::unexpected(
                        XlsxError::xml("cannot decode input using UTF-8: invalid byte at byte " +
                                       std::to_string(tok_.event_offset() + *bad)));
                if (tok_.text().find('\r') == std::string_view::npos) {
                    // Without a CR the tokenizer's text is passed on as a view, and nothing is
                    // copied.
                    text_ = tok_.text();
                } else {
                    text_buffer_.clear();
                    append_normalised(text_buffer_, tok_.text());
                    text_ = text_buffer_;
                }
                return Event::Text;
            case XmlEvent::CData:
                text_buffer_.clear();
                append_lossy_utf8(text_buffer_, tok_.text());
                text_ = text_buffer_;
                return Event::Text;
            case XmlEvent::Reference: {
                const std::optional<char32_t> c = expand_xml_reference(tok_.name());
                if (!c)
                    return std::unexpected(
                        error_at("undefined entity &" + lossy_utf8(tok_.name()) + ";"));
                text_buffer_.clear();
                append_utf8(text_buffer_, *c);
                text_ = text_buffer_;
                return Event::Text;
            }
            case XmlEvent::Error:
                return std::unexpected(XlsxError::xml(tok_.error()));
            case XmlEvent::NeedMore:
                return Event::NeedMore;
            case XmlEvent::End:
                return Event::Done;
        }
    }
}

}  // namespace calvix::xlsx
