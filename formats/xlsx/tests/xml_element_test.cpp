// Tests of the typed attribute readers of XmlElement and path lookup.
#include "formats/shared/xml/xml_element.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "formats/shared/xml/xml_tree.h"

namespace calvix::xlsx {
namespace {

// Builds the element by hand instead of parsing it, so the text reaches the typed readers exactly
// as the table has it, with no normalising of white space in between.
XmlElement with_value(std::string_view value) {
    XmlElement e;
    e.name = "x";
    e.attributes.emplace_back("v", std::string(value));
    return e;
}

// The whole text, once trimmed, has to be one signed decimal. The two limits of the type are read
// exactly, and 9223372036854775808, one past the maximum, gives nullopt rather than wrapping to a
// negative number. A lone sign, a decimal point or an inner space also gives nullopt.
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
    // The value is stored under "v", so asking for "w" shows that a missing attribute gives the
    // same nullopt as an unreadable one.
    EXPECT_EQ(with_value("1").attr_i64("w"), std::nullopt);
}

// A plus sign is taken but a minus sign is refused even before zero, so "-0" is nullopt. A leading
// zero does not mean octal: " 08 " reads as 8.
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

// There are three outcomes, so false and nullopt must stay apart: "off" is false, while "2" and
// "yes" are no answer at all. The words are matched by case, which is why "TRUE" fails.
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

// The reader is stricter than std::from_chars in one way and looser in another: "inf" and "nan"
// are refused, while a leading plus is taken. "+-1" checks that dropping the plus does not let a
// second sign through. 1e400 is beyond the range of a double and gives nullopt, not infinity.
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

// The bound is inclusive, as max 0 shows by taking "0" and refusing "1". Length alone cannot
// decide overflow: nineteen nines fit in 64 bits, and a long run of leading zeros before 42 still
// reads as 42. Signs are refused here, although attr_u32 takes "+3".
TEST(XmlElement, DecimalDigitsAtTheLimits) {
    constexpr std::uint64_t kU32 = 0xFFFFFFFFu;
    constexpr std::uint64_t kU64 = UINT64_MAX;
    struct Case {
        const char* digits;
        std::uint64_t max;
        std::optional<std::uint64_t> value;
    } cases[] = {
        {"4294967295", kU32, kU32},
        {"4294967296", kU32, std::nullopt},
        {"9999999999999999999", kU64, 9999999999999999999u},
        {"9999999999999999999", 999999999999999999u, std::nullopt},
        {"18446744073709551615", kU64, kU64},
        {"18446744073709551616", kU64, std::nullopt},
        {"0000000000000000000000042", kU32, 42},
        {"0", 0, 0},
        {"1", 0, std::nullopt},
        {"", kU64, std::nullopt},
        {"12a", kU64, std::nullopt},
        {"+1", kU64, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_decimal_digits(c.digits, c.max), c.value) << c.digits << " " << c.max;
    }
}

// Plain decimals, read by their own short path, give exactly what the
// general reading gives, at the edges of that path (15 and 16 digits, 15
// decimals, leading zeros, negative zero) and over random values.
TEST(XmlElement, PlainDecimalsReadAsFromChars) {
    // The result code of from_chars is ignored, so the texts given to it must start with a digit,
    // a point or a minus sign. A leading plus would leave x at 0 and make the reference value
    // wrong.
    const auto general = [](std::string_view t) {
        double x = 0;
        std::from_chars(t.data(), t.data() + t.size(), x);
        return x;
    };
    // 999999999999999 lies below 2^53 and is exact as a double, while 9007199254740993 is 2^53 + 1
    // and has to round to 9007199254740992.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "007",
                                      "999999999999999",
                                      "9999999999999999",
                                      "12345678901234567",
                                      "0.000000000000001",
                                      "1.000000000000001",
                                      "-123456.789012345",
                                      "0.1",
                                      "0.3",
                                      "9007199254740993",
                                      "4.35",
                                      "5.",
                                      ".5"};
    // The fixed seed, with plain remainders instead of a library distribution, gives the same
    // texts on every run, so a failure can be repeated.
    std::mt19937_64 rng(54);
    for (int i = 0; i < 20000; ++i) {
        std::string t = (rng() % 4 == 0) ? "-" : "";
        // One to sixteen integer digits and, half the time, one to sixteen decimals make texts of
        // up to 32 digits. The first digit may be zero, so leading zeros come up as well.
        const std::size_t int_digits = 1 + rng() % 16;
        for (std::size_t k = 0; k < int_digits; ++k) t += static_cast<char>('0' + rng() % 10);
        if (rng() % 2) {
            t += '.';
            const std::size_t decimals = 1 + rng() % 16;
            for (std::size_t k = 0; k < decimals; ++k) t += static_cast<char>('0' + rng() % 10);
        }
        texts.push_back(std::move(t));
    }
    for (const std::string& t : texts) {
        const auto read = parse_xml_number(t);
        ASSERT_TRUE(read.has_value()) << t;
        const double expected = general(t);
        // Comparing bits catches what == would let pass: 0.0 and -0.0 are equal as doubles but
        // differ in the sign bit.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected)) << t;
    }
}

TEST(XmlElement, ChildLookups) {
    auto root = parse_xml_tree(
        "<workbook><bookViews><workbookView a='1'/><workbookView a='2'/></bookViews></workbook>");
    ASSERT_TRUE(root.has_value());
    // Where several children share a name, the path follows the first, hence a='1' here;
    // children_named below finds both.
    const XmlElement* view = root->child_at_path({"bookViews", "workbookView"});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->attr("a"), "1");
    // An empty path gives the element itself, not a copy, so the addresses are compared. The
    // pointers lead into the tree and hold only while root lives.
    EXPECT_EQ(root->child_at_path({}), &*root);
    EXPECT_EQ(root->child_at_path({"bookViews", "missing"}), nullptr);
    EXPECT_EQ(root->child("bookViews")->children_named("workbookView").size(), 2u);
    EXPECT_EQ(root->child("BookViews"), nullptr);
}

}  // namespace
}  // namespace calvix::xlsx
