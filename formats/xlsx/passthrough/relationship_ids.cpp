// formats/xlsx/passthrough/relationship_ids.cpp — rewriting relationship ids.
#include "formats/xlsx/passthrough/relationship_ids.h"

#include <vector>

#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/shared/xml/xml_utf8.h"
#include "formats/xlsx/passthrough/relationship_kinds.h"

namespace calvix::xlsx {

namespace {

// Rewrites markup by copying it in spans and rebuilding only its start and empty-element tags.
// rewrite_relationship_ids walks the tokens and hands the text of each such tag to
// rewrite_relationship_attributes, which parses it, adds newly declared relationship prefixes to a
// shared set, and maps the values of attributes that carry one of them. The set only grows, in
// document order, so a prefix counts from the tag that declares it onwards, even after that
// element has closed. A refusal by the parser, a UTF-8 check or the mapping gives up the whole
// result.
constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr bool is_name_byte(char c) {
    return !is_space(c) && c != '/' && c != '>' && c != '=' && c != '<' && c != '"' && c != '\'';
}

// The views point into the text given to parse_tag, so an attribute must not outlive that text.
struct TagAttribute {
    std::string_view name;
    std::string_view value;  // between the quotes, as written
    char quote = '"';
};

struct ParsedTag {
    std::string_view name;
    std::vector<TagAttribute> attributes;
    bool empty = false;
};

// A strict reading of one tag's text: every attribute must be a name, '='
// and a quoted value, separated by white space.
std::optional<ParsedTag> parse_tag(std::string_view tag) {
    const std::size_t n = tag.size();
    if (n < 3 || tag[0] != '<') return std::nullopt;
    std::size_t i = 1;
    while (i < n && is_name_byte(tag[i])) ++i;
    if (i == 1) return std::nullopt;
    ParsedTag out;
    out.name = tag.substr(1, i - 1);
    while (true) {
        // Each round reads one attribute or the end of the tag. Comparing with `before` shows
        // whether white space was skipped: in <a b="1"c="2"> the second round stands on c without
        // having moved, and the tag is refused.
        const std::size_t before = i;
        while (i < n && is_space(tag[i])) ++i;
        if (i >= n) return std::nullopt;
        // The '>' must be the last byte, so text that runs on past the tag is refused.
        if (tag[i] == '>') return i + 1 == n ? std::optional(std::move(out)) : std::nullopt;
        if (tag[i] == '/') {
            if (i + 2 != n || tag[i + 1] != '>') return std::nullopt;
            out.empty = true;
            return out;
        }
        if (i == before) return std::nullopt;  // no white space before an attribute
        const std::size_t name_start = i;
        while (i < n && is_name_byte(tag[i])) ++i;
        if (i == name_start) return std::nullopt;
        const std::string_view name = tag.substr(name_start, i - name_start);
        while (i < n && is_space(tag[i])) ++i;
        if (i >= n || tag[i] != '=') return std::nullopt;
        ++i;
        while (i < n && is_space(tag[i])) ++i;
        if (i >= n || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const char quote = tag[i];
        // Only the quote that opened the value closes it, so the value may hold the other quote or
        // a '>'.
        const std::size_t close = tag.find(quote, i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view value = tag.substr(i + 1, close - i - 1);
        if (value.find('<') != std::string_view::npos) return std::nullopt;
        out.attributes.push_back({name, value, quote});
        i = close + 1;
    }
}

bool is_utf8(std::string_view text) {
    return !find_invalid_utf8(text).has_value();
}

}  // namespace

std::optional<XmlRawAttribute> find_prefixed_id_attribute(
    std::span<const XmlRawAttribute> attributes) {
    for (const XmlRawAttribute& a : attributes) {
        const std::size_t colon = a.name.find(':');
        // A name such as ":id" has no prefix and is passed over, and so is "a:b:id", whose local
        // name is "b:id".
        if (colon != std::string_view::npos && colon > 0 && a.name.substr(colon + 1) == "id")
            return a;
    }
    return std::nullopt;
}

std::optional<std::string> rewrite_relationship_attributes(std::string_view tag,
                                                           std::set<std::string>& prefixes,
                                                           RelationshipIdMapping mapping) {
    auto parsed = parse_tag(tag);
    if (!parsed || !is_utf8(parsed->name)) return std::nullopt;
    // Declarations are gathered before anything is rewritten, because attributes may come in
    // either order: r:id can stand before the xmlns:r that binds it on the same tag.
    for (const TagAttribute& a : parsed->attributes) {
        if (a.name.starts_with("xmlns:") &&
            (a.value == kRelationshipsNs || a.value == kStrictRelationshipsNs))
            prefixes.insert(std::string(a.name.substr(6)));
    }
    std::string out = "<";
    out += parsed->name;
    for (const TagAttribute& a : parsed->attributes) {
        out += ' ';
        out += a.name;
        const std::size_t colon = a.name.find(':');
        // Any attribute with a bound prefix is a reference, so r:embed is mapped as well as r:id.
        const bool reference = !a.name.starts_with("xmlns") && colon != std::string_view::npos &&
                               prefixes.contains(std::string(a.name.substr(0, colon)));
        if (!reference) {
            out += '=';
            out += a.quote;
            // Values that are not references go back raw in their own quotes, so they need no
            // escaping.
            out += a.value;
            out += a.quote;
            continue;
        }
        if (!is_utf8(a.value)) return std::nullopt;
        const std::optional<std::string> mapped = mapping(a.value);
        if (!mapped) return std::nullopt;
        out += "=\"";
        out += escape_xml_attr(*mapped);
        out += '"';
    }
    out += parsed->empty ? "/>" : ">";
    return out;
}

std::optional<std::string> rewrite_relationship_ids(std::string_view markup,
                                                    RelationshipIdMapping mapping) {
    std::string out;
    out.reserve(markup.size());
    std::set<std::string> prefixes;
    std::vector<std::string_view> open;
    std::size_t copied = 0;  // markup before this is in `out`
    XmlTokenizer tok(markup);
    // Copies the untouched text before the tag, then the rebuilt tag. For <p>hi<q/></p> the first
    // call leaves `copied` at 3, the second appends "hi" and <q/> and leaves it at 9, and the end
    // event appends </p>.
    const auto rebuild = [&]() -> bool {
        const std::size_t start = tok.event_offset();
        out.append(markup.substr(copied, start - copied));
        auto tag = rewrite_relationship_attributes(markup.substr(start, tok.offset() - start),
                                                   prefixes, mapping);
        if (!tag) return false;
        out += *tag;
        copied = tok.offset();
        return true;
    };
    while (true) {
        switch (tok.next()) {
            case XmlEvent::StartTag:
                // Tested before the push, so exactly kMaxXmlDepth elements may be open. Empty tags
                // never enter the stack.
                if (open.size() >= kMaxXmlDepth) return std::nullopt;
                open.push_back(tok.name());
                if (!rebuild()) return std::nullopt;
                break;
            case XmlEvent::EmptyTag:
                if (!rebuild()) return std::nullopt;
                break;
            case XmlEvent::EndTag:
                if (open.empty() || open.back() != tok.name()) return std::nullopt;
                open.pop_back();
                break;
            case XmlEvent::End:
                if (!open.empty()) return std::nullopt;
                out.append(markup.substr(copied));
                // Checked once on the whole output, since text, comments and unmapped values were
                // copied without a check.
                if (!is_utf8(out)) return std::nullopt;
                return out;
            case XmlEvent::Error:
            case XmlEvent::NeedMore:
                return std::nullopt;
            case XmlEvent::Text:
            case XmlEvent::CData:
            case XmlEvent::Reference:
                break;  // copied as written with the next tag or at the end
        }
    }
}

}  // namespace calvix::xlsx
