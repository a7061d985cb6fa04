// One row's or column's properties: exact text, defaults and refusals.
#include "engine/json_format/row_col_records.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/json_format/tests/record_test_util.h"

namespace calvix::engine {
namespace {

using testing::read_back;
using testing::read_status;
using testing::written;
using testing::written_value;

// A generic lambda lets one object serve both the text writer and the value writer, which are
// different types.
constexpr auto kWrite = [](auto& writer, const model::LineInfo& line) {
    write_line_info(writer, line);
};

// An unset size or style is written as null and not left out. The second line uses the largest
// outline, 255, and the largest style, 4294967295, to show that neither is cut short.
TEST(RowColRecords, DefaultsAreWrittenAsNull) {
    model::LineInfo hidden;
    hidden.hidden = true;
    EXPECT_EQ(written(hidden, kWrite), R"({
  "size": null,
  "hidden": true,
  "outline": 0,
  "collapsed": false,
  "style": null,
  "custom": false
})");
    model::LineInfo sized;
    sized.size = 8.43f;
    sized.outline = 255;
    sized.style = 4294967295u;
    sized.custom = sized.collapsed = true;
    EXPECT_EQ(written(sized, kWrite), R"({
  "size": 8.43,
  "hidden": false,
  "outline": 255,
  "collapsed": true,
  "style": 4294967295,
  "custom": true
})");
    // The value writer holds numbers as double, so the float 8.43 appears widened as
    // 8.430000305175781, and the JSON object sorts its keys. The text writer keeps the short float
    // form and the field order.
    EXPECT_EQ(written_value(sized, kWrite),
              R"({"collapsed":true,"custom":true,"hidden":false,"outline":255,)"
              R"("size":8.430000305175781,"style":4294967295})");
    for (const model::LineInfo& line : {hidden, sized}) {
        EXPECT_EQ(read_back(written(line, kWrite), read_line_info), line);
        // Reading narrows 8.430000305175781 back to the same float, so exact equality holds for
        // this form too.
        EXPECT_EQ(read_back(written_value(line, kWrite), read_line_info), line);
    }
}

// Size, style and custom may be absent from an object. An array may leave out just the last,
// custom: five elements pass, while four stop before style and fail. Numbers are checked against
// the width of their field, so 256 is refused for the u8 outline.
TEST(RowColRecords, ReadingRules) {
    struct Case {
        std::string_view text;
        std::string_view result;
    };
    const Case cases[] = {
        {R"({"hidden": false, "outline": 0, "collapsed": false})", "ok"},
        {R"({"size": null, "hidden": false, "outline": 0, "collapsed": false, "style": null})",
         "ok"},
        {R"([null, false, 0, false, null])", "ok"},
        {R"([null, false, 0, false])",
         "invalid length 4, expected struct LineInfo with 6 elements at line 1 column 23"},
        {R"({"hidden": false, "collapsed": false})", "missing field `outline` at line 1 column 37"},
        {R"({"hidden": false, "outline": 256, "collapsed": false})",
         "invalid value: integer `256`, expected u8 at line 1 column 32"},
        {R"({"hidden": false, "outline": 0, "collapsed": false, "style": 4294967296})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 71"},
        {R"({"hidden": 0, "outline": 0, "collapsed": false})",
         "invalid type: integer `0`, expected a boolean at line 1 column 12"},
        {R"({"size": "20", "hidden": false, "outline": 0, "collapsed": false})",
         "invalid type: string \"20\", expected f32 at line 1 column 13"},
        {R"({"size": nul, "hidden": false, "outline": 0, "collapsed": false})",
         "expected ident at line 1 column 13"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_status(c.text, read_line_info), c.result) << c.text;

    const model::LineInfo line =
        read_back(R"({"hidden": false, "outline": 0, "collapsed": false})", read_line_info);
    // The keys left out must give the same values as a default LineInfo.
    EXPECT_EQ(line, model::LineInfo{});
}

// JSON has no form for NaN. The write call returns nothing to check here, so the caller learns of
// the problem by asking the writer for its failure afterwards.
TEST(RowColRecords, SizeThatIsNotFiniteFailsTheSave) {
    model::LineInfo line;
    line.size = std::numeric_limits<float>::quiet_NaN();
    JsonWriter writer;
    write_line_info(writer, line);
    EXPECT_EQ(writer.failure(), "cannot save a number that is not finite in a row or column");
}

}  // namespace
}  // namespace calvix::engine
