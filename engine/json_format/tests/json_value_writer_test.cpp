// Building JSON values through the writer calls, and writing JSON values as
// file text.
#include "engine/json_format/json_value_writer.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/json_format/json_writer.h"

namespace calvix::engine {
namespace {

using nlohmann::json;

// Calls build the value in document order, but the finished objects hold their keys sorted: `12`,
// `a`, `z`. The integer key becomes text, the invalid byte becomes U+FFFD, and the float 0.7 shows
// the digits of its widened double.
TEST(JsonValueWriter, BuildsNestedValuesWithSortedKeys) {
    JsonValueWriter writer;
    writer.begin_object();
    writer.key("z");
    writer.begin_array();
    writer.u64(18446744073709551615u);
    writer.i64(-3);
    writer.begin_object();
    writer.key("b");
    writer.null();
    writer.key("a");
    writer.begin_array();
    writer.end_array();
    writer.end_object();
    writer.f32(0.7f);
    writer.end_array();
    writer.key("a");
    writer.string("bad \xFF byte");
    writer.key(12);
    writer.boolean(false);
    writer.end_object();
    EXPECT_FALSE(writer.failure());
    EXPECT_EQ(writer.take().dump(),
              "{\"12\":false,\"a\":\"bad \xEF\xBF\xBD byte\",\"z\":[18446744073709551615,-3,"
              "{\"a\":[],\"b\":null},0.699999988079071]}");
}

TEST(JsonValueWriter, NumberThatIsNotFiniteFailsTheWrite) {
    JsonValueWriter writer;
    writer.begin_array();
    writer.number(1.5, "a test record");
    // The failure is kept and the calls go on as usual, so a caller can finish the whole value and
    // ask once at the end. The second argument supplies the record named in the message.
    writer.number(std::numeric_limits<double>::infinity(), "a test record");
    writer.end_array();
    EXPECT_EQ(writer.failure(), "cannot save a number that is not finite in a test record");
}

TEST(JsonValueWriter, ValuesAreWrittenAsIndentedText) {
    // Parsing already sorts the keys, which is why `a` comes first in the text.
    const json value =
        json::parse(R"({"b": [1, -2, 2.5, "t\n", true, null, {}, []], "a": {"k": 0}})");
    JsonWriter writer;
    write_json_value(writer, value);
    EXPECT_EQ(writer.text(), R"({
  "a": {
    "k": 0
  },
  "b": [
    1,
    -2,
    2.5,
    "t\n",
    true,
    null,
    {},
    []
  ]
})");
    JsonValueWriter copy;
    // Writing inside an open array shows that a ready value can be placed within a larger one.
    copy.begin_array();
    write_json_value(copy, value);
    copy.end_array();
    EXPECT_EQ(copy.take(), json::array({value}));
}

}  // namespace
}  // namespace calvix::engine
