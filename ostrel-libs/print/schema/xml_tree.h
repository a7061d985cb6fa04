// ostrel-libs/print/schema/xml_tree.h — a small XML document reader for the
// printer documents of the print library (capabilities and tickets): the
// whole document as a tree of elements, text, comments and processing
// instructions, with each element's namespace resolved from its prefix.
//
// The tree is one flat array of nodes linked by index, so neither building
// nor dropping it recurses. A document type declaration is refused (no
// entity expansion), and so is text that is not XML 1.0 characters in UTF-8
// (a NUL, a control character, a malformed byte sequence). A document
// larger than kMaxXmlBytes, nested deeper than kMaxXmlDepth, holding more
// than kMaxXmlNodes nodes or an element with more than kMaxXmlAttributes
// attributes is refused rather than read: a printer's documents are far
// smaller, and a hostile one must not exhaust memory or time.
//
// Each element's namespace declarations are kept sorted by prefix, so
// resolving a prefix costs a search per declaring ancestor, not a scan of
// every attribute in scope.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace ostrel::print::schema {

inline constexpr std::size_t kMaxXmlBytes = 16u << 20;
inline constexpr std::size_t kMaxXmlDepth = 256;
inline constexpr std::size_t kMaxXmlNodes = 250'000;
inline constexpr std::size_t kMaxXmlAttributes = 4096;

using NodeId = std::uint32_t;
inline constexpr NodeId kNoNode = 0xffff'ffffu;

enum class XmlNodeKind : std::uint8_t { Element, Text, Comment, Instruction };

struct XmlAttribute {
    std::string name;  // qualified, as written
    std::string value;
};

struct XmlNode {
    XmlNodeKind kind = XmlNodeKind::Element;
    NodeId parent = kNoNode;
    NodeId first_child = kNoNode;
    NodeId next_sibling = kNoNode;
    std::string name;                      // element: qualified name as written
    std::string namespace_uri;             // element: resolved from its prefix; empty without one
    std::string text;                      // text, comment, instruction
    std::vector<XmlAttribute> attributes;  // element, namespace declarations included
    std::uint32_t line = 0, column = 0;    // where the node starts, from 1
    // Element: the nearest of itself and its ancestors that declares a
    // namespace, or kNoNode; its declarations are `declarations_count`
    // attribute indices from `declarations_begin` in the tree's table.
    NodeId scope = kNoNode;
    std::uint32_t declarations_begin = 0, declarations_count = 0;
};

class XmlTree {
  public:
    // The reader's own description of what is wrong when the text is not a
    // well-formed namespace-aware XML document.
    static calvix::Expected<XmlTree, std::string> parse(std::string_view text);

    NodeId root() const { return root_; }
    const XmlNode& node(NodeId id) const { return nodes_[id]; }
    bool is_element(NodeId id) const {
        return id != kNoNode && nodes_[id].kind == XmlNodeKind::Element;
    }
    // The part of an element's or attribute's name after its colon.
    static std::string_view local_part(std::string_view qualified);
    // The URI a prefix stands for at an element (its own declarations, then
    // its ancestors'); "" is the default namespace. None when undeclared.
    std::optional<std::string_view> resolve_prefix(NodeId element, std::string_view prefix) const;
    // The first attribute whose local name is `local`, whatever its prefix.
    const XmlAttribute* attribute(NodeId element, std::string_view local) const;
    // The next node after `id` in document order within the subtree of
    // `top`, or kNoNode: a walk over a subtree without recursion.
    NodeId next_in_subtree(NodeId id, NodeId top) const;

  private:
    friend class XmlParser;
    std::vector<XmlNode> nodes_;
    // Per declaring element, the indices of its xmlns attributes sorted by
    // the prefix they declare.
    std::vector<std::uint32_t> declarations_;
    NodeId root_ = kNoNode;
};

}  // namespace ostrel::print::schema
