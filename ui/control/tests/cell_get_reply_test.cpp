// ui/control/tests/cell_get_reply_test.cpp — "cell.get" written straight as
// reply text: the same bytes as the reply built from the command's JSON
// result, for every kind of cell and every error, and a style changed after
// its text was kept shows up in the next reply.
#include "ui/control/cell_get_reply.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/command_kit/run_command.h"
#include "engine/json_format/style_values.h"
#include "mcp/control_json.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/workbook.h"
#include "ui/control/style_texts.h"
#include "ui/control/tests/headless_app.h"

namespace calvix::ui::control {
namespace {

// Compares two routes to the same reply line: written() goes through the direct text writer, while
// built() runs the command, takes its JSON result and serialises the whole reply. The run helper
// changes the workbook through commands, whereas book() and set_style() reach into the model to
// plant content directly. The tests cover ordinary cells and failing requests, arrays too large to
// show whole, and styles that change between replies. The last test uses StyleTexts alone, with no
// app behind it.
class CellGetReply : public ::testing::Test, public testing::HeadlessApp {
  protected:
    // The reply line as the channel writes it now.
    std::string written(const Json& params, const Json& id = 7) {
        return reply_line(reply_of(outcome("cell.get", params)), id);
    }
    // The reply line written whole from the command's JSON result.
    std::string built(const Json& params, const Json& id = 7) {
        Json reply = control_reply(on_app_control(app, [&](const ControlContext& control) {
            return run_control_method(control, "cell.get", params, MethodMode::Query);
        }));
        reply["id"] = id;
        return mcp::serialise_reply(reply);
    }
    // The ASSERT leaves only this helper when it fails; the calling test is marked as failed but
    // goes on.
    void run(std::string_view command, Json params) {
        const auto done = app.try_command(std::string(command), std::move(params));
        ASSERT_TRUE(done) << command << ": " << done.error().text();
    }
    // Looks up the active document on each call, so after a new workbook is opened it gives that
    // one and not the earlier one.
    model::Workbook& book() { return (*app.engine->active_document())->workbook_mut(); }
    void set_style(std::string_view a1, model::Style style) {
        const auto range = parse_range_ref(a1);
        ASSERT_TRUE(range);
        // The cell stores only the index that intern returns; the style itself lives in the
        // workbook's table, which a test can then change in place.
        const std::uint32_t index = book().styles.write().intern(std::move(style));
        ASSERT_TRUE(book().sheet_mut(0).set_cell_style(range->start.row, range->start.col, index));
    }
};

TEST_F(CellGetReply, WrittenBytesEqualTheBuiltReply) {
    run("cell.set", {{"cell", "A1"}, {"value", 42.5}});
    run("cell.set", {{"cell", "A2"}, {"value", "say \"hi\"\n\\ caf\xC3\xA9 \xE2\x9C\x93\t"}});
    run("cell.set", {{"cell", "A3"}, {"value", "=1/0"}});
    run("cell.set", {{"cell", "A4"}, {"value", true}});
    run("cell.set", {{"cell", "A5"}, {"value", "=CONCAT(\"a long formula text\",A2)"}});
    // The 2-by-2 result spills from B1 as far as C2, so the cases below read both the formula's
    // own cell and a spilled one.
    run("cell.set", {{"cell", "B1"}, {"value", "=SEQUENCE(2,2)"}});
    run("cell.set", {{"cell", "A6"}, {"value", -1e300}});
    model::Sheet& sheet = book().sheet_mut(0);
    model::Comment note;
    note.author = "Ann";
    note.text = model::SharedText("a \"quoted\" note");
    // Row and column count from zero: {0, 6} is G1 and {1, 6} below is G2.
    sheet.comments.write()[CellRef{0, 6}] = note;
    sheet.hyperlinks.write()[CellRef{1, 6}] =
        model::Hyperlink{"https://example.com/?q=1&r=\xC3\xA9", "tip", true};
    // The cases read E2, a merged cell that is not the top left one of its range.
    sheet.merges.write().push_back(*parse_range_ref("D1:E2"));

    model::Style fancy;
    fancy.font.name = "\xEF\xBC\xAD S \xFF ゴシック";  // a byte that is not UTF-8
    fancy.font.size = 11.3f;
    fancy.font.bold = true;
    fancy.font.color = model::Color::theme(4, -2500);
    fancy.fill.pattern = model::PatternType::Solid;
    fancy.fill.fg = model::Color::rgb(0x00FF8800);
    fancy.borders.bottom.style = model::BorderStyle::Double;
    fancy.align.rotation = -45;
    fancy.num_fmt = model::SharedText("0.00%;[Red]\"neg\"\\ 0");
    fancy.dxf_stated.scheme = "minor";
    set_style("A1", fancy);
    model::Style odd;
    // JSON has no number for NaN, so both routes must agree on what stands in its place.
    odd.font.size = std::numeric_limits<float>::quiet_NaN();
    set_style("F9", odd);

    // The first case names no cell at all, and XFD1048576 is the last cell of an Excel sheet. The
    // last four are there for the error replies: a bad address, a number as the cell, an unknown
    // sheet and an unknown document.
    const Json cases[] = {
        Json::object(),
        {{"cell", "A1"}},
        {{"cell", "A2"}},
        {{"cell", "A3"}},
        {{"cell", "A4"}},
        {{"cell", "A5"}},
        {{"cell", "A6"}},
        {{"cell", "B1"}},
        {{"cell", "C2"}},
        {{"cell", "G1"}},
        {{"cell", "G2"}},
        {{"cell", "E2"}},
        {{"cell", "F9"}},
        {{"cell", "XFD1048576"}},
        {{"cell", "A1"}, {"sheet", "Sheet1"}, {"window", nullptr}},
        {{"cell", "nowhere"}},
        {{"cell", 5}},
        {{"sheet", "No such sheet"}},
        {{"doc", 99}},
    };
    for (const Json& params : cases) {
        // Twice: the second reply takes the style's kept text.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(written(params), built(params)) << params.dump() << " round " << round;
        }
    }
    // An id may be any JSON value, so null, a string that needs escaping, a nested object and a
    // negative number must all come back alike on both routes.
    for (const Json& id : {Json(), Json("s\"\xC3\xA9"), Json{{"b", {1, 2.5}}}, Json(-3)}) {
        EXPECT_EQ(written({{"cell", "A1"}}, id), built({{"cell", "A1"}}, id)) << id.dump();
    }
}

TEST_F(CellGetReply, ALargeStoredArrayIsShownInPartAndSaysSo) {
    // A million numbers, and sixteen texts of two megabytes each.
    std::vector<Value> numbers(1'000'000);
    // Each number equals its own position, which lets the last check tell exactly which element
    // was shown.
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = Value::number(double(i));
    std::vector<Value> texts(16, Value::text_from_string(std::string(2 << 20, 't')));
    std::vector<Value> small = {Value::number(1), Value::number(2)};
    model::Sheet& sheet = book().sheet_mut(0);
    // Puts the array straight into a cell of the first column as a stored value, with no formula;
    // rows 0, 1 and 2 are A1, A2 and A3.
    const auto store = [&](std::uint32_t row, std::size_t rows, std::size_t cols,
                           std::vector<Value> values) {
        auto array = Array::from_vec(rows, cols, std::move(values));
        ASSERT_TRUE(array);
        ASSERT_TRUE(
            sheet.set_cell(row, 0, model::Cell{Value::from_array(std::move(*array)), {}, 0}));
    };
    store(0, 1000, 1000, std::move(numbers));
    store(1, 4, 4, std::move(texts));
    store(2, 1, 2, std::move(small));
    // The row sizes describe the shown part row by row: 100 rows of 1000 are 100,000 of the
    // million numbers, and {4, 3} is seven of the sixteen texts.
    struct Case {
        const char* cell;
        std::vector<std::size_t> row_sizes;  // of the shown part
        Json truncated;                      // null: the whole array is shown
    } cases[] = {
        {"A1", std::vector<std::size_t>(100, 1000), {{"columns", 1000}, {"rows", 1000}}},
        // Seven texts fit in the bytes a record shows: the second row is cut short.
        {"A2", {4, 3}, {{"columns", 4}, {"rows", 4}}},
        {"A3", {2}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const Json record = result("cell.get", {{"cell", c.cell}});
        std::vector<std::size_t> sizes;
        for (const Json& row : record["value"]) sizes.push_back(row.size());
        EXPECT_EQ(sizes, c.row_sizes);
        // The member is left out altogether when the whole array is shown; when present, it gives
        // the stored array's full size, not the shown part's.
        EXPECT_EQ(record.contains("valueTruncated"), !c.truncated.is_null());
        if (!c.truncated.is_null()) EXPECT_EQ(record["valueTruncated"], c.truncated);
        EXPECT_EQ(written({{"cell", c.cell}}), built({{"cell", c.cell}}));
    }
    // Row 99, column 999 is the last number shown: 99 * 1000 + 999 = 99,999.
    EXPECT_EQ(result("cell.get", {{"cell", "A1"}})["value"][99][999], 99'999);
}

TEST_F(CellGetReply, AStyleChangedAfterAKeptTextShowsInTheNextReply) {
    run("cell.set", {{"cell", "A1"}, {"value", 1}});
    // Asks for the cell again at every call, so each expectation looks at a fresh reply.
    const auto font = [&] { return result("cell.get", {{"cell", "A1"}})["style"]["font"]; };
    EXPECT_EQ(font()["bold"], false);

    // The cell moves to another style, by hand and by commands.
    model::Style bold;
    bold.font.bold = true;
    set_style("A1", bold);
    EXPECT_EQ(font()["bold"], true);
    run("edit.clearFormats", {{"range", "A1"}});
    EXPECT_EQ(font()["bold"], false);
    // Undo returns the cell to a style that has already been read once.
    run("edit.undo", Json::object());
    EXPECT_EQ(font()["bold"], true);

    // In place: the style at the cell's own index changes.
    const std::uint32_t index = book().sheet_mut(0).style_at(0, 0);
    // Index 0 is the default style; changing that in place would not test a style of the cell's
    // own.
    ASSERT_NE(index, 0u);
    // The cell keeps its index while the content behind it changes, so a text remembered by index
    // would now be out of date.
    book().styles.write().styles[index].font.italic = true;
    EXPECT_EQ(font()["italic"], true);
    EXPECT_EQ(font()["bold"], true);
    EXPECT_EQ(written({{"cell", "A1"}}), built({{"cell", "A1"}}));

    // Another workbook whose default style differs at the same index 0.
    engine::new_blank_workbook(*app.engine);
    app.sync_window_state();
    // A1 of the new workbook has not been given a style, so it shows the one at index 0.
    book().styles.write().styles[0].font.name = "Arial";
    EXPECT_EQ(font()["name"], "Arial");
    EXPECT_EQ(font()["italic"], false);
}

TEST(StyleTexts, TextIsTheStyleValueAndTheMemoryStaysBounded) {
    StyleTexts texts;
    // Goes 20 styles past the limit, so the memory is cleared on the way and must still give right
    // texts afterwards.
    for (std::size_t i = 0; i < StyleTexts::kMaxEntries + 20; ++i) {
        model::Style style;
        // Quarter steps are exact in a float (6.0, 6.25, 6.5), so each round has a different
        // style.
        style.font.size = 6.0f + static_cast<float>(i) / 4;
        std::string expected = mcp::serialise_reply(engine::style_to_json_value(style));
        expected.pop_back();  // the line feed
        ASSERT_EQ(texts.text_of(style), expected) << i;
        // The first call builds the text and this one finds it kept; both must give the same
        // bytes.
        ASSERT_EQ(texts.text_of(style), expected) << i;
        ASSERT_LE(texts.size(), StyleTexts::kMaxEntries);
    }
}

}  // namespace
}  // namespace calvix::ui::control
