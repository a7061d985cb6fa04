// Macro definitions from JSON values and back: defaults, the error named
// first, the two writers and the size limit.
#include "engine/json_format/macro_records.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/json_writer.h"
#include "engine/json_format/workbook_file.h"
#include "model/limits.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using nlohmann::json;

// One row of the tables for steps, output rules and macros. The views point into string literals,
// which outlive the tests.
struct Case {
    std::string_view input;
    // The compact text of the record read, written back as a JSON value; or
    // the error's text.
    std::string_view result;
};

// Read is a parameter so that one helper serves the three readers; the type of the record read
// picks the to_json_value overload. The input has to be well-formed JSON, because parse throws on
// bad syntax before the reader is reached. The errors listed in the tables are therefore the
// reader's own.
template <class Read>
std::string outcome(std::string_view input, Read read) {
    auto record = read(json::parse(input));
    if (!record) return record.error().text();
    // The JSON object type used here sorts its keys, so expected texts list them in byte order
    // whatever the order of the input. That is why "params" stands before "type" in the results.
    return to_json_value(*record).dump();
}

TEST(MacroRecords, StepsReadWithTheirDefaults) {
    // A step's "type" may be a name or an index into command, repeat, if, stop: 3 reads as stop,
    // and 1 asks for "over" as a repeat does. A choice without data, such as "op" or "of", may
    // also be an object with one key and a null value. Unknown keys are skipped. On writing,
    // "enabled" is left out when true and "breakpoint" when false. "max" takes 0 to 4294967295;
    // one more is refused, and so is 3.0, although it is whole.
    const Case cases[] = {
        {R"({"type": "command", "id": "home.bold"})",
         R"({"id":"home.bold","params":null,"type":"command"})"},
        {R"({"type": "command", "id": "home.bold", "params": {"b": [1, "x"]}, "body": [7]})",
         R"({"id":"home.bold","params":{"b":[1,"x"]},"type":"command"})"},
        {R"({"type": "repeat", "over": "B2:D9"})",
         R"({"body":[],"max":10000,"of":"rows","over":"B2:D9","type":"repeat"})"},
        {R"({"type": "if", "cell": "B2", "op": "notEmpty"})",
         R"({"cell":"B2","else":[],"op":"notEmpty","then":[],"type":"if","value":null})"},
        {R"({"type": "if", "cell": "B2", "op": {"eq": null}, "value": [1]})",
         R"({"cell":"B2","else":[],"op":"eq","then":[],"type":"if","value":[1]})"},
        {R"({"type": "stop"})", R"({"message":"","type":"stop"})"},
        // The parsed value keeps the last "type"; "id" is then skipped.
        {R"({"type": "command", "id": "home.bold", "type": "stop"})",
         R"({"message":"","type":"stop"})"},
        {R"({"type": 3, "enabled": false, "breakpoint": true, "note": "n", "rollback": true})",
         R"({"breakpoint":true,"enabled":false,"message":"","note":"n","rollback":true,"type":"stop"})"},
        {R"({"type": "repeat", "over": "A1:A3", "max": 0, "of": {"columns": null}})",
         R"({"body":[],"max":0,"of":"columns","over":"A1:A3","type":"repeat"})"},
        {R"({"type": "repeat", "over": "A1:A3", "max": 4294967295})",
         R"({"body":[],"max":4294967295,"of":"rows","over":"A1:A3","type":"repeat"})"},
        {R"({"type": "command", "id": "x", "enable": "yes"})",
         R"({"id":"x","params":null,"type":"command"})"},

        {R"({"id": "home.bold"})", "missing field `type`"},
        {R"({"type": "if", "cell": "B2"})", "missing field `op`"},
        {R"({"type": "if"})", "missing field `cell`"},
        {R"({"type": 1})", "missing field `over`"},
        {R"({"type": "command"})", "missing field `id`"},
        {R"({"type": "if", "cell": 5, "op": "bogus"})",
         "invalid type: integer `5`, expected a string"},
        {R"({"type": "Command"})",
         "unknown variant `Command`, expected one of `command`, `repeat`, `if`, `stop`"},
        {R"({"type": 4})", "invalid value: integer `4`, expected variant index 0 <= i < 4"},
        {R"({"type": -1})", "invalid value: integer `-1`, expected variant index 0 <= i < 4"},
        {R"({"type": null})", "invalid type: null, expected variant identifier"},
        {R"({"type": "if", "cell": "B2", "op": 2})",
         "invalid type: integer `2`, expected string or map"},
        {R"({"type": "if", "cell": "B2", "op": "bigger"})",
         "unknown variant `bigger`, expected one of `eq`, `ne`, `gt`, `ge`, `lt`, `le`, "
         "`empty`, `notEmpty`, `contains`"},
        {R"({"type": "if", "cell": "B2", "op": {"eq": 1}})",
         "invalid type: integer `1`, expected unit variant"},
        {R"({"type": "if", "cell": "B2", "op": {"eq": null, "ne": null}})",
         "invalid value: map, expected map with a single key"},
        {R"({"type": "if", "cell": "B2", "op": {}})",
         "invalid value: map, expected map with a single key"},
        {R"({"type": "repeat", "over": "A1", "of": 1})",
         "invalid type: integer `1`, expected string or map"},
        {R"({"type": "repeat", "over": "A1", "max": -1})",
         "invalid value: integer `-1`, expected u32"},
        {R"({"type": "repeat", "over": "A1", "max": 2.5})",
         "invalid type: floating point `2.5`, expected u32"},
        {R"({"type": "repeat", "over": "A1", "max": 3.0})",
         "invalid type: floating point `3.0`, expected u32"},
        {R"({"type": "repeat", "over": "A1", "max": 4294967296})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"type": "repeat", "over": "A1", "body": {}})",
         "invalid type: map, expected a sequence"},
        {R"({"type": "repeat", "over": "A1", "body": [1]})",
         "invalid type: integer `1`, expected struct Step"},
        {R"({"type": "stop", "enabled": null})", "invalid type: null, expected a boolean"},
        {R"({"type": "stop", "note": null})", "invalid type: null, expected a string"},
        {R"({"type": "stop", "message": null})", "invalid type: null, expected a string"},
        {R"({"type": "stop", "rollback": 1})", "invalid type: integer `1`, expected a boolean"},
        // The step's own keys are read before its kind: "enabled" is named
        // although "type" is wrong too.
        {R"({"type": "bogus", "enabled": 1})", "invalid type: integer `1`, expected a boolean"},
        {R"(["command", "home.bold"])", "invalid type: sequence, expected struct Step"},
    };
    for (const Case& c : cases) {
        // The input is added to the message because the rows share this one check, and the line
        // alone would not tell which row failed.
        EXPECT_EQ(outcome(c.input, step_from_json_value), c.result) << c.input;
    }
}

// A repeat step holding `levels` repeat steps nested in one another, the
// innermost holding `innermost`.
json nested_repeats(int levels, json innermost) {
    // The value built so far is always the innermost part, and every pass wraps it once more. With
    // levels at 0 the loop does not run and the innermost step comes back unchanged.
    json step = std::move(innermost);
    for (int i = 0; i < levels; ++i) {
        // Moved, not copied: each level costs the same.
        json body = json::array();
        // After this move step is empty, so it is made a new object before its keys are set.
        body.push_back(std::move(step));
        step = json::object();
        step["type"] = "repeat";
        // A repeat step without "over" is refused with a missing field error, so each level needs
        // one for the nesting limit to be what the test meets.
        step["over"] = "A1:A2";
        step["body"] = std::move(body);
    }
    return step;
}

TEST(MacroRecords, NestingIsBoundedWhileReading) {
    const json command = {{"type", "command"}, {"id", "x"}};
    // A stop step has no use for "then", and elsewhere an unknown key is skipped. At the fifth
    // level the mere presence of this list is enough for the nesting error.
    const json stop_with_body = {{"type", "stop"}, {"then", json::array()}};
    // Four repeat steps, then a command step at the fifth level.
    EXPECT_TRUE(step_from_json_value(nested_repeats(4, command)));
    for (const json& innermost : {nested_repeats(1, command), stop_with_body}) {
        // The first innermost value is itself a repeat around a command, which makes five repeats
        // in a row. The second puts a stop step with a list below four repeats. Both go one level
        // past what the check above accepts.
        auto refused = step_from_json_value(nested_repeats(4, innermost));
        // The error may be read only when the result holds no step, so the test ends here if the
        // step was accepted.
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().text(), "Repeat and If steps can nest at most 4 deep.");
    }
    // Far deeper input is refused at the same place, without recursing.
    auto deep = step_from_json_value(nested_repeats(100000, command));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().text(), "Repeat and If steps can nest at most 4 deep.");
}

TEST(MacroRecords, OutputRules) {
    // The rule may be an object or an array, whose elements are taken in the order anchor,
    // onConflict. A short array leaves the rest at their defaults, and a third element is an
    // error. Null means no anchor and the key is then not written, but null for onConflict is
    // refused: to get "ask", the key has to be absent.
    const Case cases[] = {
        {"{}", R"({"onConflict":"ask"})"},
        {R"({"anchor": null, "onConflict": "shiftDown", "extra": 1})",
         R"({"onConflict":"shiftDown"})"},
        {R"(["B2"])", R"({"anchor":"B2","onConflict":"ask"})"},
        {R"([null, {"fail": null}])", R"({"onConflict":"fail"})"},
        {"[]", R"({"onConflict":"ask"})"},
        {R"(["B2", "fail", 1])", "invalid length 3, expected fewer elements in array"},
        {R"({"onConflict": "shiftdown"})",
         "unknown variant `shiftdown`, expected one of `ask`, `fail`, `overwrite`, "
         "`shiftDown`, `shiftRight`"},
        {R"({"onConflict": null})", "invalid type: null, expected string or map"},
        {R"({"onConflict": 1})", "invalid type: integer `1`, expected string or map"},
        {R"({"anchor": 5})", "invalid type: integer `5`, expected a string"},
        {"null", "invalid type: null, expected struct OutputRule"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(c.input, output_rule_from_json_value), c.result) << c.input;
    }
}

TEST(MacroRecords, MacrosAndInputsTakeEveryDefault) {
    // A macro, like an input, may also be an array in declaration order: [2, "M", "D",
    // "Ctrl+Shift+M"] fills v, name, description and shortcut, and the remaining fields take their
    // defaults. A macro takes at most eight elements, an input at most eight as well. "v" is kept
    // as read, so 0 and 2 come back unchanged. Null is accepted for "shortcut" but refused for
    // "name", "steps" and "output". An error inside a list carries the same text as it would
    // alone, with no path to the place.
    const Case cases[] = {
        {"{}", R"({"description":"","inputs":[],"name":"","output":{"onConflict":"ask"},)"
               R"("permissions":[],"steps":[],"v":1})"},
        {R"({"v": 0, "name": "M", "shortcut": null, "inputs": [{}],
             "steps": [{"type": "stop", "enable": false}]})",
         R"({"description":"","inputs":[{"colTypes":[],"cols":[1,0],"header":false,)"
         R"("kind":"range","name":"Input","nonEmpty":false,"rows":[1,0]}],"name":"M",)"
         R"("output":{"onConflict":"ask"},"permissions":[],"steps":[{"message":"",)"
         R"("type":"stop"}],"v":0})"},
        {R"({"inputs": [{"kind": {"cell": null}, "rows": [1, 0], "defaultRef": "B2",
                         "colTypes": ["number", {"any": null}]}]})",
         R"({"description":"","inputs":[{"colTypes":["number","any"],"cols":[1,0],)"
         R"("defaultRef":"B2","header":false,"kind":"cell","name":"Input","nonEmpty":false,)"
         R"("rows":[1,0]}],"name":"","output":{"onConflict":"ask"},"permissions":[],)"
         R"("steps":[],"v":1})"},
        {R"([2, "M", "D", "Ctrl+Shift+M"])",
         R"({"description":"D","inputs":[],"name":"M","output":{"onConflict":"ask"},)"
         R"("permissions":[],"shortcut":"Ctrl+Shift+M","steps":[],"v":2})"},

        // The old short form of a command step is the step check's to
        // rewrite before reading; read as it stands it has no "type".
        {R"({"steps": [{"command": "x"}]})", "missing field `type`"},
        {R"({"inputs": [{"rows": [2]}]})", "invalid length 1, expected a tuple of size 2"},
        {R"({"inputs": [{"rows": [1, 2, 3]}]})",
         "invalid length 3, expected fewer elements in array"},
        {R"({"inputs": [{"cols": [1, -2]}]})", "invalid value: integer `-2`, expected u32"},
        {R"({"inputs": [{"colTypes": ["Number"]}]})",
         "unknown variant `Number`, expected one of `number`, `text`, `date`, `bool`, `any`"},
        {R"({"inputs": [["A", "cell", [1, 1], [1, 1], false, [], false, null, 0]]})",
         "invalid length 9, expected fewer elements in array"},
        {R"({"inputs": {}})", "invalid type: map, expected a sequence"},
        {R"({"steps": [1]})", "invalid type: integer `1`, expected struct Step"},
        {R"({"steps": null})", "invalid type: null, expected a sequence"},
        {R"({"steps": [{"type": "stop", "enabled": "no"}]})",
         "invalid type: string \"no\", expected a boolean"},
        {R"({"output": null})", "invalid type: null, expected struct OutputRule"},
        {R"({"permissions": ["a", 2]})", "invalid type: integer `2`, expected a string"},
        {R"({"v": -1})", "invalid value: integer `-1`, expected u32"},
        {R"({"v": 1.5})", "invalid type: floating point `1.5`, expected u32"},
        {R"({"name": null})", "invalid type: null, expected a string"},
        // Keys are met in byte order: "description" before "name".
        {R"({"name": 1, "description": 2})", "invalid type: integer `2`, expected a string"},
        {R"([1, "M", "", null, [], [], {}, [], 0])",
         "invalid length 9, expected fewer elements in array"},
        {R"("macro")", "invalid type: string \"macro\", expected struct Macro"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(c.input, macro_from_json_value), c.result) << c.input;
    }
}

// Gives the optional fields values and nests a stop step inside an if inside a repeat, so that a
// field lost by a writer or the reader shows up as an unequal macro. A field added to the model
// should be given a value other than its default here, or the round trip cannot notice its loss.
model::Macro full_macro() {
    model::Macro macro = model::Macro::named("Fill totals");
    // The line break has to be escaped in the JSON text and come back as one character.
    macro.description = "Sums each row\nand stops.";
    macro.shortcut = "Ctrl+Shift+T";
    model::NamedInput input;
    input.name = "Data";
    input.rows = {2, 500};
    input.header = true;
    input.colTypes = {model::ColType::Text, model::ColType::Number};
    input.nonEmpty = true;
    input.defaultRef = "Sheet1!A1:B9";
    macro.inputs.push_back(input);
    // An input left at its defaults follows the filled one, so both forms pass through one list.
    macro.inputs.emplace_back();

    // The two step lists start empty and are filled below. The operand is a fraction, so it has to
    // survive as a floating point number.
    model::StepKind::If test{"B2", model::IfOp::Ge, JsonValue(json(10.5)), {}, {}};
    test.then.emplace_back(model::StepKind::Command{"home.bold", JsonValue(json{{"on", true}})});
    model::Step stop(model::StepKind::Stop{"Too small", true});
    stop.enabled = false;
    stop.breakpoint = true;
    // Text outside ASCII, to be carried through as UTF-8 by both writers.
    stop.note = "é check";
    test.else_.push_back(stop);
    model::StepKind::Repeat repeat{"Data", model::RepeatOf::Columns, 12, {}};
    // The steps are built from the inside out. The if step is moved into the repeat, and the
    // repeat into the macro, so anything added to test or repeat after its move would not reach
    // the macro.
    repeat.body.emplace_back(std::move(test));
    macro.steps.emplace_back(std::move(repeat));
    macro.steps.emplace_back(model::StepKind::Stop{});
    macro.output = {"D2", model::OnConflict::ShiftRight};
    macro.permissions = {"home.bold", "file.save"};
    return macro;
}

TEST(MacroRecords, BothWritersReadBack) {
    // The default macro covers the optional fields being absent, the full one covers them being
    // present. Both have to compare equal after the way out and back.
    for (const model::Macro& macro : {model::Macro{}, full_macro()}) {
        auto from_value = macro_from_json_value(to_json_value(macro));
        // The reader's error text goes into the message, because a bare failure would not say
        // which field was refused.
        ASSERT_TRUE(from_value) << from_value.error().text();
        EXPECT_EQ(*from_value, macro);

        JsonWriter writer;
        write_macro(writer, macro);
        // Parsing sorts the keys, so this comparison says nothing about the order in which the
        // writer put them. The next test checks the order on the text itself.
        auto from_text = macro_from_json_value(json::parse(writer.text()));
        ASSERT_TRUE(from_text) << from_text.error().text();
        EXPECT_EQ(*from_text, macro);
        // The compact text is the value's, keys in byte order.
        EXPECT_EQ(macro_json_text(macro), to_json_value(macro).dump());
    }
}

TEST(MacroRecords, TextWriterKeepsDeclarationOrder) {
    model::Macro macro = model::Macro::named("M");
    model::Step step(model::StepKind::If{"A1", model::IfOp::Empty, JsonValue(), {}, {}});
    step.enabled = false;
    step.note = "n";
    // emplace destroys the If given to the constructor and puts a default one in its place. The
    // cell and the operator are therefore set again afterwards; set before this line, they would
    // be lost.
    step.kind.data.emplace<model::StepKind::If>().then.emplace_back(model::StepKind::Stop{});
    std::get<model::StepKind::If>(step.kind.data).cell = "A1";
    std::get<model::StepKind::If>(step.kind.data).op = model::IfOp::Empty;
    macro.steps.push_back(step);
    JsonWriter writer;
    write_macro(writer, macro);
    // The exact text is compared, including two-space indents, empty lists on one line and no line
    // break at the end. "type" comes first, then the fields of the kind, then the step's own
    // "enabled" and "note". The inner stop step is enabled and has no note, so neither key appears
    // there. The absent shortcut and anchor are not written either.
    EXPECT_EQ(writer.text(), R"({
  "v": 1,
  "name": "M",
  "description": "",
  "inputs": [],
  "steps": [
    {
      "type": "if",
      "cell": "A1",
      "op": "empty",
      "value": null,
      "then": [
        {
          "type": "stop",
          "message": ""
        }
      ],
      "else": [],
      "enabled": false,
      "note": "n"
    }
  ],
  "output": {
    "onConflict": "ask"
  },
  "permissions": []
})");
}

TEST(MacroRecords, SizeLimitCountsCharacters) {
    // Stop steps with 4000-letter messages of "é" (two bytes each), then one
    // message sized to land on the limit exactly.
    const auto message = [](std::size_t letters) {
        // A letter takes two bytes but counts as one character. If the limit counted bytes, a
        // macro filled this way would be refused at about half the size.
        std::string text;
        for (std::size_t i = 0; i < letters; ++i) text += "\xC3\xA9";
        return text;
    };
    model::Macro macro = model::Macro::named("Big");
    // Builds and measures the compact text of the whole macro on each call, so the cost grows with
    // the number of steps. It captures by reference and therefore sees the steps added later.
    const auto chars = [&] { return JsonValue(to_json_value(macro)).compact_size().chars; };
    const std::uint64_t limit = model::kMacroJsonChars;
    // Each such step adds the same count, so all but the last few go in at
    // once: measuring the whole macro after every step took minutes under
    // the sanitizers.
    const model::Step step{model::StepKind::Stop{message(4000)}};
    // Two steps are added to find the cost of one. The first follows no other step, while the
    // second also brings the comma between them, as later ones do. The difference is 4029: 4000
    // letters, 28 characters of keys and punctuation, and the comma.
    macro.steps.push_back(step);
    const std::uint64_t one = chars();
    macro.steps.push_back(step);
    const std::uint64_t per_step = chars() - one;
    // The test on now also protects the next line, where the unsigned subtraction would wrap round
    // if fewer than 4100 characters were left.
    if (const std::uint64_t now = chars(); now + 4100 < limit) {
        const std::uint64_t fit = (limit - 4100 - now) / per_step;
        // Adds one step fewer than the estimate allows and leaves the rest to the loop below, so
        // an estimate that is one too high cannot pass the limit.
        if (fit > 1) macro.steps.insert(macro.steps.end(), fit - 1, step);
    }
    while (chars() + 4100 < limit) macro.steps.push_back(step);
    // This step goes in before the gap is measured, so its own keys and comma are already counted
    // and every letter added to its message moves the total by exactly one.
    macro.steps.emplace_back(model::StepKind::Stop{""});
    // Cannot wrap below zero. The loop adds 4029 characters only while more than 4100 are missing,
    // which leaves room for the 29 of the step just added. With the present sizes the total is
    // then 4190295 and the gap 4009.
    const std::uint64_t short_by = limit - chars();
    ASSERT_LE(short_by, 4096u);
    std::get<model::StepKind::Stop>(macro.steps.back().kind.data).message = message(short_by);
    // The limit itself is still allowed, so the total has to hit it exactly for the two checks
    // that follow to test both sides of the edge.
    ASSERT_EQ(chars(), limit);
    EXPECT_TRUE(check_macro_size(macro));

    // One ASCII character more, which brings the total to 4194305.
    std::get<model::StepKind::Stop>(macro.steps.back().kind.data).message += "x";
    EXPECT_EQ(check_macro_size(macro).error(),
              "This macro is too large to keep in the workbook (4194304 characters at most).");

    // The same function also refuses a macro without a name, however small it is.
    EXPECT_EQ(check_macro_size(model::Macro{}).error(), "A macro needs a name.");
}

// A macro is kept only as deep as a saved JSON workbook reads back: at the
// limit the file saves and opens with the macro again; one level deeper the
// save is refused (it used to write a file that no longer opened).
TEST(MacroRecords, DepthLimitKeepsSavedFilesReadable) {
    // Returns a macro whose JSON nests exactly depth levels, for a depth of 4 or more. The number
    // at the centre adds no level. For 125 the loop runs from 5 to 125 and wraps it in 121 arrays,
    // which with the four fixed levels makes 125.
    const auto macro_nested = [](std::size_t depth) {
        json value = 1;
        model::Macro macro = model::Macro::named("Deep");
        // The step's params object stands at depth 4: the macro, its steps,
        // the step.
        for (std::size_t d = 5; d <= depth; ++d) value = json::array({value});
        macro.steps.emplace_back(
            model::StepKind::Command{"cell.set", JsonValue(json{{"value", value}})});
        return macro;
    };
    const model::Macro fits = macro_nested(model::kMacroJsonDepth);
    // Ties the builder to the way json_depth counts. If a level were added to the macro's JSON,
    // the test would stop here instead of checking a depth beside the limit.
    ASSERT_EQ(json_depth(to_json_value(fits)), model::kMacroJsonDepth);
    EXPECT_TRUE(check_macro_size(fits));
    model::Workbook book;
    book.macros.set({fits});
    const auto saved = workbook_to_json(book);
    ASSERT_TRUE(saved) << saved.error();
    // The saved text is joined into one string and read back, since the depth that matters is that
    // of the whole file, where the macro sits inside further levels.
    const auto opened = workbook_from_json(saved->joined());
    ASSERT_TRUE(opened) << opened.error().message;
    // Opening leaves the macros as JSON text in pending_macros, so the test still has to parse and
    // read the entry. The size is asserted first because the entry is then taken by index.
    ASSERT_EQ(opened->pending_macros.size(), 1u);
    EXPECT_EQ(macro_from_json_value(nlohmann::json::parse(opened->pending_macros[0])).value(),
              fits);

    const model::Macro deeper = macro_nested(model::kMacroJsonDepth + 1);
    EXPECT_EQ(check_macro_size(deeper).error(),
              "This macro nests too deeply to keep in the workbook (125 levels of lists and "
              "objects at most).");
    // check_macro_size has just refused this macro, but it is put in the workbook all the same, to
    // show that saving fails by itself and does not depend on an earlier check.
    book.macros.set({deeper});
    EXPECT_FALSE(workbook_to_json(book));
}

}  // namespace
}  // namespace calvix::engine
