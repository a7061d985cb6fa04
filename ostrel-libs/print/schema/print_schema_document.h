// ostrel-libs/print/schema/print_schema_document.h — a printer's
// capabilities or a ticket as a structured document: features with their
// options, properties and scored properties, parameter definitions
// (capabilities) or initialisers (ticket), each name split into its
// namespace and local name. The job side builds and edits tickets in this
// form and never edits the XML text of a printer's document by hand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace ostrel::print::schema {

struct QName {
    std::string local;
    std::optional<std::string> namespace_uri;
    std::optional<std::string> prefix;  // as written; names are compared without it

    // Same local name and same namespace (or both without one).
    bool same_name(const QName& other) const {
        return local == other.local && namespace_uri == other.namespace_uri;
    }
    bool is(std::string_view uri, std::string_view name) const {
        return local == name && namespace_uri && *namespace_uri == uri;
    }
};

QName psk_name(std::string_view local);

// A Value element: its schema type (from xsi:type) and its text; a value
// of type xsd:QName also holds the name its text stands for.
struct SchemaValue {
    std::optional<QName> type;
    std::string text;
    std::optional<QName> qname;

    bool is_text() const;
    std::optional<std::uint32_t> integer() const;  // only a value of type xsd:integer
    static SchemaValue of_integer(std::uint64_t v);
    static SchemaValue of_text(std::string text);
};

struct Property {
    QName name;
    std::optional<SchemaValue> value;
    std::vector<Property> properties;
};

struct ScoredProperty {
    QName name;
    std::optional<SchemaValue> value;
    std::optional<QName> parameter_ref;
    std::vector<ScoredProperty> scored_properties;
    std::vector<Property> properties;
};

struct Option {
    std::optional<QName> name;
    std::optional<QName> constrained;
    std::vector<Property> properties;
    std::vector<ScoredProperty> scored_properties;
};

struct Feature {
    QName name;
    std::vector<Property> properties;
    std::vector<Option> options;
    std::vector<Feature> features;
};

struct ParameterDef {
    QName name;
    std::vector<Property> properties;
};

struct ParameterInit {
    QName name;
    std::optional<SchemaValue> value;
};

enum class DocumentKind : std::uint8_t { PrintCapabilities, PrintTicket };

struct SchemaDocument {
    DocumentKind kind = DocumentKind::PrintTicket;
    std::string version = "1";
    std::vector<Feature> features;
    std::vector<ParameterDef> parameter_defs;    // capabilities
    std::vector<ParameterInit> parameter_inits;  // ticket
    std::vector<Property> properties;
};

// Errors: "Invalid xml", "Invalid print schema: (at …) …" or "Wrong
// document type: expected … but found …".
calvix::Expected<SchemaDocument, std::string> read_schema_document(std::string_view text,
                                                                   DocumentKind expected);
// The document as XML with every namespace it names declared on the root.
std::string write_schema_document(const SchemaDocument& document);

}  // namespace ostrel::print::schema
