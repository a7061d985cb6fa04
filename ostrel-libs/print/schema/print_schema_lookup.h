// ostrel-libs/print/schema/print_schema_lookup.h — how the print library
// finds things in a printer's capabilities or a ticket read as an XML tree:
// elements of the framework namespace by local name, Print Schema keywords
// by a "name" attribute whose prefix resolves to the keywords namespace,
// features and properties at the root's level only, and unsigned integer
// values. Every lookup takes the first hit in document order.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ostrel-libs/print/schema/xml_tree.h"

namespace ostrel::print::schema {

// The published namespaces, compared byte for byte.
inline constexpr std::string_view kPsfNamespace =
    "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
inline constexpr std::string_view kPskNamespace =
    "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
inline constexpr std::string_view kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// An element of the framework namespace with that local name.
bool is_psf_element(const XmlTree& tree, NodeId id, std::string_view local);
// The element's "name" attribute is a keyword: prefix resolving to psk,
// local part equal to `keyword`.
bool has_keyword_name(const XmlTree& tree, NodeId id, std::string_view keyword);

// The first top-level Feature with that keyword name.
std::optional<NodeId> find_feature(const XmlTree& tree, std::string_view keyword);
// Among the children of `element`, the first Feature with that keyword
// name, then its first Option; later features of the name are not asked.
std::optional<NodeId> feature_first_option(const XmlTree& tree, NodeId element,
                                           std::string_view keyword);
std::optional<NodeId> first_option(const XmlTree& tree, NodeId element);
// `cursor` is the next child to look at; it moves past the Option returned.
std::optional<NodeId> next_option_child(const XmlTree& tree, NodeId& cursor);
// True when a child from `cursor` on is an Option whose name, after its last
// colon, is "None" (its prefix is not resolved).
bool has_none_option(const XmlTree& tree, NodeId cursor);

// The Options of every top-level Feature with a keyword name, feature by
// feature in document order.
class FeatureOptions {
  public:
    FeatureOptions(const XmlTree& tree, std::string_view keyword);
    std::optional<NodeId> next();

  private:
    const XmlTree& tree_;
    std::string_view keyword_;
    NodeId feature_ = kNoNode;
    NodeId child_ = kNoNode;
    bool started_ = false;
};

enum class ValueHolder : std::uint8_t { ScoredProperty, ParameterInit, Property };

// The Value of the first `kind` element named `keyword` at or under
// `element`, as an unsigned 32-bit decimal; none when that element has no
// readable one.
std::optional<std::uint32_t> find_integer_value(const XmlTree& tree, NodeId element,
                                                ValueHolder kind, std::string_view keyword);
// The unsigned decimal rule on its own: blanks around, one optional plus.
std::optional<std::uint32_t> parse_unsigned_value(std::string_view text);

}  // namespace ostrel::print::schema
