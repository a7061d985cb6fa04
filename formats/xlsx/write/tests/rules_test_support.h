// formats/xlsx/write/tests/rules_test_support.h — checks for worksheet fragments:
// a fragment is wrapped in a worksheet root that declares the namespaces the
// writers use, then checked by the strict parser and read into the reader's
// element tree.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/write/tests/write_test_support.h"

namespace calvix::xlsx::testing {

inline std::string wrap_fragment(std::string_view fragment) {
    return std::string(
               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
               "relationships\">") +
           std::string(fragment) + "</worksheet>";
}

// The fragment's elements under the wrapping root, after checking that the
// whole is well-formed (with its namespace prefixes declared).
inline XmlElement parse_fragment(std::string_view fragment) {
    const std::string text = wrap_fragment(fragment);
    const auto error = xml_wellformedness_error(text);
    EXPECT_FALSE(error) << *error << "\n" << fragment;
    auto tree = parse_xml_tree(text);
    EXPECT_TRUE(tree.has_value()) << fragment;
    return tree ? std::move(*tree) : XmlElement{};
}

// The names of the root's children, in order.
inline std::vector<std::string> child_names(const XmlElement& root) {
    std::vector<std::string> names;
    for (const XmlElement& child : root.children) names.push_back(child.name);
    return names;
}

}  // namespace calvix::xlsx::testing
