// model/tests/macro_test.cpp — macro records: enumeration names, a new
// macro and the default input and output rule, the lenient conflict policy,
// and the memory estimate of a macro list.
#include "model/macros/macro.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/tests/enum_names_check.h"

namespace calvix::model {
namespace {

using nlohmann::json;
using testing::expect_enum_names;

// The hand-written JSON text further down uses these same words, such as "range" for an input
// kind, "number" for a column type and "shiftDown" for the policy, so a renamed value has to
// change there too.
TEST(MacroTest, EnumerationNames) {
    expect_enum_names<InputKind>({"cell", "range"});
    expect_enum_names<ColType>({"number", "text", "date", "bool", "any"});
    expect_enum_names<OnConflict>({"ask", "fail", "overwrite", "shiftDown", "shiftRight"});
}

// The tab, spaces and newline around the name are trimmed while the space inside it stays. A macro
// with no steps and no inputs already passes validate().
TEST(MacroTest, NewMacroFromAName) {
    const Macro macro = Macro::named("\t Sales report \n");
    EXPECT_EQ(macro.v, 1u);
    EXPECT_EQ(macro.name, "Sales report");
    EXPECT_EQ(macro.description, "");
    EXPECT_EQ(macro.shortcut, std::nullopt);
    EXPECT_TRUE(macro.inputs.empty());
    EXPECT_TRUE(macro.steps.empty());
    EXPECT_EQ(macro.output.anchor, std::nullopt);
    EXPECT_EQ(macro.output.onConflict, OnConflict::Ask);
    EXPECT_TRUE(macro.permissions.empty());
    EXPECT_TRUE(macro.validate());
}

// The second bound is 0, below the first, so it cannot be read as an ordinary maximum: {1, 0} asks
// for at least one row or column and sets no upper limit.
TEST(MacroTest, DefaultInputIsAnOpenRange) {
    const NamedInput input;
    EXPECT_EQ(input.name, "Input");
    EXPECT_EQ(input.kind, InputKind::Range);
    EXPECT_EQ(input.rows, (CountBounds{1, 0}));
    EXPECT_EQ(input.cols, (CountBounds{1, 0}));
    EXPECT_FALSE(input.header);
    EXPECT_TRUE(input.colTypes.empty());
    EXPECT_FALSE(input.nonEmpty);
    EXPECT_EQ(input.defaultRef, std::nullopt);
}

// Letter case is ignored, and spaces, hyphens and underscores are dropped wherever they stand;
// what is left must equal a whole word. So "_-shift - right-_" becomes "shiftright" and matches,
// while "askask" and "cancelled" do not, although each starts with an accepted word. Unknown or
// blank text gives nullopt and does not fall back to Ask.
TEST(MacroTest, ConflictPolicyIsReadLeniently) {
    const std::pair<std::string_view, std::optional<OnConflict>> cases[] = {
        {"ask", OnConflict::Ask},
        {"ASK", OnConflict::Ask},
        {" a s k ", OnConflict::Ask},
        {"fail", OnConflict::Fail},
        {"Cancel", OnConflict::Fail},
        {"overwrite", OnConflict::Overwrite},
        {"Over-Write", OnConflict::Overwrite},
        {"shiftDown", OnConflict::ShiftDown},
        {"Shift-Down", OnConflict::ShiftDown},
        {"shift_down", OnConflict::ShiftDown},
        {"SHIFT DOWN", OnConflict::ShiftDown},
        {"shift right", OnConflict::ShiftRight},
        {"_-shift - right-_", OnConflict::ShiftRight},
        {"s h i f t r i g h t", OnConflict::ShiftRight},  // longer than the word itself
        {"overwrite!", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"shift", std::nullopt},
        {"shiftup", std::nullopt},
        {"shift\tdown", std::nullopt},  // only spaces, hyphens and underscores go
        {"shift.down", std::nullopt},
        {"askask", std::nullopt},
        {"overwriteoverwrite", std::nullopt},
        {"\xef\xbc\xa1sk", std::nullopt},  // a full-width A is no ASCII letter
        {"cancelled", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        // The quotes in the message make the empty and all-blank cases visible when one fails.
        EXPECT_EQ(parse_on_conflict(text), expected) << '"' << text << '"';
    }
}

// Without parameters the step holds JSON null, which the text still spells out as "params":null.
Step command(std::string id, json params = nullptr) {
    return Step(StepKind::Command{std::move(id), JsonValue(std::move(params))});
}
Step stop(std::string message = {}) {
    return Step(StepKind::Stop{std::move(message)});
}

// A macro using every field, and its compact JSON text written by hand.
Macro full_macro() {
    Macro macro = Macro::named("Report");
    // The newline and both quotes take two bytes each once escaped, so the text is longer than the
    // string held in memory.
    macro.description = "Line 1\nLine \"2\"";
    macro.shortcut = "Ctrl+Shift+R";
    NamedInput data;
    data.name = "Data";
    data.header = true;
    data.colTypes = {ColType::Text, ColType::Number};
    data.defaultRef = "Sheet1!A1:B9";
    NamedInput limit;
    // Choosing the Cell kind does not narrow the bounds, so both are set to exactly one here;
    // otherwise the default {1, 0} would remain.
    limit.name = "Limit";
    limit.kind = InputKind::Cell;
    limit.rows = {1, 1};
    limit.cols = {1, 1};
    limit.nonEmpty = true;
    macro.inputs = {data, limit};

    Step bold = command("home.bold", json{{"range", "Data"}});
    // One character but two UTF-8 bytes. The text holds it unescaped, and lengths are compared in
    // bytes.
    bold.note = "é";
    Step italic = command("home.italic");
    // The step flags are written only when they differ from their defaults: this step gets
    // "enabled":false and "breakpoint":true, while the bold step carries neither key. A note or a
    // rollback likewise appears only when set.
    italic.enabled = false;
    italic.breakpoint = true;
    Step bye = stop("Bye");
    std::get<StepKind::Stop>(bye.kind.data).rollback = true;
    std::vector<Step> body;
    body.push_back(std::move(bye));
    body.push_back(std::move(italic));
    std::vector<Step> otherwise;
    otherwise.push_back(stop());
    // The order matters to the tests below, which reach the Command, Repeat and If as steps 0, 1
    // and 2; std::get throws if another kind stands there.
    macro.steps.push_back(std::move(bold));
    macro.steps.push_back(Step(StepKind::Repeat{"Data", RepeatOf::Columns, 50, std::move(body)}));
    macro.steps.push_back(Step(StepKind::If{
        "B2", IfOp::NotEmpty, JsonValue(json::array({1, 2.5, "x"})), {}, std::move(otherwise)}));
    macro.output = {"Out!C1", OnConflict::ShiftDown};
    macro.permissions = {"file.save", "file.export"};
    return macro;
}

// Must change together with full_macro(), field by field, since the estimate is checked against
// this length. It has to stay compact: one stray space would make it longer than its parsed and
// dumped form.
constexpr std::string_view kFullMacroText =
    R"({"v":1,"name":"Report","description":"Line 1\nLine \"2\"","shortcut":"Ctrl+Shift+R",)"
    R"("inputs":[{"name":"Data","kind":"range","rows":[1,0],"cols":[1,0],"header":true,)"
    R"("colTypes":["text","number"],"nonEmpty":false,"defaultRef":"Sheet1!A1:B9"},)"
    R"({"name":"Limit","kind":"cell","rows":[1,1],"cols":[1,1],"header":false,"colTypes":[],"nonEmpty":true}],)"
    R"("steps":[{"type":"command","id":"home.bold","params":{"range":"Data"},"note":"é"},)"
    R"({"type":"repeat","over":"Data","of":"columns","max":50,"body":[)"
    R"({"type":"stop","message":"Bye","rollback":true},)"
    R"({"type":"command","id":"home.italic","params":null,"enabled":false,"breakpoint":true}]},)"
    R"({"type":"if","cell":"B2","op":"notEmpty","value":[1,2.5,"x"],"then":[],"else":[{"type":"stop","message":""}]}],)"
    R"("output":{"anchor":"Out!C1","onConflict":"shiftDown"},"permissions":["file.save","file.export"]})";

// A Stop step with an empty message, as compact text.
constexpr std::string_view kStopText = R"({"type":"stop","message":""})";

// The expected sum is the compact text's bytes, one sizeof(Macro) for each macro and one
// sizeof(Step) for each step at any depth. Only lengths are compared with the dumped JSON, because
// nlohmann::json sorts object keys and the dumped text would differ in order.
TEST(MacroTest, MemoryEstimateAddsTextAndRecords) {
    EXPECT_EQ(macros_memory_estimate({}), 0u);
    // The hand-written text is valid JSON of that length.
    ASSERT_EQ(json::parse(kFullMacroText).dump().size(), kFullMacroText.size());

    const Macro full = full_macro();
    // Three steps at the top, two in the Repeat's body and one in the If's `else` list. The sum
    // below relies on this 6, so a mismatch stops the test here.
    ASSERT_EQ(count_macro_steps(full.steps), 6u);
    const std::vector<Macro> one{full};
    EXPECT_EQ(macros_memory_estimate(one),
              kFullMacroText.size() + sizeof(Macro) + 6 * sizeof(Step));

    // The smallest macro: no optional key, empty lists, one record.
    const std::string_view empty_text =
        R"({"v":1,"name":"","description":"","inputs":[],"steps":[],"output":{"onConflict":"ask"},"permissions":[]})";
    const std::vector<Macro> bare(1);
    EXPECT_EQ(macros_memory_estimate(bare), empty_text.size() + sizeof(Macro));

    const std::vector<Macro> two{full, Macro{}};
    // Macros add up exactly: no comma is counted between them, just as the empty list above counts
    // 0 and not the two bytes of "[]".
    EXPECT_EQ(macros_memory_estimate(two),
              macros_memory_estimate(one) + macros_memory_estimate(bare));
}

TEST(MacroTest, MemoryEstimateGrowsWithEveryNestedStep) {
    const Macro base = full_macro();
    const std::vector<Macro> before{base};
    const std::uint64_t start = macros_memory_estimate(before);
    // Each change is made to a fresh copy of the base, so the growths do not build on each other.
    // The difference is unsigned; an estimate that shrank would show up as a huge number.
    const auto grown_by = [&](auto change) {
        std::vector<Macro> after{base};
        change(after[0]);
        return macros_memory_estimate(after) - start;
    };
    // One record plus the 28 bytes of the step's text, without any comma that joins it to a
    // neighbour.
    const std::uint64_t stop_step = sizeof(Step) + kStopText.size();
    // Into a non-empty body (a comma more), into an empty `then` list.
    EXPECT_EQ(grown_by([](Macro& m) {
                  std::get<StepKind::Repeat>(m.steps[1].kind.data).body.push_back(stop());
              }),
              stop_step + 1);
    EXPECT_EQ(grown_by([](Macro& m) {
                  std::get<StepKind::If>(m.steps[2].kind.data).then.push_back(stop());
              }),
              stop_step);
    // Three levels down: inside a new Repeat inside the If's `else` list.
    EXPECT_EQ(
        grown_by([](Macro& m) {
            std::vector<Step> inner;
            inner.push_back(stop());
            auto& otherwise = std::get<StepKind::If>(m.steps[2].kind.data).else_;
            // This list already holds a Stop, so the new Repeat costs one comma. The Stop inside
            // it is alone in its body and costs none, which leaves two records, two texts and 1
            // byte.
            otherwise.push_back(
                Step(StepKind::Repeat{"Data", RepeatOf::Rows, 1, std::move(inner)}));
        }),
        2 * sizeof(Step) + 1 +
            std::string_view(R"({"type":"repeat","over":"Data","of":"rows","max":1,"body":[]})")
                .size() +
            kStopText.size());
    // Texts count as escaped JSON: a quote and a control character.
    EXPECT_EQ(grown_by([](Macro& m) { m.description += "\"\x01"; }), 2u + 6u);
    // Parameters count as their compact text.
    EXPECT_EQ(grown_by([](Macro& m) {
                  auto& command = std::get<StepKind::Command>(m.steps[0].kind.data);
                  // The "range" entry is kept, so only the new entry and its comma count, 12
                  // bytes. "bold" sorts before "range", but order does not affect the length, and
                  // no record is added.
                  command.params = JsonValue(json{{"range", "Data"}, {"bold", true}});
              }),
              std::string_view(R"(,"bold":true)").size());
}

}  // namespace
}  // namespace calvix::model
