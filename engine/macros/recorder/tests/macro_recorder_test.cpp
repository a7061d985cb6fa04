// The recorder: which commands become steps, the context steps it inserts
// and collapses, literal escaping, and references rewritten relative to the
// starting selection (cells and formulas).
#include "engine/macros/recorder/macro_recorder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/json_format/macro_records.h"

namespace calvix::engine {
namespace {

using nlohmann::json;

// Dereferences the parse result unchecked, so `a1` must be a valid reference.
RangeRef r(std::string_view a1) {
    return *parse_range_ref(a1);
}

// One area, with the active cell at its top left corner.
Selection sel(std::string_view a1) {
    const RangeRef range = r(a1);
    return Selection{{range}, range.start, range.start};
}

// The document number and sheet name match the defaults of `entry`, so an entry built with
// defaults belongs to this recording and needs no context steps when it starts at B2:D10.
RecordingStart start_at(std::string_view a1, bool relative = true) {
    RecordingStart start;
    start.sheet_name = "Sheet1";
    start.selection = sel(a1);
    start.document = 7;
    start.relative = relative;
    return start;
}

// Tests override `doc` to put an entry in another document, `sheet` and `sheet_name` to move to
// another sheet, and `selection` to force a selection step.
RecordedEntry entry(std::string id, json params, std::string_view selection = "B2:D10",
                    std::uint64_t doc = 7, std::uint64_t sheet = 0,
                    std::string sheet_name = "Sheet1") {
    RecordedEntry e;
    e.doc = doc;
    e.sheet = sheet;
    e.sheet_name = std::move(sheet_name);
    e.selection = sel(selection);
    e.id = std::move(id);
    e.params = JsonValue(std::move(params));
    return e;
}

// How the commands these tests record use files.
FileUse file_use(std::string_view id) {
    if (id == "file.exportPdf") return FileUse::Writes;
    if (id == "insert.picture") return FileUse::Reads;
    return FileUse::None;
}

// [[id, params], …] of the macro's steps.
json steps_of(const RecorderResult& result) {
    // Starting from an array makes a macro without steps compare as [] rather than null. std::get
    // throws if a step isn't a command, which fails the test.
    json out = json::array();
    for (const auto& step : result.macro.steps) {
        const auto& command = std::get<model::StepKind::Command>(step.kind.data);
        out.push_back({command.id, command.params.get()});
    }
    return out;
}

// An entry from document 8 is counted as dropped and isn't listed as skipped. The four others are
// refused and listed in log order, with the repeated "file.save" appearing twice. The recording is
// relative, but with no steps there is nothing to refer to an input, so none is declared.
TEST(MacroRecorder, CollectsSkipsAndDrops) {
    std::vector<RecordedEntry> log{
        entry("home.bold", {{"on", true}}, "B2:D10", 8),
        entry("file.save", json::object()),
        entry("file.exportPdf", {{"path", "/tmp/a.pdf"}}),
        entry("macro.run", {{"name", "M"}}),
        entry("file.save", json::object()),
    };
    const RecorderResult other = macro_recorder("M", start_at("B2:D10"), log, file_use);
    EXPECT_EQ(other.dropped, 1u);
    EXPECT_EQ(other.skipped,
              (std::vector<std::string>{"file.save", "file.exportPdf", "macro.run", "file.save"}));
    EXPECT_TRUE(other.macro.steps.empty());
    EXPECT_TRUE(other.macro.inputs.empty());
}

// Commands inside a run take the place of the run itself. C3 lies within the starting B2:D10, yet
// it isn't rewritten to "Input.cell(2,2)" in either run, so no input is declared.
TEST(MacroRecorder, NestedRunsBecomeTheirCommands) {
    RecordedEntry run = entry("macro.run", {{"name", "M"}});
    run.nested = std::vector<std::pair<std::string, JsonValue>>{
        {"cell.set", JsonValue(json{{"cell", "C3"}, {"value", "{{x}}"}})}};
    RecordedEntry script = entry("automate.runScript", {{"name", "S"}});
    script.nested = std::vector<std::pair<std::string, JsonValue>>{
        {"cell.set", JsonValue(json{{"cell", "C3"}, {"value", "{{x}}"}})}};
    RecordedEntry empty = entry("macro.run", {{"name", "E"}});
    // An empty list still counts as nested commands: the run adds no steps and isn't reported as
    // skipped, unlike the "macro.run" without a list in CollectsSkipsAndDrops.
    empty.nested.emplace();
    const RecorderResult result =
        macro_recorder("M", start_at("B2:D10"), {run, script, empty}, file_use);
    EXPECT_TRUE(result.skipped.empty());
    // The macro's commands stay as recorded; the script's are escaped only.
    EXPECT_EQ(steps_of(result), json::parse(R"([["cell.set",{"cell":"C3","value":"{{x}}"}],
                                                ["cell.set",{"cell":"C3","value":"{{{{x}}"}]])"));
    EXPECT_TRUE(result.macro.inputs.empty());
}

TEST(MacroRecorder, ContextStepsAreInsertedAndCollapsed) {
    // Absolute recording: the texts are kept as they are.
    std::vector<RecordedEntry> log{
        entry("home.bold", json::object(), "C5"),
        entry("selection.set", {{"range", "A1"}}, "C5"),
        entry("selection.set", {{"range", "A2"}}, "A1"),
        entry("home.italic", json::object(), "A2"),
        entry("home.underline", json::object(), "A2", 7, 1, "Other"),
    };
    // The first command ran at C5 while the recording started at B2:D10, so a selection step comes
    // before it. The two recorded selections collapse into the last one, A2, which already suits
    // the italic step. Moving to "Other" adds a sheet step and selects A2 again, although the
    // address hasn't changed.
    const RecorderResult result = macro_recorder("M", start_at("B2:D10", false), log, file_use);
    EXPECT_EQ(steps_of(result), json::parse(R"([
        ["selection.set",{"active":"C5","range":"C5"}],
        ["home.bold",{}],
        ["selection.set",{"range":"A2"}],
        ["home.italic",{}],
        ["sheet.activate",{"sheet":"Other"}],
        ["selection.set",{"active":"A2","range":"A2"}],
        ["home.underline",{}]])"));

    RecordedEntry areas = entry("home.bold", json::object());
    // D4 is the active cell and lies in the second area, so the inserted step must name it
    // separately from the list of areas.
    areas.selection = Selection{{r("A1:B2"), r("D4")}, r("D4").start, r("A1").start};
    const RecorderResult two = macro_recorder("M", start_at("B2:D10"), {areas}, file_use);
    EXPECT_EQ(steps_of(two)[0],
              json::parse(R"(["selection.set",{"active":"D4","range":"A1:B2,D4"}])"));
}

// Columns go in counted from 0 and come out counted from 1 within the input. For an input starting
// at 5, columns 7 to 16383 give 7 - 5 + 1 = 3 and 16383 - 5 + 1 = 16379.
TEST(MacroRecorder, InputColumnSpans) {
    const struct {
        std::uint32_t input_first, first, last;
        std::string_view want;
    } cases[] = {
        {2, 2, 4, "cols(1..3)"},  // columns 3 to 5 of an input starting at column 3
        {2, 3, 3, "col(2)"},
        {0, 0, 0, "col(1)"},
        {5, 7, 16'383, "cols(3..16379)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(input_column_span(c.input_first, c.first, c.last), c.want) << c.want;
}

// The start B2:D10 has 9 rows and 3 columns, and the expected form depends on how the range lines
// up with it. C2:C10 has the full height, so it is a column; B4:D4 has the full width and is row 4
// - 2 + 1 = 3; B4:D10 also reaches the last row, so its end stays open. A1 is one row up and one
// column left, hence cell(0,0). Z100, whole columns or rows, other sheets and lists of areas stay
// as recorded.
TEST(MacroRecorder, ReferencesRelativeToTheStart) {
    const struct {
        std::string_view text;
        std::string_view result;
    } cases[] = {
        {"B2:D10", "Input"},
        {"C2:C10", "Input.col(2)"},
        {"C2:D10", "Input.cols(2..3)"},
        {"B4:D4", "Input.row(3)"},
        {"B4:D10", "Input.rows(3..)"},
        {"B4:D5", "Input.rows(3..4)"},
        {"C3", "Input.cell(2,2)"},
        {"B11:D11", "Input.below"},
        {"C11:C13", "Input.col(2).below(3)"},
        {"E2:E10", "Input.right"},
        {"E3:F4", "Input.rows(2..3).right(2)"},
        {"A1", "Input.cell(0,0)"},
        {"B2:C3", "Input.cell(1,1).resize(2,2)"},
        {"Z100", "Z100"},
        {"A:A", "A:A"},
        {"2:2", "2:2"},
        {"Other!B2", "Other!B2"},
        {"sheet1!C2:C10", "Input.col(2)"},
        {"B2,C3", "B2,C3"},
        {"Input.col(1)", R"j({"$text":"Input.col(1)"})j"},
    };
    for (const auto& c : cases) {
        const RecorderResult result = macro_recorder(
            "M", start_at("B2:D10"), {entry("home.bold", {{"range", c.text}})}, file_use);
        // The selection equals the start, so no context step is inserted and index 0 is the
        // recorded command. A literal that looks like a token comes back as a "$text" object,
        // which is dumped to compare it as text.
        const json params = steps_of(result)[0][1];
        const std::string got = params["range"].is_string() ? params["range"].get<std::string>()
                                                            : params["range"].dump();
        EXPECT_EQ(got, c.result) << c.text;
        // An input is declared when a reference was really rewritten. The dumped "$text" object
        // starts with a brace, so it counts as unchanged.
        const bool rewritten = got.starts_with("Input") && got != c.text;
        EXPECT_EQ(result.macro.inputs.size(), rewritten ? 1u : 0u) << c.text;
    }
}

// Relative references inside formulas become templates: C3:C10 starts at the input's second row
// and reaches its last, giving rows(2..).col(2). Quoted text, absolute references such as $C$2 and
// references to other sheets are left alone, as is a formula whose "sheet" parameter names another
// sheet. A start of one cell, C4, leaves "=C4" unchanged.
TEST(MacroRecorder, FormulasAndEscapes) {
    const struct {
        std::string_view start;
        json params;
        json result;
    } cases[] = {
        {"B2:D10", {{"value", "=SUM(C2:C10)"}}, {{"value", "=SUM({{Input.col(2)}})"}}},
        {"B2:D10", {{"value", "=SUM(C3:C10)"}}, {{"value", "=SUM({{Input.rows(2..).col(2)}})"}}},
        {"B2:D10",
         {{"value", "=B4:D4&\"C2:C10\"&$C$2&Other!C2:C10"}},
         {{"value", "={{Input.row(3)}}&\"C2:C10\"&$C$2&Other!C2:C10"}}},
        {"C4", {{"value", "=C4"}}, {{"value", "=C4"}}},
        {"B2:D10", {{"label", "a {{b}}"}}, {{"label", "a {{{{b}}"}}},
        {"B2:D10",
         {{"value", "=SUM(C2:C10)"}, {"sheet", "Other"}},
         {{"sheet", "Other"}, {"value", "=SUM(C2:C10)"}}},
    };
    for (const auto& c : cases) {
        // The entry's selection is the start itself, which keeps the command at index 0 for every
        // case.
        const RecorderResult result = macro_recorder(
            "M", start_at(c.start), {entry("cell.set", c.params, c.start)}, file_use);
        EXPECT_EQ(steps_of(result)[0][1], c.result) << c.params.dump();
    }
    // A relative recording with a starting input declaration uses it.
    RecordingStart start = start_at("B2:D10");
    start.input = model::NamedInput{};
    // The flag marks this declaration, so finding it in the result shows that it was carried over.
    start.input->header = true;
    const RecorderResult declared =
        macro_recorder("M", start, {entry("home.bold", {{"range", "B2:D10"}})}, file_use);
    // Stops the test here if the count is wrong, since the next line indexes the first input.
    ASSERT_EQ(declared.macro.inputs.size(), 1u);
    EXPECT_TRUE(declared.macro.inputs[0].header);
}

// Every entry matches the starting context and so yields exactly one step. The three beyond the
// limit are added to `dropped`, the same counter that takes entries from another document.
TEST(MacroRecorder, AtMostTenThousandPendingSteps) {
    std::vector<RecordedEntry> log(kRecorderPendingMax + 3, entry("home.bold", json::object()));
    const RecorderResult result = macro_recorder("M", start_at("B2:D10"), log, file_use);
    EXPECT_EQ(result.dropped, 3u);
    EXPECT_EQ(result.macro.steps.size(), kRecorderPendingMax);
}

}  // namespace
}  // namespace calvix::engine
