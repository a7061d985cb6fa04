// Tests of the typed attribute readers of XmlElement and path lookup.
#include "xlsx/xml/xml_element.h"

#include <gtest/gtest.h>

#include "xlsx/xml/xml_tree.h"

namespace calvix::xlsx {
namespace {

// Builds the element by hand, so the readers get the exact text with no parser in between to
// normalise or refuse it.
XmlElement with_value(std::string_view value) {
    XmlElement e;
    e.name = "x";
    e.attributes.emplace_back("v", std::string(value));
    return e;
}

// White space is trimmed at the ends only, one sign may follow, and the rest must be digits. A
// value one past either type's range gives nothing rather than the nearest limit. The last literal
// is split because "\xA0" followed directly by 5 would be read as one longer hex escape.
TEST(XmlElement, AttrI64) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"  -12 ", -12},
        {"+7", 7},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"+", std::nullopt},
        {"", std::nullopt},
        {"1.0", std::nullopt},
        {"1 2", std::nullopt},
        {"\xC2\xA0"
         "5\xE3\x80\x80",
         5},  // Unicode white space trimmed
    };
    for (const Case& c : cases) EXPECT_EQ(with_value(c.text).attr_i64("v"), c.value) << c.text;
    // A missing attribute gives nothing, the same as an unreadable one.
    EXPECT_EQ(with_value("1").attr_i64("w"), std::nullopt);
}

// A minus sign is refused even before zero, and a leading zero does not mean octal: " 08 " is 8.
TEST(XmlElement, AttrU32) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"-0", std::nullopt},
        {"+3", 3u},
        {" 08 ", 8u},
        {"0x1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(with_value(c.text).attr_u32("v"), c.value) << c.text;
}

// Words are matched by exact case. Unknown text gives nothing rather than false, so a caller can
// apply its own default.
TEST(XmlElement, AttrBool) {
    for (const char* t : {"1", "t", "true", "on", " true "}) {
        EXPECT_EQ(with_value(t).attr_bool("v"), true) << t;
    }
    for (const char* t : {"0", "f", "false", "off"}) {
        EXPECT_EQ(with_value(t).attr_bool("v"), false) << t;
    }
    for (const char* t : {"TRUE", "yes", "", "2"}) {
        EXPECT_EQ(with_value(t).attr_bool("v"), std::nullopt) << t;
    }
}

// The text must be a finite decimal number: 1e400 is beyond a double and gives nothing, not
// infinity.
TEST(XmlElement, AttrNumber) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1e3", 1000.0},        {" -2.5 ", -2.5},      {"+.5", 0.5},
        {"inf", std::nullopt},  {"nan", std::nullopt}, {"1e400", std::nullopt},
        {"0x10", std::nullopt}, {"1,5", std::nullopt}, {"+-1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(with_value(c.text).attr_number("v"), c.value) << c.text;
}

TEST(XmlElement, ChildLookups) {
    auto root = parse_xml_tree(
        "<workbook><bookViews><workbookView a='1'/><workbookView a='2'/></bookViews></workbook>");
    ASSERT_TRUE(root.has_value());
    // Each step takes the first child of that name, hence the view with a='1'. The pointer leads
    // into root, which must outlive it.
    const XmlElement* view = root->child_at_path({"bookViews", "workbookView"});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->attr("a"), "1");
    // An empty path gives the starting element itself.
    EXPECT_EQ(root->child_at_path({}), &*root);
    EXPECT_EQ(root->child_at_path({"bookViews", "missing"}), nullptr);
    EXPECT_EQ(root->child("bookViews")->children_named("workbookView").size(), 2u);
    EXPECT_EQ(root->child("BookViews"), nullptr);
}

}  // namespace
}  // namespace calvix::xlsx
