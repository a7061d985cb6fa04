// The items of list rules and the reading of their sources.
#include "engine/command_families/data/validation/validation_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/defined_name.h"
#include "model/rules/data_validation.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Items = std::vector<std::string>;

// Literal sources are split at commas and the others are evaluated, so a wrong answer here would
// offer pieces of a formula as items. "1+2" is literal although it parses, because it is neither a
// reference, a name nor a call.
TEST(ValidationList, LiteralListSources) {
    struct Case {
        const char* text;
        bool literal;
    };
    const Case cases[] = {
        {"\"a,b\"", true},
        {"Yes,No", true},
        {"1,2,3", true},
        {"42", true},
        {"TRUE", true},
        {"1+2", true},
        {"A1", false},
        {"$A$1:$B$3", false},
        {"Fruit", false},
        {"Other!A1", false},
        {"OFFSET(A1,0,0,3)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_literal_list(c.text), c.literal) << c.text;
}

TEST(ValidationList, ItemsFromEachKindOfSource) {
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    // B2:C3 holds a number, a blank, an error and a logical; F5 lies beside
    // the rule's anchor E5.
    ASSERT_TRUE(s.set_value(1, 1, Value::number(0.1 + 0.2)));
    ASSERT_TRUE(s.set_value(2, 1, Value::error(ErrorKind::NA)));
    ASSERT_TRUE(s.set_value(2, 2, Value::boolean(true)));
    ASSERT_TRUE(s.set_value(4, 5, Value::text_from_str("beside")));
    wb.names.write().push_back(
        model::DefinedName{"Colours", std::nullopt, "\"red,blue\"", "", false, {}});

    struct Case {
        const char* source;
        Items items;
    };
    // Array elements come row by row with blanks dropped, and an error inside an array stays as
    // its text. A source that is an error as a whole, such as the undefined name, gives no items.
    // The text behind Colours remains one item, since commas are split only in literal sources.
    const Case cases[] = {
        {"  \" one , two ,, three \"  ", {"one", "two", "three"}},
        {"\"say \"\"hi\"\",bye\"", {"say \"hi\"", "bye"}},
        {"\"\"\"x,y\"", {"\"x", "y"}},
        {"\"open,ended", {"open", "ended"}},
        {"a,,b,", {"a", "b"}},
        {"\"\"", {}},
        {"$B$2:$C$3", {"0.3", "#N/A", "TRUE"}},
        {"F5", {"beside"}},  // evaluated at the anchor, not moved
        {"Colours", {"red,blue"}},
        {"Missing", {}},
        {"$Z$1", {}},
        {"IF(TRUE,{\"p\",\"q\";\"r\",\"s\"})", {"p", "q", "r", "s"}},
        {"INDEX($B$2:$C$3,2,2)", {"TRUE"}},
    };
    // The list reader gets no cell under test, only the rule, so E5, the start of its range, is
    // where each source is evaluated.
    for (const Case& c : cases) {
        model::Validation v;
        v.kind = model::ValidationKind::List;
        v.ranges = {*parse_range_ref("E5:E9")};
        v.f1 = c.source;
        EXPECT_EQ(validation_list_items(wb, 0, v), c.items) << c.source;
    }
}

// É lies outside ASCII, so it matches only itself and not é. Inner and trailing spaces count as
// well.
TEST(ValidationList, MembershipComparesAsciiCaseOnly) {
    const Items items = {"Apple", "Éclair", "x y"};
    EXPECT_TRUE(contains_ignore_case(items, "aPPLE"));
    EXPECT_TRUE(contains_ignore_case(items, "Éclair"));
    EXPECT_FALSE(contains_ignore_case(items, "éclair"));
    EXPECT_FALSE(contains_ignore_case(items, "x  y"));
    EXPECT_FALSE(contains_ignore_case(items, "Apple "));
    // With no items nothing matches, not even an empty text.
    EXPECT_FALSE(contains_ignore_case({}, ""));
}

}  // namespace
}  // namespace calvix::engine
