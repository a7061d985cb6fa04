// xlsx/tests/xml_fixture.h — an element tree from XML text written in a test.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "xlsx/xml/xml_tree.h"

namespace calvix::xlsx::testing {

inline XmlElement xml(std::string_view text) {
    auto parsed = parse_xml_tree(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed ? std::move(*parsed) : XmlElement{};
}

}  // namespace calvix::xlsx::testing
