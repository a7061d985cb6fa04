// Sparklines: every key required, exact kind names, cells inside the grid.
#include "engine/json_format/sparkline_records.h"

#include <gtest/gtest.h>

#include "engine/json_format/tests/object_test_util.h"

namespace calvix::engine {
namespace {

using testing::expect_refusals;
using testing::expect_round_trip;
using testing::failing;
using testing::Refusal;
using testing::written;

// Wraps the reader in an object that can be handed to the shared test helpers, which a bare
// overloaded or template name could not be.
constexpr auto kRead = [](JsonReader& r) { return read_sparkline(r); };
// The writer's type is left open with auto, so the same object serves any writer that
// write_sparkline accepts.
constexpr auto kSparklineRecordsWrite = [](auto& w, const model::Sparkline& s) {
    write_sparkline(w, s);
};

// The first sparkline sits in the last cell of the grid, row 1048575 and column 16383, to show
// that the limit itself is accepted. The second fixes the key order and the exact text, including
// the automatic colour as the plain string "Auto".
TEST(SparklineRecords, RoundTripsAndLayout) {
    const model::Sparkline sparkline{CellRef{1048575, 16383}, "Data!B2:M2",
                                     model::SparklineKind::WinLoss, model::Color::rgb(0x336699),
                                     true};
    expect_round_trip(sparkline, kRead, kSparklineRecordsWrite);
    EXPECT_EQ(written(model::Sparkline{CellRef{0, 1}, "B2:M2", model::SparklineKind::Column,
                                       model::Color::automatic(), false},
                      kSparklineRecordsWrite),
              R"({
  "cell": {
    "row": 0,
    "col": 1
  },
  "source": "B2:M2",
  "kind": "Column",
  "color": "Auto",
  "markers": false
})");
}

TEST(SparklineRecords, Refusals) {
    const std::string cell = R"("cell": {"row": 0, "col": 0})";
    // Supplies a valid cell and source, so each case varies only the members after them.
    const auto with = [&](std::string_view rest) {
        return "{" + cell + R"(, "source": "A1:A3", )" + std::string(rest) + "}";
    };
    // No key has a default: leaving out "markers" fails in the object form, and an array of 4
    // elements fails in the same way. Kind names are matched by exact case, a null colour does not
    // stand for the automatic one, and column 16384 is one past the last.
    const Refusal cases[] = {
        {failing(kRead), with(R"("kind": "Line", "color": "Auto")"), "missing field `markers`"},
        {failing(kRead), with(R"("kind": "Line", "color": "Auto", "markers": 1)"),
         "invalid type: integer `1`, expected a boolean"},
        {failing(kRead), with(R"("kind": "line", "color": "Auto", "markers": true)"),
         "unknown variant `line`, expected one of `Line`, `Column`, `WinLoss`"},
        {failing(kRead), with(R"("kind": "Line", "color": null, "markers": true)"),
         "expected value"},
        {failing(kRead), R"([{"row": 0, "col": 0}, "A1:A3", "Line", "Auto"])",
         "invalid length 4, expected struct Sparkline with 5 elements"},
        {failing(kRead),
         R"({"cell": {"row": 0, "col": 16384}, "source": "", "kind": "Line", "color": "Auto",
             "markers": false})",
         "invalid value: cell at row 0, column 16384, expected a cell of the grid of 1048576 rows "
         "and 16384 columns"},
    };
    expect_refusals(cases);
}

}  // namespace
}  // namespace calvix::engine
