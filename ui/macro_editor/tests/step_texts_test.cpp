// ui/macro_editor/tests/step_texts_test.cpp — value texts, step summaries
// and icons, typed values, parameter keys, the picker's search and the
// steps it makes, and per-step problems.
#include "ui/macro_editor/step_texts.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/command_kit/command_registry.h"
#include "ui/app_state/trace_result.h"

namespace calvix::ui {
namespace {

using model::Step;
using model::StepKind;
using nlohmann::json;

// The default is an empty object and not null, the same shape a new step gets.
Step command_step(std::string id, json params = json::object()) {
    return Step(StepKind(StepKind::Command{std::move(id), JsonValue(std::move(params))}));
}

TEST(StepTexts, ValueTextCutsAtFortyCharacters) {
    const std::string forty(40, 'x');
    const std::string fortyone(41, 'x');
    EXPECT_EQ(value_text(json(forty)), forty);
    // The ellipsis counts towards the limit: 41 letters become 39 and the sign, 40 in all.
    EXPECT_EQ(value_text(json(fortyone)), std::string(39, 'x') + "…");
    // Characters, not bytes: forty two-byte letters stay whole.
    std::string wide;
    // Each letter takes two bytes, so this text is 80 bytes long. A cut by bytes would shorten it
    // and could split a letter.
    for (int i = 0; i < 40; ++i) wide += "é";
    EXPECT_EQ(value_text(json(wide)), wide);
    EXPECT_EQ(value_text(json(3.5)), "3.5");
    EXPECT_EQ(value_text(json(nullptr)), "null");
    EXPECT_EQ(value_text(json::array({1, "a"})), "[1,\"a\"]");
    // Whole numbers, truth values and null read as their JSON text.
    for (const json& v : {json(0), json(-7), json(std::numeric_limits<std::int64_t>::min()),
                          json(std::numeric_limits<std::uint64_t>::max()), json(true), json(false),
                          json(100.0), json(-0.0), json(1e20)})
        EXPECT_EQ(value_text(v), v.dump()) << v.dump();
}

TEST(StepTexts, Summaries) {
    // With no range chosen yet, the summary puts an ellipsis where the range would stand.
    StepKind::Repeat over_nothing;
    StepKind::Repeat columns;
    columns.over = "Sales";
    columns.of = model::RepeatOf::Columns;
    StepKind::If ge;
    ge.cell = "A1";
    ge.op = model::IfOp::Ge;
    ge.value = JsonValue(json(5));
    StepKind::If empty;
    empty.cell = "B2";
    empty.op = model::IfOp::Empty;
    StepKind::If not_empty;
    not_empty.cell = "B2";
    not_empty.op = model::IfOp::NotEmpty;
    StepKind::If contains;
    contains.cell = "C3";
    contains.op = model::IfOp::Contains;
    contains.value = JsonValue(json("ok"));
    // A command with a sentence of its own uses it only when the parameters it needs are there:
    // cell.set without an input falls back to the title and a list. That list goes by name and
    // stops after three, so d is dropped from a, b, c and d. Params that are an array read like
    // none at all.
    const std::vector<std::pair<Step, std::string>> cases = {
        {command_step("cell.set", {{"cell", "B2"}, {"input", 5}}), "Set B2 to 5"},
        {command_step("selection.set", {{"range", "A1:C3"}}), "Select A1:C3"},
        {command_step("no.such", json::object()), "no.such"},
        {command_step("no.such", json::array()), "no.such"},
        {command_step("no.such", {{"d", 4}, {"a", 1}, {"c", "x"}, {"b", true}}),
         "no.such · a: 1, b: true, c: x"},
        {command_step("cell.set", {{"cell", "B2"}}), "cell.set · cell: B2"},
        {Step(StepKind(over_nothing)), "Repeat for each row of …"},
        {Step(StepKind(columns)), "Repeat for each column of Sales"},
        {Step(StepKind(ge)), "If A1 ≥ 5"},
        {Step(StepKind(empty)), "If B2 is empty"},
        {Step(StepKind(not_empty)), "If B2 isn't empty"},
        {Step(StepKind(contains)), "If C3 contains ok"},
        {Step(StepKind(StepKind::Stop{"Done", false})), "Stop: Done"},
        {Step(StepKind(StepKind::Stop{})), "Stop"},
    };
    for (const auto& [step, want] : cases) {
        const std::string got = step_summary(step);
        // cell.set's registry title stands in front of its list.
        if (want.starts_with("cell.set · "))
            EXPECT_EQ(got, command_title("cell.set") + " · cell: B2");
        else
            EXPECT_EQ(got, want);
    }
}

TEST(StepTexts, Icons) {
    // The group is matched up to the dot, so "homely.x" does not get the icon of "home.bold". Both
    // numbers matter: cell.set and pageLayout.margins share the first and differ in the second.
    const std::vector<std::pair<Step, StepIcon>> cases = {
        {Step(StepKind(StepKind::Repeat{})), {43, 4}},
        {Step(StepKind(StepKind::If{})), {84, 6}},
        {Step(StepKind(StepKind::Stop{})), {130, 3}},
        {command_step("cell.set"), {105, 0}},
        {command_step("edit"), {105, 0}},
        {command_step("home.bold"), {36, 2}},
        {command_step("pivot.create"), {40, 1}},
        {command_step("pageLayout.margins"), {105, 6}},
        {command_step("insert.chart"), {34, 4}},
        {command_step("formulas.trace"), {75, 5}},
        {command_step("selection.set"), {41, 7}},
        {command_step("homely.x"), {99, 7}},
    };
    for (const auto& [step, icon] : cases) EXPECT_EQ(step_icon(step), icon) << step_summary(step);
}

TEST(StepTexts, TypedValues) {
    // Spaces are ignored when looking for a number or a truth value, but a text keeps them, as "
    // hi " shows. A number too large to hold stays text, and so do "0x10" and "nan", which the C
    // library's number reader would accept.
    const std::vector<std::pair<const char*, json>> cases = {
        {" 3 ", json(3.0)},       {"-2.5e1", json(-25.0)}, {"+4", json(4.0)},
        {".5", json(0.5)},        {"TRUE", json(true)},    {" false ", json(false)},
        {"1e999", json("1e999")}, {"+-3", json("+-3")},    {"0x10", json("0x10")},
        {"nan", json("nan")},     {" hi ", json(" hi ")},  {"", json("")},
    };
    for (const auto& [text, want] : cases) {
        const json got = parse_typed_value(text);
        EXPECT_EQ(got, want) << text;
        // The JSON library treats 3 and 3.0 as equal, so the comparison above cannot tell them
        // apart; the stored type needs its own check.
        if (want.is_number()) {
            EXPECT_TRUE(got.is_number_float()) << text;
        }
    }
}

TEST(StepTexts, MatchesSearch) {
    // An empty search matches everything. The text is lowered here but the search is not, so
    // callers have to lower it first, as the "BOLD" case shows.
    EXPECT_TRUE(matches_search("", "anything"));
    EXPECT_TRUE(matches_search("bold", "Make Bold"));
    EXPECT_FALSE(matches_search("BOLD", "Make Bold"));  // the search comes lowered
    EXPECT_TRUE(matches_search("Ä", "Ärger"));          // non-ASCII capitals stay
    EXPECT_FALSE(matches_search("ä", "Ärger"));
}

TEST(StepTexts, ParameterKeys) {
    // The name ends at a colon, a bar or a question mark, and the spaces around it go. An entry
    // with nothing before the colon has no name. The question mark does not decide alone: "cell?"
    // keeps its name while "inputs?" gives none.
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"name", "name"},      {" size: 11 ", "size"},     {"inputs?", std::nullopt},
        {"cell?", "cell"},     {"range | cells", "range"}, {"sheet|index", std::nullopt},
        {"   ", std::nullopt}, {": x", std::nullopt},      {"größe: 3", "größe"},
        {"a_1", "a_1"},
    };
    for (const auto& [entry, key] : cases) EXPECT_EQ(param_key_of_entry(entry), key) << entry;

    using Names = std::vector<std::string>;
    // The size's sample value is dropped, and range stays in spite of its question mark.
    EXPECT_EQ(parameter_names_of_text("{range?, size: 11}"), (Names{"range", "size"}));
    EXPECT_EQ(
        parameter_names_of_text("{name, inputs?, onConflict?, overwrite?, timeLimit?: seconds}"),
        (Names{"name"}));
    // Both entries carry a question mark, yet cell is kept and formula is not.
    EXPECT_EQ(parameter_names_of_text("{cell?, formula?}"), (Names{"cell"}));
    // Commas inside quotes and brackets split nothing.
    EXPECT_EQ(parameter_names_of_text(R"(Sets {a: "x, y", b: [1, 2], c: {d, e}})"),
              (Names{"a", "b", "c"}));
    // Ten names go in and the first eight come out, so the list has an upper limit.
    EXPECT_EQ(parameter_names_of_text("{a, b, c, d, e, f, g, h, i, j}"),
              (Names{"a", "b", "c", "d", "e", "f", "g", "h"}));
    EXPECT_EQ(parameter_names_of_text("no braces"), Names{});
    // An unclosed group keeps the members its commas ended.
    EXPECT_EQ(parameter_names_of_text("{a, b, c"), (Names{"a", "b"}));
}

TEST(StepTexts, NewSteps) {
    const Step repeat = new_step_for("@repeat");
    // std::get throws if the id made another kind of step, so it checks the kind as well.
    const auto& r = std::get<StepKind::Repeat>(repeat.kind.data);
    EXPECT_EQ(r.over, "Input");
    EXPECT_EQ(r.of, model::RepeatOf::Rows);
    EXPECT_EQ(r.max, 10'000u);
    const Step test = new_step_for("@if");
    const auto& i = std::get<StepKind::If>(test.kind.data);
    EXPECT_EQ(i.cell, "Input.cell(1,1)");
    // NotEmpty compares with nothing, so the null value below is complete as it stands.
    EXPECT_EQ(i.op, model::IfOp::NotEmpty);
    EXPECT_TRUE(i.value.is_null());
    EXPECT_EQ(new_step_for("@stop").kind.kind(), StepKind::Kind::Stop);
    const Step unknown = new_step_for("no.such.command");
    // An unknown id still makes a step, with an empty object for its params, and nothing is
    // thrown.
    EXPECT_EQ(std::get<StepKind::Command>(unknown.kind.data).params.get(), json::object());
    EXPECT_TRUE(unknown.enabled);
    EXPECT_FALSE(unknown.breakpoint);
    // A registered command gets one empty text per parameter it needs.
    const Step set = new_step_for("cell.set");
    const json& params = std::get<StepKind::Command>(set.kind.data).params.get();
    // at() throws on a missing key, so this proves that every name is there; the size check after
    // the loop proves that there are no others.
    for (const std::string& name : command_parameter_names("cell.set"))
        EXPECT_EQ(params.at(name), "") << name;
    EXPECT_EQ(params.size(), command_parameter_names("cell.set").size());
}

TEST(StepTexts, CommandSearchOverTheRegistry) {
    const engine::CommandRegistry& registry = engine::command_registry();
    const std::vector<CommandMatch> all = search_step_commands(registry, "");
    // Reaching the limit exactly means the registry has at least that many commands to offer and
    // the list is cut there.
    EXPECT_EQ(all.size(), kCommandMatchLimit);
    // The query comes with spaces and capitals, so the search has to trim and lower it before
    // matching.
    for (const CommandMatch& m : search_step_commands(registry, "  SORT ")) {
        std::string hay = m.title + m.id;
        // tolower takes an unsigned char value; a negative char from a non-ASCII title would be
        // undefined behaviour without the cast.
        for (char& c : hay) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(hay.find("sort"), std::string::npos) << m.id;
    }
    // The loop above would also pass on an empty result, so this makes sure there was something to
    // check.
    EXPECT_FALSE(search_step_commands(registry, "sort").empty());
    // The empty query is cut at the limit and might not get as far as a hidden command, so the
    // others aim straight at the ids that must not appear.
    for (const char* query : {"ui.", "undo", "redo", ""})
        for (const CommandMatch& m : search_step_commands(registry, query)) {
            EXPECT_FALSE(m.id.starts_with("ui.")) << m.id;
            EXPECT_NE(m.id, "edit.undo");
            EXPECT_NE(m.id, "edit.redo");
        }
    EXPECT_TRUE(search_step_commands(registry, "zzzz-no-such-command").empty());
}

TEST(StepTexts, PickerResultsPutControlsFirstUnlessChanging) {
    const engine::CommandRegistry& registry = engine::command_registry();
    // The last argument tells whether an existing step is being changed. While adding, the three
    // control steps come before the commands.
    const std::vector<CommandMatch> adding = picker_results(registry, "", false);
    // This stops the test before the indexes below could run past the end.
    ASSERT_GE(adding.size(), 3u);
    EXPECT_EQ(adding[0].id, "@repeat");
    EXPECT_EQ(adding[1].id, "@if");
    EXPECT_EQ(adding[2].id, "@stop");
    for (const CommandMatch& m : picker_results(registry, "", true)) EXPECT_NE(m.id[0], '@');
    // The id "@stop" does not contain "stop with", so a control step must be found by more than
    // its id.
    const std::vector<CommandMatch> stop = picker_results(registry, "stop with", false);
    ASSERT_FALSE(stop.empty());
    EXPECT_EQ(stop[0].id, "@stop");
}

TEST(StepTexts, StepProblems) {
    model::Macro macro;
    StepKind::Repeat blank;
    // Spaces alone count as no range, so the text has to be trimmed before the check.
    blank.over = "   ";
    EXPECT_EQ(step_problem(Step(StepKind(blank)), macro), "Choose the range to repeat over.");
    EXPECT_EQ(step_problem(Step(StepKind(StepKind::If{})), macro), "Choose the cell to test.");
    // A Stop needs no message, so an empty one is no problem.
    EXPECT_EQ(step_problem(Step(StepKind(StepKind::Stop{})), macro), std::nullopt);
    EXPECT_EQ(step_problem(command_step("no.such"), macro), "There is no command “no.such”.");
    // Undo is known but refused, so its message differs from that of an unknown command. The test
    // fixes the start and the full stop and leaves the reason between them free to change.
    const std::optional<std::string> undo = step_problem(command_step("edit.undo"), macro);
    ASSERT_TRUE(undo);
    EXPECT_TRUE(undo->starts_with("edit.undo can't run in a macro: ")) << *undo;
    EXPECT_TRUE(undo->ends_with(".")) << *undo;
    EXPECT_EQ(step_problem(command_step("cell.set", {{"cell", "A1"}, {"input", 1}}), macro),
              std::nullopt);
}

}  // namespace
}  // namespace calvix::ui
