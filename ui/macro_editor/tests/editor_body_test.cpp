// ui/macro_editor/tests/editor_body_test.cpp — the body's status area for
// each state (hint, check outcomes, the paused debugger), its column width,
// its notice, and the editor's list builders.
#include "ui/macro_editor/editor_body.h"

#include <gtest/gtest.h>

#include "ui/macro_editor/editor_lists.h"

namespace calvix::ui {
namespace {

using nlohmann::json;
using Role = StatusPiece::Role;

TEST(EditorBody, StatusAreaByState) {
    // `check` without a value leaves the state without a check result, as when the status holds
    // only an error text.
    struct Case {
        const char* what;
        std::optional<std::string> status;
        std::optional<json> check;
        bool step_error;
        Role role;
    };
    // The text turns to the error role when "ok" is the boolean false or when a step error is
    // recorded, even beside an "ok" of true. A number 0 is not a boolean, so it does not count as
    // a failure.
    const std::vector<Case> cases = {
        {"clean check", "Writes 3 cells.", json{{"ok", true}}, false, Role::Primary},
        {"failed check", "2 problems.", json{{"ok", false}}, false, Role::Error},
        {"an error message", "Not available.", std::nullopt, false, Role::Primary},
        {"ok not a boolean", "x", json{{"ok", 0}}, false, Role::Primary},
        {"step errors", "Step 2: bad", json{{"ok", true}}, true, Role::Error},
    };
    for (const Case& c : cases) {
        MacroEditorState s;
        s.status = c.status;
        if (c.check) s.check_result = JsonValue(*c.check);
        if (c.step_error) s.step_errors["2"] = "bad";
        const std::vector<StatusPiece> pieces = status_pieces(s);
        ASSERT_EQ(pieces.size(), 1u) << c.what;
        EXPECT_EQ(pieces[0].text, *c.status) << c.what;
        EXPECT_EQ(pieces[0].role, c.role) << c.what;
    }
    // A fresh state has no status text, and the hint takes its place in the quieter secondary
    // role.
    const std::vector<StatusPiece> hint = status_pieces(MacroEditorState{});
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0].text,
              "Check shows on the grid what the macro reads and writes. Click a step's gutter to "
              "set a breakpoint.");
    EXPECT_EQ(hint[0].role, Role::Secondary);
}

TEST(EditorBody, PausedDebugger) {
    MacroEditorState s;
    // Must not appear in the pieces: while debug_state is set, the debugger's view replaces the
    // status text.
    s.status = "ignored while paused";
    s.debug_state =
        JsonValue(json{{"current",
                        {{"step", "2.1"},
                         {"kind", "command"},
                         {"command", "no.such"},
                         {"iteration", {{"at", 2}, {"of", 5}}},
                         {"params", {{"cell", "B2"}}}}},
                       {"atBreakpoint", true},
                       {"changed", json::array({"A1", 5, "B2", "C3", "D4", "E5", "F6", "G7"})}});
    const std::vector<StatusPiece> pieces = status_pieces(s);
    // The first line joins the step, the command id, the pass and the breakpoint note. The
    // parameters follow as compact JSON, the one piece with its last field true. "changed" holds
    // seven strings and a number: the 5 is skipped, and the list ends at the sixth string, F6, so
    // G7 is not shown.
    const std::vector<StatusPiece> expected = {
        {"Paused before step 2.1 \u00b7 no.such \u00b7 pass 2 of 5 \u00b7 at a breakpoint",
         Role::Primary, false},
        {"Runs with:", Role::Secondary, false},
        {"{\"cell\":\"B2\"}", Role::Primary, true},
        {"Changed so far: A1, B2, C3, D4, E5, F6", Role::Secondary, false},
    };
    EXPECT_EQ(pieces, expected);

    // Counters that are not whole non-negative numbers, "atBreakpoint" not
    // true, a text kind and a parameter error.
    s.debug_state = JsonValue(json{{"current",
                                    {{"step", "3"},
                                     {"kind", "stop"},
                                     {"iteration", {{"at", -1}, {"of", 5}}},
                                     {"paramsError", "no such input"}}},
                                   {"atBreakpoint", "yes"}});
    // With `at` at -1 the whole pass part is dropped, and "yes" is not the boolean true, so there
    // is no breakpoint note. The kind stands where the command id would. The parameter error
    // appears without the "Runs with:" heading, and a missing "changed" list reads "nothing".
    const std::vector<StatusPiece> second = {
        {"Paused before step 3 \u00b7 stop", Role::Primary, false},
        {"no such input", Role::Error, false},
        {"Changed so far: nothing", Role::Secondary, false},
    };
    EXPECT_EQ(status_pieces(s), second);
}

TEST(EditorBody, LeftColumnWidths) {
    // At 1000 the column takes 52 percent, 520. The same share of 400 would be 208, but the column
    // is held at 210. At 200 it shrinks to 160, so 210 is not a minimum for very narrow bodies.
    EXPECT_FLOAT_EQ(left_column_width(1000), 520);
    EXPECT_FLOAT_EQ(left_column_width(400), 210);
    EXPECT_FLOAT_EQ(left_column_width(200), 160);
    EXPECT_EQ(not_live_notice("Book2"),
              "This macro is in \u201cBook2\u201d. Switch back to it to edit, check or run the "
              "macro.");
}

TEST(EditorLists, RecentNamesAndPickerEntries) {
    const std::vector<std::string> recent = {"Report", "Totals", "REPORT"};
    // Names are compared without regard to case and each match is removed, so "Report" and
    // "REPORT" both go.
    EXPECT_EQ(forget_recent_macro(recent, "report"), (std::vector<std::string>{"Totals"}));
    // The whole name has to match: "Totals" is only the beginning of "Totalsx" and stays.
    EXPECT_EQ(forget_recent_macro(recent, "Totalsx"), recent);

    // The last id has an @ in the middle, to tell a test of the first character from a search of
    // the whole id.
    const std::vector<CatalogueEntry> catalogue = {
        {"@repeat", "Repeat", "control"},
        {"@if", "If", "control"},
        {"home.bold", "Bold", "Home"},
        {"a@b", "Odd", ""},
    };
    EXPECT_TRUE(picker_entries(catalogue, "zzz").empty());
    // An empty query matches the whole catalogue and keeps its order, so index 2 is still Bold.
    const std::vector<PickerEntry> all = picker_entries(catalogue, "");
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2], (PickerEntry{"home.bold", "Bold", "Home"}));
    EXPECT_EQ(picker_entries(catalogue, "bold").size(), 1u);
    // Only ids that begin with @ are control steps: @repeat and @if are dropped, and a@b stays as
    // the second entry.
    const std::vector<PickerEntry> commands = drop_control_entries(all);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].id, "a@b");
}

TEST(EditorLists, ParameterKeysAndLines) {
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back("k" + std::to_string(i));
    // Ten keys go in and eight come out, which is the limit of the list.
    EXPECT_EQ(parameter_keys(ten).size(), 8u);
    // A trailing question mark and anything from the colon on are cut off the key, and an entry of
    // blanks gives no key.
    EXPECT_EQ(parameter_keys(std::vector<std::string>{"range?", "size: 11", "  "}),
              (std::vector<std::string>{"range", "size"}));
    const std::string fifty(50, 'x');
    // nlohmann's json keeps object keys sorted, so "a" comes before "b" whatever the order they
    // were written in. String values are shown without quotes.
    EXPECT_EQ(parameter_summary_lines(json{{"b", "x"}, {"a", 1}}),
              (std::vector<std::string>{"a: 1", "b: x"}));
    // A value of 50 characters is cut to 39 and an ellipsis, 40 in all; the key and its colon are
    // not counted.
    EXPECT_EQ(parameter_summary_lines(json{{"t", fifty}})[0],
              "t: " + std::string(39, 'x') + "\u2026");
    EXPECT_TRUE(parameter_summary_lines(json::array()).empty());
}

TEST(EditorLists, ChangedPreview) {
    const json changed = json::array({"A1", 5, "B2", "C3", "D4", "E5", "F6", "G7"});
    // The number is skipped before the limit of six is applied, so F6, the seventh element, still
    // gets in and G7 does not.
    EXPECT_EQ(changed_preview(&changed),
              (std::vector<std::string>{"A1", "B2", "C3", "D4", "E5", "F6"}));
    // A named value is needed because the function takes a pointer. Both a value that is not an
    // array and a null pointer give an empty list, so a caller can pass on a failed lookup as it
    // is.
    const json not_array = "A1";
    EXPECT_TRUE(changed_preview(&not_array).empty());
    EXPECT_TRUE(changed_preview(nullptr).empty());
}

TEST(EditorLists, ReferenceTexts) {
    // `ref` without a value means that the text must be refused.
    struct Case {
        std::string text;
        std::optional<SheetRangeRef> ref;
    };
    // Dereferences the parse result without a check, so give it only text that parses.
    const auto range = [](const char* a1) { return *parse_range_ref(a1); };
    // Inside a quoted sheet name two apostrophes stand for one, so 'It''s' is read as It's. Dollar
    // signs do not matter to the range, blanks around the text are ignored, and a sheet name with
    // no range after it is refused.
    const std::vector<Case> cases = {
        {"'It''s'!$A$1:$B$2", SheetRangeRef{"It's", range("A1:B2")}},
        {"Data!C3", SheetRangeRef{"Data", range("C3")}},
        {" B2:D9 ", SheetRangeRef{std::nullopt, range("B2:D9")}},
        {"Sheet1!", std::nullopt},
        {"nothing", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_sheet_range_text(c.text), c.ref) << c.text;

    const std::vector<SheetRangeRef> list = parse_reference_list("Sheet1!A1:B2,,C3,no ref,D4");
    // Of the five parts, the empty one and "no ref" are skipped without ending the list, so D4 is
    // still read and becomes the third entry.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (SheetRangeRef{"Sheet1", range("A1:B2")}));
    EXPECT_EQ(list[2], (SheetRangeRef{std::nullopt, range("D4")}));
    std::string many;
    // Builds "A1,A2" and so on up to A600, more than the list accepts.
    for (int i = 1; i <= 600; ++i) many += (i > 1 ? "," : "") + ("A" + std::to_string(i));
    const std::vector<SheetRangeRef> capped = parse_reference_list(many);
    // The list is capped at 500 entries, taken from the front, so the last one kept is A500.
    ASSERT_EQ(capped.size(), 500u);
    EXPECT_EQ(capped.back().range, range("A500"));

    // The sheet name arrives already quoted and is put before each range unchanged; quoting it
    // again would double its apostrophes.
    EXPECT_EQ(qualify_range_texts("'My Sheet'", std::vector<std::string>{"A1", "B2:C3"}),
              (std::vector<std::string>{"'My Sheet'!A1", "'My Sheet'!B2:C3"}));
}

}  // namespace
}  // namespace calvix::ui
