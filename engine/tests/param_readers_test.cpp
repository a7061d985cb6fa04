// The shared parameter readers and enabled checks.
#include "engine/command_kit/param_readers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/command_kit/enabled_checks.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace {

using namespace test;

// Pins how JSON parameters become sheets, cells, ranges, numbers, booleans and colours, and which
// reason a command gives when it is not available. Readers that depend on a document run on a
// workbook of three sheets with a known used range and D4 selected; the plain readers need only
// the JSON. A reader answers with a value, with an empty optional, or with an error whose whole
// text is compared, so rewording a message breaks these tests. Positions in code count from zero,
// while the texts use A1 form.
class ReadersTest : public ::testing::Test {
  protected:
    // Runs before each test of the fixture, so no test sees another's changes. A new workbook
    // already holds Sheet1 at index 0, which puts the added sheets at 1 and 2.
    void SetUp() override {
        model::Workbook book;
        (void)book.add_sheet("Sheet2");
        (void)book.add_sheet("My Sheet");
        (void)book.sheet_mut(0).set_value(9, 2, Value::number(1));  // used range A1:C10
        open(engine, std::move(book));
        // This has to follow open, because the selection belongs to the active document. D4 is the
        // answer RangesArg expects when no range is given.
        active(engine).selection = Selection::at(CellRef{3, 3});
    }
    Engine engine;
};

TEST_F(ReadersTest, SheetArg) {
    // A null error means the call must succeed and sheet holds the index; otherwise sheet is
    // unused.
    struct Case {
        Json params;
        std::optional<std::size_t> sheet;
        const char* error;
    };
    // The order of lookup is `sheet`, then `range`, then `cell`, then the active sheet. Names
    // ignore case but are not trimmed. A whole number is a zero-based index, so 3 is past the end
    // and an error, while -1 and 1.5 are passed over as if absent. A `range` that is not text is
    // passed over too, but "A1" settles the matter: the active sheet is used and the sheet in
    // `cell` is not looked at. A bad sheet in `cell` is still reported under `range`.
    const Case cases[] = {
        {{{"sheet", "SHEET2"}}, 1, nullptr},
        {{{"sheet", " Sheet2"}}, {}, "invalid parameters for `sheet`: no sheet named ` Sheet2`"},
        {{{"sheet", 1}}, 1, nullptr},
        {{{"sheet", 3}}, {}, "invalid parameters for `sheet`: no such sheet"},
        {{{"sheet", -1}, {"range", "Sheet2!A1"}}, 1, nullptr},
        {{{"sheet", 1.0}}, 1, nullptr},
        {{{"sheet", 1.5}}, 0, nullptr},
        {{{"range", "'My Sheet'!A1:B2"}}, 2, nullptr},
        {{{"range", "Nope!A1"}}, {}, "invalid parameters for `range`: no sheet named `Nope`"},
        {{{"cell", "Nope!A1"}}, {}, "invalid parameters for `range`: no sheet named `Nope`"},
        {{{"range", 5}, {"cell", "'My Sheet'!B2"}}, 2, nullptr},
        {{{"range", "A1"}, {"cell", "Sheet2!B2"}}, 0, nullptr},
        {Json::array({1}), 0, nullptr},
    };
    for (const Case& c : cases) {
        auto r = sheet_arg(engine, c.params);
        if (c.error) {
            // ASSERT leaves the test here, so error() is not asked of a result that holds a value.
            ASSERT_FALSE(r) << c.params;
            EXPECT_EQ(r.error().text(), c.error);
        } else {
            ASSERT_TRUE(r) << c.params;
            EXPECT_EQ(*r, *c.sheet) << c.params;
        }
    }
    // An engine with no document is refused by kind, before the parameters matter.
    Engine empty;
    EXPECT_EQ(sheet_arg(empty, Json::object()).error().kind(), CommandError::Kind::NoWorkbook);
}

TEST_F(ReadersTest, CellArg) {
    // There are three outcomes: a cell, success without a cell for a null parameter, and an error.
    struct Case {
        Json value;
        std::optional<CellRef> cell;
        const char* error;
    };
    // Dollar signs are dropped and a prefix naming the command's own sheet is accepted. Spaces are
    // not trimmed, so "B2 " is refused. The messages always say `cell` first and then quote the
    // real key, here `target`.
    const Case cases[] = {
        {Json(), std::nullopt, nullptr},
        {Json("B2"), CellRef{1, 1}, nullptr},
        {Json("$B$2"), CellRef{1, 1}, nullptr},
        {Json("Sheet1!C3"), CellRef{2, 2}, nullptr},
        {Json(7), {}, "invalid parameters for `cell`: invalid cell reference `7` for `target`"},
        {Json("B2 "),
         {},
         "invalid parameters for `cell`: invalid cell reference `B2 ` for `target`"},
        {Json("Sheet2!B2"),
         {},
         "invalid parameters for `cell`: `Sheet2!B2` for `target` names a sheet other than the one "
         "this command "
         "works on"},
    };
    for (const Case& c : cases) {
        // The last argument is the index of the sheet the command works on. With 0, Sheet1!C3
        // passes and Sheet2!B2 does not.
        auto r = cell_arg(engine, Json{{"target", c.value}}, "target", 0);
        if (c.error) {
            ASSERT_FALSE(r) << c.value;
            EXPECT_EQ(r.error().text(), c.error);
        } else {
            ASSERT_TRUE(r) << c.value;
            EXPECT_EQ(*r, c.cell) << c.value;
        }
    }
    // The active form takes no sheet index. D4 is row 3, column 3.
    EXPECT_EQ(*cell_arg_active(engine, Json{{"at", "D4"}}, "at"), (CellRef{3, 3}));
}

TEST_F(ReadersTest, RangesArg) {
    // The sheet prefix is accepted but leaves no trace in the result, which holds ranges only; a
    // caller needs sheet_arg to learn the sheet. A space after the comma is allowed, and a lone
    // cell becomes a range of one.
    EXPECT_EQ(*ranges_arg(engine, Json{{"range", "Sheet2!A1:B2, D4"}}),
              (std::vector<RangeRef>{{{0, 0}, {1, 1}}, {{3, 3}, {3, 3}}}));
    EXPECT_EQ(*ranges_arg(engine, Json::object()), (std::vector<RangeRef>{{{3, 3}, {3, 3}}}));
    // A gap in the middle, an empty text and a trailing comma each leave an empty piece, and that
    // piece is what the message quotes.
    for (const char* bad : {"A1,,B2", "", "A1,"})
        EXPECT_EQ(ranges_arg(engine, Json{{"range", bad}}).error().text(),
                  "invalid parameters for `range`: not a range: ``")
            << bad;
    // Only the piece that failed is quoted. A lone column letter is not a range here, although
    // parse_range_arg accepts one.
    EXPECT_EQ(ranges_arg(engine, Json{{"range", "A1,Z"}}).error().text(),
              "invalid parameters for `range`: not a range: `Z`");
}

TEST_F(ReadersTest, RangeTexts) {
    // A lone letter or number spans the whole line up to the grid's edge: "D" is column index 3,
    // "4" is row index 3.
    EXPECT_EQ(parse_range_arg("D"), (RangeRef{{0, 3}, {kLastRow, 3}}));
    EXPECT_EQ(parse_range_arg("4"), (RangeRef{{3, 0}, {3, kLastCol}}));
    EXPECT_EQ(parse_range_arg("A1:"), std::nullopt);

    const model::Workbook& book = active(engine).workbook();
    // Unlike parse_range_arg, this reader cuts whole columns to the used range. A1:C10 is in use,
    // so A:B ends at row index 9.
    EXPECT_EQ(parse_range_param(book, "A:B", "source")->second, (RangeRef{{0, 0}, {9, 1}}));
    // Sheet2 is empty, so there is nothing to cut to, and the result is A1 alone instead of an
    // error or a whole column.
    EXPECT_EQ(parse_range_param(book, "Sheet2!A:B", "source")->second, (RangeRef{{0, 0}, {0, 0}}));
    EXPECT_EQ(parse_range_param(book, "Sheet2!A:B", "source")->first, 1u);
    EXPECT_EQ(parse_range_param(book, "X!A1", "source").error().text(),
              "invalid parameters for `source`: no sheet named `X`");
    // The message quotes the full text with its sheet prefix, under the parameter name the caller
    // passed in.
    EXPECT_EQ(parse_range_param(book, "Sheet2!A1:", "source").error().text(),
              "invalid parameters for `source`: not a range: `Sheet2!A1:`");
}

TEST(ParamReaders, TypedValues) {
    const Json p = {{"s", "x"},  {"b", true},   {"one", 1},     {"big", 5'000'000'000ull},
                    {"neg", -1}, {"half", 2.5}, {"three", 3.0}, {"t", "true"}};
    EXPECT_EQ(param_str(p, "s"), "x");
    EXPECT_EQ(param_str(p, "one"), std::nullopt);
    EXPECT_EQ(param_bool(p, "b"), true);
    EXPECT_EQ(param_bool(p, "one"), std::nullopt);
    EXPECT_EQ(param_bool(p, "t"), std::nullopt);
    EXPECT_EQ(param_f64(p, "neg"), -1.0);
    EXPECT_EQ(param_f64(p, "half"), 2.5);
    // A value above 32 bits is held at the maximum and not refused. A caller that must tell the
    // two apart cannot do so from this result.
    EXPECT_EQ(param_u32(p, "big"), 4'294'967'295u);
    EXPECT_EQ(param_u32(p, "one"), 1u);
    EXPECT_EQ(param_u32(p, "three"), 3u);
    // Negative numbers, fractions, text and absent keys all give none; 2.5 is not rounded.
    for (const char* none : {"neg", "half", "s", "missing"})
        EXPECT_EQ(param_u32(p, none), std::nullopt) << none;
    // Parameters that are an array have no members, even when an element equals the key.
    EXPECT_EQ(param_str(Json::array({"s"}), "s"), std::nullopt);
}

// A number box hands over 1.0 for the 1 typed: a floating number without a
// fraction is the whole number it shows; anything else is none.
TEST(ParamReaders, WholeNumberValue) {
    struct Case {
        Json value;
        std::optional<std::uint64_t> whole;
    };
    // The upper edge is 2^64. The integer one below it fits, while the floating number 2^64 does
    // not and must be refused before a conversion, which would be undefined. 1e-300 is not rounded
    // to 0, and negative zero counts as 0.
    const Case cases[] = {
        {Json(0), 0},
        {Json(7), 7},
        {Json(18'446'744'073'709'551'615ull), 18'446'744'073'709'551'615ull},
        {Json(7.0), 7},
        {Json(-0.0), 0},
        {Json(9'223'372'036'854'775'808.0), 9'223'372'036'854'775'808ull},
        {Json(-1), std::nullopt},
        {Json(-1.0), std::nullopt},
        {Json(2.5), std::nullopt},
        {Json(1e-300), std::nullopt},
        {Json(18'446'744'073'709'551'616.0), std::nullopt},
        {Json(1e300), std::nullopt},
        {Json(std::numeric_limits<double>::infinity()), std::nullopt},
        {Json(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {Json("3"), std::nullopt},
        {Json(true), std::nullopt},
        {Json(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(whole_number_value(c.value), c.whole) << c.value.dump();
}

// Each way of taking a member that is not a boolean, with the fallback a
// command gives for absence: absent and null give the fallback everywhere.
TEST(ParamReaders, BoolTypes) {
    using B = BoolType;
    // A named empty value gives both branches of the conditional further down the same type.
    const std::optional<bool> none;
    struct Case {
        Json value;
        std::optional<bool> exact, truthy, strict;
    };
    // Truthy takes numbers other than zero and the texts "1" and "true" in the letter cases tried.
    // Other texts are false, including "yes" and one with a leading space, and so are arrays and
    // objects, even filled ones. Without a fallback, Exact and Strict agree in every row.
    const Case cases[] = {
        {true, true, true, true},
        {false, false, false, false},
        {nullptr, none, none, none},
        {1, none, true, none},
        {2.5, none, true, none},
        {0, none, false, none},
        {"1", none, true, none},
        {"TRUE", none, true, none},
        {"True", none, true, none},
        {"yes", none, false, none},
        {"on", none, false, none},
        {"0", none, false, none},
        {" true", none, false, none},
        {Json::array({true}), none, false, none},
        {Json::object(), none, false, none},
    };
    for (const Case& c : cases) {
        const Json p = {{"k", c.value}};
        EXPECT_EQ(param_bool(p, "k"), c.exact) << c.value.dump();
        EXPECT_EQ(param_bool(p, "k", std::nullopt, B::Truthy), c.truthy) << c.value.dump();
        EXPECT_EQ(param_bool(p, "k", std::nullopt, B::Strict), c.strict) << c.value.dump();
        // A fallback stands in for absence, not for a value of another type,
        // except where the type is Exact.
        const bool wrong_type = !c.value.is_boolean() && !c.value.is_null();
        // Here Exact and Strict part. For the value 1 with fallback true, Exact gives true as
        // though the key were absent, while Strict gives none, so a command can refuse the value.
        EXPECT_EQ(param_bool(p, "k", true), wrong_type ? true : c.exact.value_or(true));
        EXPECT_EQ(param_bool(p, "k", true, B::Strict),
                  wrong_type ? none : std::optional(c.exact.value_or(true)))
            << c.value.dump();
    }
    // Both fallbacks are tried, so a reader that ignores the argument and returns a fixed value
    // fails. Parameters that are not an object count as an absent key.
    for (const B type : {B::Exact, B::Truthy, B::Strict}) {
        EXPECT_EQ(param_bool(Json::object(), "k", false, type), false);
        EXPECT_EQ(param_bool(Json::object(), "k", true, type), true);
        EXPECT_EQ(param_bool(Json::array({1}), "k", true, type), true);
        EXPECT_EQ(param_bool(Json::object(), "k", std::nullopt, type), none);
    }
}

TEST(ParamReaders, MembersTextsAndRanges) {
    const Json p = {{"n", nullptr}, {"e", ""},  {"w", "  a b "}, {"b", " \t"},
                    {"r", "B2:C3"}, {"c", "C"}, {"x", 3}};
    // A member that is null is still found unless the caller asks for NullIs::Absent.
    EXPECT_NE(param_member(p, "n"), nullptr);
    EXPECT_EQ(param_member(p, "n", NullIs::Absent), nullptr);
    EXPECT_EQ(param_member(p, "missing"), nullptr);
    EXPECT_EQ(param_member(Json::array({"n"}), "n"), nullptr);
    // The pointer leads into the JSON itself and not to a copy, so it must not outlive the
    // parameters.
    EXPECT_EQ(param_member(p, "x", NullIs::Absent), &p.at("x"));

    EXPECT_EQ(param_str(p, "e"), "");
    EXPECT_EQ(param_str(p, "e", TextForm::NonEmpty), std::nullopt);
    // NonEmpty refuses only a text of no characters; blanks pass unchanged. Trimmed strips spaces
    // and tabs and then refuses what is left empty.
    EXPECT_EQ(param_str(p, "b", TextForm::NonEmpty), " \t");
    EXPECT_EQ(param_str(p, "b", TextForm::Trimmed), std::nullopt);
    EXPECT_EQ(param_str(p, "w", TextForm::Trimmed), "a b");
    EXPECT_EQ(param_str(p, "x", TextForm::Trimmed), std::nullopt);

    EXPECT_EQ(param_range(p, "r"), parse_range_ref("B2:C3"));
    // A lone column is refused unless the caller passes LoneLine::Whole, which makes "C" all of
    // column index 2.
    EXPECT_EQ(param_range(p, "c"), std::nullopt);
    EXPECT_EQ(param_range(p, "c", LoneLine::Whole),
              (RangeRef{CellRef{0, 2}, CellRef{kLastRow, 2}}));
    EXPECT_EQ(param_range(p, "x", LoneLine::Whole), std::nullopt);
    EXPECT_EQ(param_range(p, "missing"), std::nullopt);
}

TEST(ParamReaders, ColumnsAndAnchorModes) {
    // Numbers count from the offset, here 3, so 0 gives 3 and 2 gives 5. Letters name sheet
    // columns directly: "$c" is 2 and "XFD" is 16383. Entries that name no column are dropped
    // without an error, so the result can be shorter than the input. Order and duplicates are
    // kept.
    EXPECT_EQ(parse_column_list(Json::array({0, 2, "$c", "XFD", "XFE", -1, 1.5, "A1", 2}), 3),
              (std::vector<std::uint32_t>{3, 5, 2, 16383, 5}));
    using model::AnchorMode;
    // A `mode` that is not text is passed over in favour of `anchorMode`. Case, spaces and hyphens
    // do not matter in the known spellings, but a tab does. Text that matches none gives an empty
    // result, so the caller has to supply a default.
    const std::pair<Json, std::optional<AnchorMode>> cases[] = {
        {{{"mode", 3}, {"anchorMode", "Absolute"}}, AnchorMode::Absolute},
        {{{"mode", "two cell"}}, AnchorMode::MoveAndSize},
        {{{"mode", "Move but don't size with cells"}}, AnchorMode::MoveOnly},
        {{{"mode", "move-only"}}, AnchorMode::MoveOnly},
        {{{"mode", "oneCell"}}, AnchorMode::MoveOnly},
        {{{"mode", "Move and size with cells"}}, std::nullopt},
        {{{"mode", "move\tonly"}}, std::nullopt},
    };
    for (const auto& [params, mode] : cases) EXPECT_EQ(anchor_mode_arg(params), mode) << params;
}

// Each check returns the reason a command is unavailable, and an empty result means it may run.
// The missing workbook is reported ahead of the empty history.
TEST(EnabledChecks, Reasons) {
    Engine engine;
    EXPECT_EQ(needs_workbook(engine), "no workbook open");
    EXPECT_EQ(can_undo(engine), "no workbook open");
    open(engine, model::Workbook());
    EXPECT_EQ(needs_workbook(engine), std::nullopt);
    EXPECT_EQ(needs_clipboard(engine), "the clipboard is empty");
    // The check asks only whether the clipboard holds something, not what it is, so a plain int
    // will do.
    engine.clipboard = std::make_shared<int>(1);
    EXPECT_EQ(needs_clipboard(engine), std::nullopt);
    EXPECT_EQ(can_undo(engine), "nothing to undo");
    EXPECT_EQ(can_redo(engine), "nothing to redo");
    ASSERT_TRUE(engine.begin_undo_group("Macro"));
    // The history is as empty as before, yet the open group is the reason given, so it is tested
    // ahead of the history.
    EXPECT_EQ(can_undo(engine), "finish or stop the running action first (automate.stopAction)");
}

TEST(ParamReaders, HexColorArg) {
    // Leading # signs are dropped, then one + may follow, then hex digits up to 32 bits. "#+ff"
    // gives 0xFF, and eight digits keep their top byte. "100000000" is 2^32 and one too large. A
    // minus, a space or a second + is refused, and so is a JSON number, since only text is read.
    const std::pair<Json, std::optional<std::uint32_t>> cases[] = {
        {"#1F78B4", 0x1F78B4u},    {"1f78b4", 0x1F78B4u},
        {"##1F78B4", 0x1F78B4u},   {"+1F78B4", 0x1F78B4u},
        {"#+ff", 0xFFu},           {"FF1F78B4", 0xFF1F78B4u},
        {"FFFFFFFF", 0xFFFFFFFFu}, {"100000000", std::nullopt},
        {"", std::nullopt},        {"#", std::nullopt},
        {"+", std::nullopt},       {"-1F78B4", std::nullopt},
        {"1F78G4", std::nullopt},  {" 1F78B4", std::nullopt},
        {"++1", std::nullopt},     {0x1F78B4, std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& [value, want] : cases) EXPECT_EQ(hex_color_arg(value), want) << value.dump();
}

}  // namespace
}  // namespace calvix::engine
