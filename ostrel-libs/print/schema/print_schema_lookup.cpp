// ostrel-libs/print/schema/print_schema_lookup.cpp — the lookup rules.
#include "ostrel-libs/print/schema/print_schema_lookup.h"

#include <charconv>

namespace ostrel::print::schema {

namespace {

// Decodes the code point ending at `end` (exclusive); 0 on a bad sequence.
std::uint32_t code_point_before(std::string_view s, std::size_t end, std::size_t& start) {
    start = end - 1;
    // Steps back over continuation bytes (10xxxxxx), but to no more than four bytes in total, the
    // longest UTF-8 form, so a long malformed run isn't walked to its start. The caller must pass
    // an `end` of at least 1.
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xc0) == 0x80 && end - start < 4)
        --start;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + start);
    const std::size_t n = end - start;
    // The lead byte has to agree with the number of bytes stepped over, or the result is 0. For
    // example C2 A0 has n = 2 and gives (0x02 << 6) | 0x20 = 0xA0, the no-break space. Since 0
    // isn't a space, trimming stops at a bad sequence.
    if (n == 1) return p[0] < 0x80 ? p[0] : 0;
    if (n == 2 && (p[0] & 0xe0) == 0xc0) return ((p[0] & 0x1fu) << 6) | (p[1] & 0x3fu);
    if (n == 3 && (p[0] & 0xf0) == 0xe0)
        return ((p[0] & 0x0fu) << 12) | ((p[1] & 0x3fu) << 6) | (p[2] & 0x3fu);
    if (n == 4 && (p[0] & 0xf8) == 0xf0)
        return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3fu) << 12) | ((p[2] & 0x3fu) << 6) |
               (p[3] & 0x3fu);
    return 0;
}

std::uint32_t code_point_at(std::string_view s, std::size_t at, std::size_t& length) {
    const auto c = static_cast<unsigned char>(s[at]);
    length = c < 0x80 ? 1 : (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : 4;
    // A sequence cut short by the end of the text counts as one bad byte, which keeps the read
    // inside the view.
    if (at + length > s.size()) {
        length = 1;
        return 0;
    }
    std::size_t start = 0;
    return code_point_before(s, at + length, start);
}

// White space in the Unicode sense.
bool unicode_space(std::uint32_t c) {
    return (c >= 0x9 && c <= 0xd) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f ||
           c == 0x205f || c == 0x3000;
}

// Works by code point and not by byte, because a blank such as U+3000 takes three bytes. Text made
// up of blanks gives an empty view: the first loop brings begin up to end, and the second then has
// nothing to do. The result points into `s`, so it lives no longer than that text.
std::string_view trim_unicode(std::string_view s) {
    std::size_t begin = 0, end = s.size();
    while (begin < end) {
        std::size_t length = 0;
        if (!unicode_space(code_point_at(s, begin, length))) break;
        begin += length;
    }
    while (end > begin) {
        std::size_t start = 0;
        if (!unicode_space(code_point_before(s, end, start))) break;
        end = start;
    }
    return s.substr(begin, end - begin);
}

// Property leaves the switch by break and shares the final return, which also gives the function a
// result for a value outside the enum.
std::string_view holder_name(ValueHolder kind) {
    switch (kind) {
        case ValueHolder::ScoredProperty:
            return "ScoredProperty";
        case ValueHolder::ParameterInit:
            return "ParameterInit";
        case ValueHolder::Property:
            break;
    }
    return "Property";
}

bool is_option(const XmlTree& tree, NodeId id) {
    return is_psf_element(tree, id, "Option");
}

}  // namespace

// Compares the namespace URI and the local part, so the prefix a document chose for the framework
// namespace makes no difference. The kind is tested first, as text nodes turn up among the
// children too.
bool is_psf_element(const XmlTree& tree, NodeId id, std::string_view local) {
    if (!tree.is_element(id)) return false;
    const XmlNode& n = tree.node(id);
    return n.namespace_uri == kPsfNamespace && XmlTree::local_part(n.name) == local;
}

bool has_keyword_name(const XmlTree& tree, NodeId id, std::string_view keyword) {
    if (!tree.is_element(id)) return false;
    const XmlAttribute* name = tree.attribute(id, "name");
    if (!name) return false;
    const std::string_view value = name->value;
    // Splits at the first colon, so a second colon stays in the local part: "a:b:None" is compared
    // as "b:None". A name without a colon is refused, since no default namespace is tried for it.
    const auto colon = value.find(':');
    if (colon == std::string_view::npos || value.substr(colon + 1) != keyword) return false;
    // Resolution starts at the element itself, so an xmlns declaration on the same element counts.
    const auto uri = tree.resolve_prefix(id, value.substr(0, colon));
    return uri && *uri == kPskNamespace;
}

std::optional<NodeId> find_feature(const XmlTree& tree, std::string_view keyword) {
    for (NodeId c = tree.node(tree.root()).first_child; c != kNoNode; c = tree.node(c).next_sibling)
        if (is_psf_element(tree, c, "Feature") && has_keyword_name(tree, c, keyword)) return c;
    return std::nullopt;
}

// The return inside the loop also hands back "none" when the matching Feature is empty.
// FeatureOptions differs here: it goes on to the next Feature of that name.
std::optional<NodeId> feature_first_option(const XmlTree& tree, NodeId element,
                                           std::string_view keyword) {
    for (NodeId c = tree.node(element).first_child; c != kNoNode; c = tree.node(c).next_sibling)
        if (is_psf_element(tree, c, "Feature") && has_keyword_name(tree, c, keyword))
            return first_option(tree, c);
    return std::nullopt;
}

std::optional<NodeId> first_option(const XmlTree& tree, NodeId element) {
    NodeId cursor = tree.node(element).first_child;
    return next_option_child(tree, cursor);
}

std::optional<NodeId> next_option_child(const XmlTree& tree, NodeId& cursor) {
    while (cursor != kNoNode) {
        const NodeId at = cursor;
        // The cursor moves on before the test, so an Option handed out isn't seen again and the
        // next call resumes behind it. At the end the cursor stays kNoNode, and further calls give
        // nothing.
        cursor = tree.node(at).next_sibling;
        if (is_option(tree, at)) return at;
    }
    return std::nullopt;
}

// Takes the cursor by value, so the caller's position is unchanged. The comparison is
// case-sensitive: "v:NONE" doesn't match, while "any:thing:None" does.
bool has_none_option(const XmlTree& tree, NodeId cursor) {
    while (const auto option = next_option_child(tree, cursor)) {
        const XmlAttribute* name = tree.attribute(*option, "name");
        if (!name) continue;
        const auto colon = name->value.rfind(':');
        const std::string_view local = colon == std::string::npos
                                           ? std::string_view(name->value)
                                           : std::string_view(name->value).substr(colon + 1);
        if (local == "None") return true;
    }
    return false;
}

// Keeps a reference to the tree and a view of the keyword, so both must outlive this object.
FeatureOptions::FeatureOptions(const XmlTree& tree, std::string_view keyword)
    : tree_(tree), keyword_(keyword) {}

// Uses up the Options of the current Feature, then moves to the next matching one. A match without
// Options just causes another turn of the loop, so it doesn't end the search.
std::optional<NodeId> FeatureOptions::next() {
    for (;;) {
        if (feature_ != kNoNode)
            if (const auto option = next_option_child(tree_, child_)) return option;
        // kNoNode alone can't tell "not begun" from "past the end", so started_ decides whether to
        // begin at the root's first child or to go on from the last Feature.
        feature_ =
            started_ ? tree_.node(feature_).next_sibling : tree_.node(tree_.root()).first_child;
        started_ = true;
        while (feature_ != kNoNode && !(is_psf_element(tree_, feature_, "Feature") &&
                                        has_keyword_name(tree_, feature_, keyword_)))
            feature_ = tree_.node(feature_).next_sibling;
        if (feature_ == kNoNode) return std::nullopt;
        child_ = tree_.node(feature_).first_child;
    }
}

std::optional<std::uint32_t> parse_unsigned_value(std::string_view text) {
    std::string_view digits = trim_unicode(text);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    // The whole text is checked because from_chars stops quietly at the first character that isn't
    // a digit: "1 000" would otherwise parse as 1.
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // An out-of-range number ends here: 4294967295 is accepted, 4294967296 is not.
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> find_integer_value(const XmlTree& tree, NodeId element,
                                                ValueHolder kind, std::string_view keyword) {
    const std::string_view holder = holder_name(kind);
    NodeId found = kNoNode;
    // Begins with `element` itself and goes through its subtree. The search is settled by the
    // first name match, before its value is looked at, so an unreadable value doesn't lead on to a
    // later match.
    for (NodeId id = element; id != kNoNode; id = tree.next_in_subtree(id, element))
        if (is_psf_element(tree, id, holder) && has_keyword_name(tree, id, keyword)) {
            found = id;
            break;
        }
    if (found == kNoNode) return std::nullopt;
    NodeId value = tree.node(found).first_child;
    while (value != kNoNode && !is_psf_element(tree, value, "Value"))
        value = tree.node(value).next_sibling;
    if (value == kNoNode) return std::nullopt;
    // Looks at just the first child of Value. An empty Value, or one that starts with another kind
    // of node, gives none even if digits follow.
    const NodeId text = tree.node(value).first_child;
    if (text == kNoNode || tree.node(text).kind != XmlNodeKind::Text) return std::nullopt;
    return parse_unsigned_value(tree.node(text).text);
}

}  // namespace ostrel::print::schema
