// ostrel-libs/print/schema/print_schema_document.cpp — reading a structured
// document from its XML tree. Elements of other namespaces are a driver's
// own extensions and are passed over; a framework element where the schema
// has no place for it, or a name that is not a resolvable qualified name,
// makes the document invalid.
#include "ostrel-libs/print/schema/print_schema_document.h"

#include "ostrel-libs/print/schema/print_schema_lookup.h"
#include "ostrel-libs/print/schema/xml_tree.h"

namespace ostrel::print::schema {

// The prefix matters only when the name is written out; comparisons go by namespace and local
// name.
QName psk_name(std::string_view local) {
    return {std::string(local), std::string(kPskNamespace), std::string("psk")};
}

// A value without a type counts as text.
bool SchemaValue::is_text() const {
    return !type || type->is(kXsdNamespace, "string");
}

// The declared type decides, not the look of the text: "2" typed as xsd:string gives nothing.
std::optional<std::uint32_t> SchemaValue::integer() const {
    if (!type || !type->is(kXsdNamespace, "integer")) return std::nullopt;
    return parse_unsigned_value(text);
}

// For 3 this gives the type xsd:integer and the text "3", which integer() can read back.
SchemaValue SchemaValue::of_integer(std::uint64_t v) {
    return {QName{"integer", std::string(kXsdNamespace), std::string("xsd")}, std::to_string(v),
            std::nullopt};
}

SchemaValue SchemaValue::of_text(std::string text) {
    return {QName{"string", std::string(kXsdNamespace), std::string("xsd")}, std::move(text),
            std::nullopt};
}

namespace {

// Walks the XML tree by recursive descent, one method per kind of element, each filling the object
// its caller has just appended. A method that returns false has set error, and callers pass the
// false straight up, so the first problem ends the reading and names its place. The object may
// then be half filled and must be dropped.
class SchemaReader {
  public:
    // Keeps a reference only, so the tree must outlive the reader.
    explicit SchemaReader(const XmlTree& tree) : tree_(tree) {}
    std::string error;

    // out.kind must be set beforehand, since it decides whether ParameterDef or ParameterInit is
    // allowed. The root element itself is checked by the caller.
    bool document(SchemaDocument& out) {
        const NodeId root = tree_.root();
        // A missing version is not an error; the default "1" stays.
        if (const XmlAttribute* v = tree_.attribute(root, "version")) out.version = v->value;
        for (NodeId c : children(root)) {
            if (skip(c)) continue;
            if (psf(c, "Feature")) {
                if (!feature(c, out.features.emplace_back())) return false;
            } else if (psf(c, "Property")) {
                if (!property(c, out.properties.emplace_back())) return false;
            } else if (out.kind == DocumentKind::PrintCapabilities && psf(c, "ParameterDef")) {
                // The reference stays valid through the loop, because only the properties inside d
                // grow, not the list that holds d.
                ParameterDef& d = out.parameter_defs.emplace_back();
                if (!name(c, d.name)) return false;
                for (NodeId p : children(c)) {
                    if (skip(p)) continue;
                    if (!psf(p, "Property")) return misplaced(p);
                    if (!property(p, d.properties.emplace_back())) return false;
                }
            } else if (out.kind == DocumentKind::PrintTicket && psf(c, "ParameterInit")) {
                ParameterInit& i = out.parameter_inits.emplace_back();
                if (!name(c, i.name)) return false;
                for (NodeId p : children(c)) {
                    if (skip(p)) continue;
                    // A second Value is refused, not left to overwrite the first. An initialiser
                    // with no Value at all is accepted and keeps an empty value.
                    if (!psf(p, "Value") || i.value) return misplaced(p);
                    if (!value(p, i.value.emplace())) return false;
                }
            } else {
                return misplaced(c);
            }
        }
        return true;
    }

  private:
    const XmlTree& tree_;

    // Direct children of every node kind in document order; callers filter them with skip or by
    // kind.
    std::vector<NodeId> children(NodeId id) const {
        std::vector<NodeId> out;
        for (NodeId c = tree_.node(id).first_child; c != kNoNode; c = tree_.node(c).next_sibling)
            out.push_back(c);
        return out;
    }
    bool psf(NodeId id, std::string_view local) const { return is_psf_element(tree_, id, local); }
    // Text between elements, comments, instructions and other vocabularies.
    bool skip(NodeId id) const {
        // Passing over an element drops its whole subtree, so framework elements nested in a
        // driver's extension are not read either.
        return !tree_.is_element(id) || tree_.node(id).namespace_uri != kPsfNamespace;
    }
    // Returns false in every case, so that callers can record the error and leave in one
    // statement.
    bool invalid(NodeId id, const std::string& what) {
        const XmlNode& n = tree_.node(id);
        error = "Invalid print schema: (at line " + std::to_string(n.line) + ", column " +
                std::to_string(n.column) + ") " + what;
        return false;
    }
    bool misplaced(NodeId id) {
        return invalid(id, "the element " + tree_.node(id).name + " is not allowed here");
    }

    // A qualified name written as text at an element, prefix resolved there.
    bool qname_of(NodeId id, std::string_view text, QName& out) {
        // "psk:Collate" splits into psk and Collate, while "Collate" alone has an empty prefix.
        // "x:", ":x" and "a:b:c" are refused.
        const auto colon = text.find(':');
        const std::string_view prefix =
            colon == text.npos ? std::string_view{} : text.substr(0, colon);
        const std::string_view local = colon == text.npos ? text : text.substr(colon + 1);
        if (local.empty() || local.find(':') != local.npos ||
            (colon != text.npos && prefix.empty()))
            return invalid(id, "\"" + std::string(text) + "\" is not a qualified name");
        // Prefixes are looked up from this element because XML lets any element declare or
        // redefine them; the same prefix can mean another namespace elsewhere.
        const auto uri = tree_.resolve_prefix(id, prefix);
        if (!uri) return invalid(id, "the prefix \"" + std::string(prefix) + "\" is not declared");
        out.local = std::string(local);
        // An empty URI is stored as no namespace, so that same_name sees two names without one as
        // equal.
        out.namespace_uri = uri->empty() ? std::nullopt : std::optional<std::string>(*uri);
        out.prefix = prefix.empty() ? std::nullopt : std::optional<std::string>(prefix);
        return true;
    }
    // For elements that must be named. Option does not use it, as its name may be absent.
    bool name(NodeId id, QName& out) {
        const XmlAttribute* a = tree_.attribute(id, "name");
        if (!a) return invalid(id, "the element " + tree_.node(id).name + " has no name");
        return qname_of(id, a->value, out);
    }

    // Reads the type first, because it decides whether the text is also resolved as a name.
    bool value(NodeId id, SchemaValue& out) {
        for (const XmlAttribute& a : tree_.node(id).attributes) {
            // Only a prefixed attribute can be the schema type; a plain "type" has no namespace
            // and is ignored.
            if (XmlTree::local_part(a.name) != "type" || a.name.find(':') == std::string::npos)
                continue;
            const auto uri = tree_.resolve_prefix(id, a.name.substr(0, a.name.find(':')));
            // The namespace decides, not the prefix, so "i:type" works as well as "xsi:type" when
            // i is bound to that namespace.
            if (!uri || *uri != kXsiNamespace) continue;
            if (!qname_of(id, a.value, out.type.emplace())) return false;
        }
        for (NodeId c : children(id)) {
            // Stricter than the other readers: an element of a foreign namespace is an error here
            // too, not passed over.
            if (tree_.is_element(c)) return invalid(c, "a Value holds an element");
            // Text may come in several nodes, for instance around a comment, so the pieces are
            // joined: "1" and "2" give "12".
            if (tree_.node(c).kind == XmlNodeKind::Text) out.text += tree_.node(c).text;
        }
        // Spaces, tabs and line feeds around a name are trimmed before it is resolved, as they
        // would end up in the prefix or local name. out.text keeps them. A name that cannot be
        // resolved makes the document invalid.
        if (out.type && out.type->is(kXsdNamespace, "QName")) {
            std::string_view t = out.text;
            while (!t.empty() && (t.front() == ' ' || t.front() == '\n' || t.front() == '\t'))
                t.remove_prefix(1);
            while (!t.empty() && (t.back() == ' ' || t.back() == '\n' || t.back() == '\t'))
                t.remove_suffix(1);
            if (!qname_of(id, t, out.qname.emplace())) return false;
        }
        return true;
    }

    // Takes at most one Value and any number of nested properties, in any order; a property with
    // neither is accepted.
    bool property(NodeId id, Property& out) {
        if (!name(id, out.name)) return false;
        for (NodeId c : children(id)) {
            if (skip(c)) continue;
            // A second Value fails this test and ends up as misplaced.
            if (psf(c, "Value") && !out.value) {
                if (!value(c, out.value.emplace())) return false;
            } else if (psf(c, "Property")) {
                if (!property(c, out.properties.emplace_back())) return false;
            } else {
                return misplaced(c);
            }
        }
        return true;
    }

    // Like property, but its value may be given through a parameter instead, and it can nest both
    // scored and plain properties.
    bool scored(NodeId id, ScoredProperty& out) {
        if (!name(id, out.name)) return false;
        for (NodeId c : children(id)) {
            if (skip(c)) continue;
            // Value and ParameterRef exclude each other, and either may appear once; whichever
            // comes second is reported as misplaced.
            if (psf(c, "Value") && !out.value && !out.parameter_ref) {
                if (!value(c, out.value.emplace())) return false;
            } else if (psf(c, "ParameterRef") && !out.value && !out.parameter_ref) {
                // The reference holds the parameter's name in its own name attribute, so it is
                // read like any other name.
                if (!name(c, out.parameter_ref.emplace())) return false;
            } else if (psf(c, "ScoredProperty")) {
                if (!scored(c, out.scored_properties.emplace_back())) return false;
            } else if (psf(c, "Property")) {
                if (!property(c, out.properties.emplace_back())) return false;
            } else {
                return misplaced(c);
            }
        }
        return true;
    }

    // Both attributes are optional, but one that is present must be a resolvable qualified name.
    // An option without a name is still identified by its properties.
    bool option(NodeId id, Option& out) {
        if (const XmlAttribute* a = tree_.attribute(id, "name"))
            if (!qname_of(id, a->value, out.name.emplace())) return false;
        if (const XmlAttribute* a = tree_.attribute(id, "constrained"))
            if (!qname_of(id, a->value, out.constrained.emplace())) return false;
        for (NodeId c : children(id)) {
            if (skip(c)) continue;
            if (psf(c, "Property")) {
                if (!property(c, out.properties.emplace_back())) return false;
            } else if (psf(c, "ScoredProperty")) {
                if (!scored(c, out.scored_properties.emplace_back())) return false;
            } else {
                return misplaced(c);
            }
        }
        return true;
    }

    // Features nest, so this calls itself for sub-features; options are allowed only directly
    // inside a feature.
    bool feature(NodeId id, Feature& out) {
        if (!name(id, out.name)) return false;
        for (NodeId c : children(id)) {
            if (skip(c)) continue;
            if (psf(c, "Property")) {
                if (!property(c, out.properties.emplace_back())) return false;
            } else if (psf(c, "Option")) {
                if (!option(c, out.options.emplace_back())) return false;
            } else if (psf(c, "Feature")) {
                if (!feature(c, out.features.emplace_back())) return false;
            } else {
                return misplaced(c);
            }
        }
        return true;
    }
};

std::string_view kind_name(DocumentKind kind) {
    return kind == DocumentKind::PrintCapabilities ? "PrintCapabilities" : "PrintTicket";
}

}  // namespace

// Parses the text, checks that the root is the expected kind and then reads the content. Nothing
// is returned from a document that is only partly valid.
calvix::Expected<SchemaDocument, std::string> read_schema_document(std::string_view text,
                                                                   DocumentKind expected) {
    const auto tree = XmlTree::parse(text);
    if (!tree) return std::unexpected(std::string("Invalid xml"));
    if (!is_psf_element(*tree, tree->root(), kind_name(expected))) {
        const XmlNode& root = tree->node(tree->root());
        // A framework root is shown with psf: whatever prefix the text used, so capabilities given
        // for a ticket read as "expected psf:PrintTicket but found psf:PrintCapabilities". Any
        // other root is shown as written, with its namespace in brackets if it has one.
        std::string found = root.namespace_uri == kPsfNamespace
                                ? "psf:" + std::string(XmlTree::local_part(root.name))
                                : root.name;
        if (root.namespace_uri != kPsfNamespace && !root.namespace_uri.empty())
            found += " (" + root.namespace_uri + ")";
        return std::unexpected("Wrong document type: expected psf:" +
                               std::string(kind_name(expected)) + " but found " + found);
    }
    SchemaDocument document;
    // Set before reading, as the reader chooses the allowed parameter elements by it.
    document.kind = expected;
    SchemaReader reader(*tree);
    if (!reader.document(document)) return std::unexpected(reader.error);
    return document;
}

}  // namespace ostrel::print::schema
