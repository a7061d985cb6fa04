// formats/xlsx/tests/xml_fixture.h — the element tree of a small XML text, for tests
// that hand elements to a reader directly.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "formats/shared/xml/xml_tree.h"

namespace calvix::xlsx::testing {

// The tree of `xml`; an empty element (and a test failure) when it does not
// parse.
inline XmlElement tree(std::string_view xml) {
    auto r = parse_xml_tree(xml);
    EXPECT_TRUE(r.has_value()) << xml;
    return r ? std::move(*r) : XmlElement{};
}

}  // namespace calvix::xlsx::testing
