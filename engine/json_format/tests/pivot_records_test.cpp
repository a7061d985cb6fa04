// A pivot table's calculated field: empty texts by default, strings only.
#include "engine/json_format/pivot_records.h"

#include <gtest/gtest.h>

#include "engine/json_format/tests/record_test_util.h"

namespace calvix::engine {
namespace {

using testing::read_back;
using testing::read_status;

TEST(PivotRecords, CalculatedField) {
    struct Case {
        std::string_view text;
        model::PivotCalcField field;
    };
    const Case read[] = {
        {"{}", {}},
        {"[]", {}},
        {R"(["Tax"])", {"Tax", ""}},
        {R"({"formula": "=Sales*0.1", "other": null})", {"", "=Sales*0.1"}},
        {R"(["Tax", "=Sales*0.1"])", {"Tax", "=Sales*0.1"}},
    };
    for (const Case& c : read) EXPECT_EQ(read_back(c.text, read_pivot_calc_field), c.field);

    const model::PivotCalcField field{"Tax \"net\"", "='Net Sales'*0.1"};
    JsonWriter writer;
    write_pivot_calc_field(writer, field);
    EXPECT_EQ(writer.text(),
              "{\n  \"name\": \"Tax \\\"net\\\"\",\n  \"formula\": \"='Net Sales'*0.1\"\n}");
    EXPECT_EQ(read_back(writer.text(), read_pivot_calc_field), field);

    EXPECT_EQ(read_status(R"({"name": null})", read_pivot_calc_field),
              "invalid type: null, expected a string at line 1 column 13");
    EXPECT_EQ(read_status(R"(["a", "b", "c"])", read_pivot_calc_field),
              "trailing characters at line 1 column 12");
}

}  // namespace
}  // namespace calvix::engine
