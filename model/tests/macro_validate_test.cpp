// model/tests/macro_validate_test.cpp — checking macro definitions: every
// message at its limit and one past it, characters against bytes, the order
// in which the checks run, step counting and nesting depth.
#include "model/macros/macro_validate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/macros/macro.h"
#include "model/saturating.h"

namespace calvix::model {
namespace {

using nlohmann::json;

// `unit` repeated n times.
std::string times(std::size_t n, std::string_view unit = "x") {
    // n counts units, not bytes: times(255, "é") is 255 characters in 510 bytes. The tests use
    // that gap to tell a limit on characters from a limit on bytes.
    std::string out;
    out.reserve(n * unit.size());
    for (std::size_t i = 0; i < n; ++i) out += unit;
    return out;
}

// Turns a check's result into plain text, with an empty string for a pass, so that one EXPECT_EQ
// covers both outcomes and a mismatch prints the message itself. This works as long as no failure
// carries an empty message.
std::string problem(const MacroCheck& check) {
    return check ? std::string() : check.error();
}

// The id goes in unchecked, so the tests can build steps with malformed ids. The second field is a
// default JsonValue.
Step command(std::string id) {
    return Step(StepKind::Command{std::move(id), JsonValue()});
}
Step stop(std::string message = {}) {
    return Step(StepKind::Stop{std::move(message)});
}
// The body is taken by value and moved on, so a caller that passes a temporary pays for no copy
// even with 10,000 steps. An empty body makes a valid step.
Step repeat(std::vector<Step> body, std::string over = "Data") {
    return Step(
        StepKind::Repeat{std::move(over), RepeatOf::Rows, kDefaultRepeatMax, std::move(body)});
}
// The cell and the operator are fixed to valid values, so the outcome of a case depends on the two
// lists and on `value`. Without an argument the value is the number 0.
Step branch(std::vector<Step> then, std::vector<Step> otherwise = {}, json value = 0) {
    return Step(StepKind::If{"B2", IfOp::Eq, JsonValue(std::move(value)), std::move(then),
                             std::move(otherwise)});
}
// Builds the vector with push_back because a braced list of elements would copy the step, and with
// it the whole tree below. Here the step is moved in.
std::vector<Step> list(Step step) {
    std::vector<Step> steps;
    steps.push_back(std::move(step));
    return steps;
}

// Sets the name alone and leaves the other fields at their defaults. Those defaults pass
// validation, as expect_cases confirms through base_macro.
NamedInput input(std::string name) {
    NamedInput in;
    in.name = std::move(name);
    return in;
}

// A valid macro with one step and one input, which each case changes.
Macro base_macro() {
    // The cases rely on this shape: many write to m.steps[0] or m.inputs[0] without a size check,
    // so the macro must keep at least one step and one input. The messages about input shapes also
    // quote the name 'Data'.
    Macro macro = Macro::named("Report");
    macro.steps.push_back(command("home.bold"));
    macro.inputs.push_back(input("Data"));
    return macro;
}

// One row of a table. `change` edits a fresh base macro in place, `expected` is compared with the
// full message, and `what` labels the row when it fails.
struct Case {
    const char* what;
    std::function<void(Macro&)> change;
    std::string expected;  // empty: the macro passes
};

void expect_cases(const std::vector<Case>& cases) {
    // Checks the starting point first. If the unchanged macro were refused, each row would fail
    // for a reason of its own making, so the assertion leaves this function before the loop.
    ASSERT_EQ(problem(base_macro().validate()), "");
    for (const Case& c : cases) {
        // A new macro for each row keeps one row's change from leaking into the next, so the rows
        // can be reordered or removed freely.
        Macro macro = base_macro();
        c.change(macro);
        EXPECT_EQ(problem(macro.validate()), c.expected) << c.what;
    }
}

// The name is trimmed before it is measured or searched for control characters. Two spaces, 255
// characters, a line break and a space pass, and so do a tab in front and a line break at the end,
// while the same tab inside the name is refused. Trimming covers the wide space U+3000 too. As for
// versions, numbers above 1 are refused and 0 passes.
TEST(MacroValidateTest, VersionAndName) {
    const std::string control = "A macro name can't hold line breaks or other control characters.";
    expect_cases({
        {"version 2", [](Macro& m) { m.v = 2; },
         "This macro was made by a newer version of Tessary (macro format 2); this version reads "
         "format 1."},
        {"largest version", [](Macro& m) { m.v = 4294967295u; },
         "This macro was made by a newer version of Tessary (macro format 4294967295); this "
         "version "
         "reads format 1."},
        {"version 0", [](Macro& m) { m.v = 0; }, ""},
        {"empty name", [](Macro& m) { m.name = ""; }, "A macro needs a name."},
        {"spaces only", [](Macro& m) { m.name = " \t\n\u3000 "; }, "A macro needs a name."},
        {"255 characters between spaces", [](Macro& m) { m.name = "  " + times(255) + "\n "; }, ""},
        {"256 characters", [](Macro& m) { m.name = times(256); },
         "A macro name can be at most 255 characters long."},
        {"255 two-byte characters", [](Macro& m) { m.name = times(255, "é"); }, ""},
        {"256 two-byte characters", [](Macro& m) { m.name = times(256, "é"); },
         "A macro name can be at most 255 characters long."},
        {"too long and a control character", [](Macro& m) { m.name = times(256) + "\t"; },
         "A macro name can be at most 255 characters long."},
        {"tab inside", [](Macro& m) { m.name = "Sales\treport"; }, control},
        {"tab and line break at the ends", [](Macro& m) { m.name = "\tSales report\n"; }, ""},
        {"NUL inside", [](Macro& m) { m.name = std::string("a\0b", 3); }, control},
        {"DEL inside",
         [](Macro& m) {
             // The literal is split because a hex escape takes in all hex digits that follow it:
             // written in one piece, "\x7fb" would read the b as a third digit.
             m.name =
                 "a\x7f"
                 "b";
         },
         control},
        {"U+0085 inside", [](Macro& m) { m.name = "a\u0085b"; }, control},
        {"U+009F inside", [](Macro& m) { m.name = "a\u009fb"; }, control},
        {"no-break space inside", [](Macro& m) { m.name = "a\u00a0b"; }, ""},
        {"invalid byte inside",
         [](Macro& m) {
             // Split for the same reason as the DEL literal. The byte 0xFF is not valid UTF-8 on
             // its own, yet it does not count as a control character, so the name passes.
             m.name =
                 "a\xff"
                 "b";
         },
         ""},
    });
}

TEST(MacroValidateTest, TextFieldsOfTheMacro) {
    // The description may hold line breaks: 4094 characters and "\r\n" make exactly 4096 and pass.
    // The shortcut and the anchor may not. The limits count characters, so 4096 euro signs pass
    // although they take 12,288 bytes. A shortcut that is set but empty is accepted.
    expect_cases({
        {"description 4096", [](Macro& m) { m.description = times(4094) + "\r\n"; }, ""},
        {"description 4097", [](Macro& m) { m.description = times(4097); },
         "A macro description can be at most 4096 characters long."},
        {"description 4096 characters", [](Macro& m) { m.description = times(4096, "€"); }, ""},
        {"shortcut 64", [](Macro& m) { m.shortcut = times(64); }, ""},
        {"shortcut 65", [](Macro& m) { m.shortcut = times(65); },
         "A shortcut can be at most 64 characters long."},
        {"empty shortcut", [](Macro& m) { m.shortcut = ""; }, ""},
        {"shortcut with a line break", [](Macro& m) { m.shortcut = "Ctrl+\n"; },
         "A shortcut can't hold line breaks or other control characters."},
        {"anchor 1024", [](Macro& m) { m.output.anchor = times(1024, "ü"); }, ""},
        {"anchor 1025", [](Macro& m) { m.output.anchor = times(1025); },
         "The output anchor can be at most 1024 characters long."},
        {"anchor with a tab", [](Macro& m) { m.output.anchor = "Out!\tA1"; },
         "The output anchor can't hold line breaks or other control characters."},
    });
}

TEST(MacroValidateTest, Permissions) {
    // The end of this message quotes the offending id, cut to its first 64 characters. Each row
    // below appends the quoted part it expects.
    const std::string prefix = "A permission must be a command id (letters, digits, . and _): ";
    // The size of the list is tested before its ids, so 257 malformed ids give the message about
    // the count. Repeated ids are no fault: 256 copies of the same one pass. An id itself may take
    // up 255 bytes.
    expect_cases({
        {"256 permissions", [](Macro& m) { m.permissions.assign(256, "file.save"); }, ""},
        {"257 permissions", [](Macro& m) { m.permissions.assign(257, "file.save"); },
         "A macro can list at most 256 permissions."},
        {"257 bad permissions", [](Macro& m) { m.permissions.assign(257, "bad id"); },
         "A macro can list at most 256 permissions."},
        {"file.save",
         [](Macro& m) {
             m.permissions = {"file.save", "Data_2.export"};
         },
         ""},
        {"space",
         [](Macro& m) {
             // A valid id in front does not hide a bad one behind it: the check goes on through
             // the list.
             m.permissions = {"file.save", "file save"};
         },
         prefix + "'file save'"},
        {"hyphen", [](Macro& m) { m.permissions = {"file-save"}; }, prefix + "'file-save'"},
        {"empty", [](Macro& m) { m.permissions = {""}; }, prefix + "''"},
        {"255 bytes", [](Macro& m) { m.permissions = {times(255, "a")}; }, ""},
        {"256 bytes", [](Macro& m) { m.permissions = {times(256, "a")}; },
         prefix + "'" + times(64, "a") + "'"},
        {"non-ASCII", [](Macro& m) { m.permissions = {times(70, "é")}; },
         prefix + "'" + times(64, "é") + "'"},
        {"first bad one named",
         [](Macro& m) {
             // Two ids are malformed here, and the message names the earlier one, so the check
             // stops at the first failure.
             m.permissions = {"a", "b c", "d e"};
         },
         prefix + "'b c'"},
    });
}

TEST(MacroValidateTest, StepFields) {
    // The return type is spelled out because a lambda without one returns by value. The rows would
    // then change a copy of the step and the macro would stay valid.
    const auto first = [](Macro& m) -> Step& { return m.steps[0]; };
    // Notes and Stop messages may hold line breaks, while a Repeat's range and an If's cell may
    // not. The note of 2048 pairs of "\n\t" is 4096 characters, exactly at its limit. The rows
    // capture `first` by reference, which holds because expect_cases runs them before this test
    // returns.
    expect_cases({
        {"bad command id", [&](Macro& m) { first(m) = command("home bold"); },
         "A step's command must be a command id (letters, digits, . and _): 'home bold'"},
        {"empty command id", [&](Macro& m) { first(m) = command(""); },
         "A step's command must be a command id (letters, digits, . and _): ''"},
        {"note 4096 with line breaks", [&](Macro& m) { first(m).note = times(2048, "\n\t"); }, ""},
        {"note 4097", [&](Macro& m) { first(m).note = times(4097); },
         "A step note can be at most 4096 characters long."},
        {"over 1024", [&](Macro& m) { first(m) = repeat({}, times(1024)); }, ""},
        {"over 1025", [&](Macro& m) { first(m) = repeat({}, times(1025)); },
         "A Repeat step's range can be at most 1024 characters long."},
        {"over with a control character", [&](Macro& m) { first(m) = repeat({}, "A1\x1f"); },
         "A Repeat step's range can't hold line breaks or other control characters."},
        {"cell 1025",
         [&](Macro& m) {
             // The base macro's first step is a Command, so it has to become an If before std::get
             // can reach the If's fields. std::get on another alternative throws.
             first(m) = branch({});
             std::get<StepKind::If>(first(m).kind.data).cell = times(1025);
         },
         "An If step's cell can be at most 1024 characters long."},
        {"cell with a line break",
         [&](Macro& m) {
             first(m) = branch({});
             // The line break sits in the middle of the cell text, so the row does not depend on
             // whether the ends are trimmed.
             std::get<StepKind::If>(first(m).kind.data).cell = "B\n2";
         },
         "An If step's cell can't hold line breaks or other control characters."},
        {"Stop message 4096", [&](Macro& m) { first(m) = stop(times(4095) + "\n"); }, ""},
        {"Stop message 4097", [&](Macro& m) { first(m) = stop(times(4097, "é")); },
         "A Stop message can be at most 4096 characters long."},
        // What the checks leave to others.
        {"unchecked fields",
         [&](Macro& m) {
             // Gathers settings that validation accepts as they are, all in one macro. If a later
             // change makes validate() judge one of them, this row fails.
             Step step = repeat({});
             auto& walk = std::get<StepKind::Repeat>(step.kind.data);
             // A maximum of 0 passes here, so code that runs a Repeat can't take a validated macro
             // as proof that the maximum is positive.
             walk.max = 0;
             walk.of = RepeatOf::Columns;
             step.enabled = false;
             step.breakpoint = true;
             // `walk` refers into `step`, so its edits have to be finished before the step is
             // moved into the macro.
             first(m) = std::move(step);
             // The id has the right form, and the form is what is checked. Validation does not
             // promise that a command by that name exists.
             m.steps.push_back(command("no.such.command"));
             m.output.onConflict = OnConflict::ShiftRight;
         },
         ""},
    });
}

TEST(MacroValidateTest, IfValueIsMeasuredAsCompactJson) {
    const std::string message = "An If step's value can be at most 4096 characters long.";
    const auto with_value = [](json value) {
        // The inner lambda copies `value`, since it runs after with_value has returned and its
        // parameter is gone.
        return [value](Macro& m) { m.steps[0] = branch({}, {}, value); };
    };
    // The sums behind the rows: 2047 line breaks take 2 characters each, 4094 in all, and the
    // quotes bring that to 4096. An array adds two brackets to its text's quotes, so 4092 + 4 =
    // 4096. The object adds 8 characters around its text, so 4089 + 8 = 4097, one too many.
    expect_cases({
        {"text of 4094", with_value(times(4094)), ""},  // 4096 with its quotes
        {"text of 4095", with_value(times(4095)), message},
        {"4094 two-byte characters", with_value(times(4094, "é")), ""},
        {"escaped line breaks", with_value(times(2047, "\n")), ""},  // \n is two characters
        {"escaped line breaks past the limit", with_value(times(2047, "\n") + "x"), message},
        {"control characters as \\u00XX", with_value(times(682, "\x01") + "xx"),
         ""},  // 682 * 6 + 4
        {"control characters past the limit", with_value(times(682, "\x01") + "xxx"), message},
        {"array of 4096", with_value(json::array({times(4092)})), ""},
        {"array of 4097", with_value(json::array({times(4093)})), message},
        {"object of 4097", with_value(json{{"k", times(4089)}}), message},  // {"k":"…"}
        {"null", with_value(nullptr), ""},
    });
}

// The total covers the whole tree, and a Repeat counts as a step besides the ones it holds.
TEST(MacroValidateTest, StepCountIncludesNestedSteps) {
    const std::string message = "A macro can have at most 10000 steps.";
    // A Repeat holding n - 1 steps, so n steps in all.
    const auto steps_in_all = [](std::size_t n) {
        return [n](Macro& m) {
            // The Repeat itself is the remaining step: for n = 10001 the body holds 10,000. n must
            // be at least 1, because n - 1 is unsigned and would wrap around at 0.
            std::vector<Step> body(n - 1, command("home.bold"));
            m.steps = list(repeat(std::move(body)));
        };
    };
    expect_cases({
        {"10000", steps_in_all(10000), ""},
        {"10001", steps_in_all(10001), message},
        {"10000 at the top", [](Macro& m) { m.steps.assign(10000, stop()); }, ""},
        {"10001 at the top", [](Macro& m) { m.steps.assign(10001, stop()); }, message},
        // Depth first: the body's steps are numbered before the next
        // top-level step, so the 10,000th is the body's last step.
        {"step 10000 refused for its id",
         [](Macro& m) {
             // The Repeat is step 1, the good commands are steps 2 to 9999, and the bad id is step
             // 10,000. That is still within the limit, so its id gets checked and reported before
             // the step after the Repeat is reached.
             std::vector<Step> body(9998, command("home.bold"));
             body.push_back(command("bad id"));
             m.steps = list(repeat(std::move(body)));
             m.steps.push_back(command("also bad"));
         },
         "A step's command must be a command id (letters, digits, . and _): 'bad id'"},
        {"step 10001 refused for the count",
         [](Macro& m) {
             // Here the Repeat and its body use up exactly 10,000 steps. The next one is number
             // 10,001 and is refused for the count before its malformed id is looked at.
             std::vector<Step> body(9999, command("home.bold"));
             m.steps = list(repeat(std::move(body)));
             m.steps.push_back(command("bad id"));
         },
         message},
        {"the count comes before the note",
         [](Macro& m) {
             // The extra step breaks two rules, as it is number 10,001 and has a note of 5000
             // characters. The message expected is the one about the count.
             m.steps.assign(10000, stop());
             m.steps.push_back(stop());
             m.steps.back().note = times(5000);
         },
         message},
    });
}

// Repeat and If alternating `levels` deep (a Repeat at the top), with `inner`
// as the only step of the deepest list.
Step nest(int levels, Step inner) {
    // Builds from the inside out, wrapping the step once for each level from the deepest up to 1.
    // Odd levels become a Repeat and even ones an If, so nest(4, x) is Repeat, If, Repeat, If,
    // with x at depth 5.
    Step step = std::move(inner);
    for (int level = levels; level >= 1; --level) {
        // The conditional evaluates just the branch it picks, so `step` is moved from once, and
        // the assignment then gives it a new value.
        step = level % 2 ? repeat(list(std::move(step))) : branch({}, list(std::move(step)));
    }
    return step;
}

// The limit is on Repeat and If alone: a Command or Stop may sit at depth 5, inside four of them.
// A Repeat or If at depth 5 is refused even when it holds no steps. nest(3, ...) puts its inner
// step at depth 4, the last one allowed.
TEST(MacroValidateTest, NestingDepth) {
    const std::string message = "Repeat and If steps can nest at most 4 deep.";
    expect_cases({
        {"command at depth 5", [](Macro& m) { m.steps = list(nest(4, command("home.bold"))); }, ""},
        {"stop at depth 5", [](Macro& m) { m.steps = list(nest(4, stop())); }, ""},
        {"empty Repeat at depth 4", [](Macro& m) { m.steps = list(nest(3, repeat({}))); }, ""},
        {"Repeat at depth 5", [](Macro& m) { m.steps = list(nest(4, repeat({}))); }, message},
        {"If at depth 5", [](Macro& m) { m.steps = list(nest(4, branch({}))); }, message},
        {"far deeper", [](Macro& m) { m.steps = list(nest(40, stop())); }, message},
        // The fields of a step come before the nesting test, which comes
        // before its nested steps.
        {"range of a Repeat at depth 5",
         [](Macro& m) { m.steps = list(nest(4, repeat({}, "A\n1"))); },
         "A Repeat step's range can't hold line breaks or other control characters."},
        {"value of an If at depth 5",
         [](Macro& m) { m.steps = list(nest(4, branch({}, {}, times(5000)))); },
         "An If step's value can be at most 4096 characters long."},
        {"bad command at depth 5", [](Macro& m) { m.steps = list(nest(4, command("x y"))); },
         "A step's command must be a command id (letters, digits, . and _): 'x y'"},
        {"nesting before nested steps",
         [](Macro& m) { m.steps = list(nest(4, repeat(list(command("x y"))))); }, message},
        // `then` is checked before `else`.
        {"then before else",
         [](Macro& m) { m.steps = list(branch(list(command("a b")), list(command("c d")))); },
         "A step's command must be a command id (letters, digits, . and _): 'a b'"},
    });
}

TEST(MacroValidateTest, InputNames) {
    const auto named = [](std::string name) {
        // Copies the name, as the returned function outlives the parameter. It replaces the whole
        // list, so the base macro's own input can't clash with the name under test.
        return [name](Macro& m) { m.inputs = {input(name)}; };
    };
    // The message quotes the whole name, even one of 256 characters, unlike the messages about
    // command ids, which cut theirs at 64.
    const auto form = [](std::string_view name) {
        return "'" + std::string(name) +
               "' can't name an input: use letters, digits and _, starting with a letter.";
    };
    // The tokens are matched whole and without regard to case: 'OUTPUT' and 'nAmE' are refused,
    // while 'Rows' is accepted although it begins with a token.
    const auto token = [](std::string_view name) {
        return "'" + std::string(name) + "' is a token of its own and can't name an input.";
    };
    // A name counts as a reference if it points into the grid, in either case of letters. The last
    // cell is XFD1048576, so XFE1, A1048577 and A0 lie outside and are free to use as names, and
    // so is AB, which has no row number.
    const auto ref = [](std::string_view name) {
        return "'" + std::string(name) + "' reads as a cell reference and can't name an input.";
    };
    // Input names are not trimmed, unlike the macro's name, so a leading space is an error. The
    // limit of 255 is in characters, which 255 two-byte letters show. The count of inputs is
    // tested before their names: 65 malformed ones give the message about the count.
    expect_cases({
        {"Total", named("Total"), ""},
        {"underscore and digits", named("Sales_2024"), ""},
        {"letters of other scripts", named("Größe_名前"), ""},
        {"superscript digit", named("x²"), ""},
        {"255 characters", named(times(255, "ä")), ""},
        {"256 characters", named(times(256)), form(times(256))},
        {"empty", named(""), form("")},
        {"2nd", named("2nd"), form("2nd")},
        {"underscore first", named("_x"), form("_x")},
        {"space", named("a b"), form("a b")},
        {"hyphen", named("a-b"), form("a-b")},
        {"dollar", named("$A$1"), form("$A$1")},
        {"untrimmed", named(" Data"), form(" Data")},
        {"Row", named("Row"), token("Row")},
        {"OUTPUT", named("OUTPUT"), token("OUTPUT")},
        {"column", named("column"), token("column")},
        {"nAmE", named("nAmE"), token("nAmE")},
        {"Rows", named("Rows"), ""},
        {"B2", named("B2"), ref("B2")},
        {"lower case reference", named("xfd1048576"), ref("xfd1048576")},
        {"IN1", named("IN1"), ref("IN1")},
        {"past the last column", named("XFE1"), ""},
        {"past the last row", named("A1048577"), ""},
        {"row zero", named("A0"), ""},
        {"letters only", named("AB"), ""},
        {"Sales and SALES",
         [](Macro& m) {
             // Names that differ just in the case of ASCII letters are duplicates. The input in
             // between shows that the comparison reaches beyond neighbours, and the message quotes
             // the later of the two spellings.
             m.inputs = {input("Sales"), input("Other"), input("SALES")};
         },
         "Two inputs are called 'SALES'."},
        {"case of other letters counts",
         [](Macro& m) {
             // Case is ignored for ASCII letters but not for Ä and ä, so these two names are
             // distinct and both are kept.
             m.inputs = {input("Äpfel"), input("äpfel")};
         },
         ""},
        {"64 inputs",
         [](Macro& m) {
             // The base macro's input is removed first, otherwise the loop would end up with 65
             // inputs rather than 64.
             m.inputs.clear();
             for (int i = 0; i < 64; ++i) m.inputs.push_back(input("Input_" + std::to_string(i)));
         },
         ""},
        {"65 inputs",
         [](Macro& m) {
             // The names are all valid and different from one another, so the number of inputs is
             // the one thing wrong here.
             m.inputs.clear();
             for (int i = 0; i < 65; ++i) m.inputs.push_back(input("Input_" + std::to_string(i)));
         },
         "A macro can declare at most 64 inputs."},
        {"65 bad inputs", [](Macro& m) { m.inputs.assign(65, input("2nd")); },
         "A macro can declare at most 64 inputs."},
    });
}

TEST(MacroValidateTest, InputShapes) {
    // Applies the change to the first input, the one named 'Data'. `change` is copied into the
    // returned function, which runs after `with` has returned.
    const auto with = [](std::function<void(NamedInput&)> change) {
        return [change](Macro& m) { change(m.inputs[0]); };
    };
    const std::string single =
        "Input 'Data' is a single cell: one row and one column, no header, at most one column "
        "type.";
    // Changes the kind and nothing else. The default bounds are accepted for a cell, so a row that
    // adds one setting shows the effect of that setting.
    const auto cell = [](NamedInput& in) { in.kind = InputKind::Cell; };
    expect_cases({
        {"rows 3 to 2", with([](NamedInput& in) {
             in.rows = {3, 2};
         }),
         "Input 'Data' allows 3 to 2 rows: the least can't be more than the most."},
        {"rows 3 to any", with([](NamedInput& in) {
             // A most of 0 stands for no upper limit, so {3, 0} means three or more and is not a
             // reversed range. {0, 0} passes in the same way.
             in.rows = {3, 0};
         }),
         ""},
        {"rows 2 to 2", with([](NamedInput& in) {
             // Least and most are both inclusive, so equal bounds ask for exactly that many rows.
             in.rows = {2, 2};
         }),
         ""},
        {"rows 0 to 0", with([](NamedInput& in) {
             in.rows = {0, 0};
         }),
         ""},
        {"columns 5 to 4", with([](NamedInput& in) {
             in.cols = {5, 4};
         }),
         "Input 'Data' allows 5 to 4 columns: the least can't be more than the most."},
        {"rows before columns", with([](NamedInput& in) {
             // Both ranges are reversed, and the columns are set first here. The message is still
             // about the rows, so the order comes from the check and not from the test.
             in.cols = {5, 4};
             in.rows = {9, 1};
         }),
         "Input 'Data' allows 9 to 1 rows: the least can't be more than the most."},
        {"cell", with(cell), ""},
        {"cell of 1 to 1", with([&](NamedInput& in) {
             // Spelling out 1 to 1 is accepted for a cell, as are a single column type and the
             // nonEmpty flag.
             cell(in);
             in.rows = {1, 1};
             in.cols = {1, 1};
             in.colTypes = {ColType::Date};
             in.nonEmpty = true;
         }),
         ""},
        {"cell of columns 1 to 2", with([&](NamedInput& in) {
             cell(in);
             in.cols = {1, 2};
         }),
         single},
        {"cell of rows 0 to 1", with([&](NamedInput& in) {
             // The most is 1, but a least of 0 would also admit no row at all, so an explicit 0 to
             // 1 is refused for a cell.
             cell(in);
             in.rows = {0, 1};
         }),
         single},
        {"cell of rows 2 to any", with([&](NamedInput& in) {
             // {2, 0} is a valid range, two rows or more, so it passes the test of the bounds and
             // fails at the shape of a cell.
             cell(in);
             in.rows = {2, 0};
         }),
         single},
        {"cell with a header", with([&](NamedInput& in) {
             cell(in);
             in.header = true;
         }),
         single},
        {"cell with two types", with([&](NamedInput& in) {
             // Both types are the same, yet the list is refused: its length is what counts, not
             // how many different types it holds.
             cell(in);
             in.colTypes = {ColType::Text, ColType::Text};
         }),
         single},
        {"bounds before the cell shape", with([&](NamedInput& in) {
             // {3, 2} is wrong as a range and wrong for a cell. The range is judged first, so the
             // message gives the numbers.
             cell(in);
             in.rows = {3, 2};
         }),
         "Input 'Data' allows 3 to 2 rows: the least can't be more than the most."},
        {"three types for two columns", with([](NamedInput& in) {
             // The list of types may be shorter than the width but not longer than the most
             // columns allowed: 3 types against a most of 2 fail, 2 pass.
             in.cols = {1, 2};
             in.colTypes.assign(3, ColType::Any);
         }),
         "Input 'Data' lists the types of 3 columns, but has at most 2."},
        {"two types for two columns", with([](NamedInput& in) {
             in.cols = {1, 2};
             in.colTypes.assign(2, ColType::Any);
         }),
         ""},
        {"16384 types for any width",
         with([](NamedInput& in) { in.colTypes.assign(16384, ColType::Number); }), ""},
        {"16385 types for any width",
         with([](NamedInput& in) { in.colTypes.assign(16385, ColType::Number); }),
         "Input 'Data' lists the types of 16385 columns, but has at most 16384."},
        {"16384 types for 16383 columns", with([](NamedInput& in) {
             // The cap on the list is the smaller of the input's most columns and the grid's
             // 16,384. Here the input's own 16,383 is the smaller one and appears in the message.
             in.cols = {1, 16383};
             in.colTypes.assign(16384, ColType::Bool);
         }),
         "Input 'Data' lists the types of 16384 columns, but has at most 16383."},
        {"16384 types for 16384 columns", with([](NamedInput& in) {
             in.cols = {1, 16384};
             in.colTypes.assign(16384, ColType::Bool);
         }),
         ""},
        {"16385 types for more columns than the grid", with([](NamedInput& in) {
             // The input would allow 100,000 columns, so the grid's width takes over as the cap
             // and the message says 16384.
             in.cols = {1, 100000};
             in.colTypes.assign(16385, ColType::Bool);
         }),
         "Input 'Data' lists the types of 16385 columns, but has at most 16384."},
        {"default range 1024", with([](NamedInput& in) { in.defaultRef = times(1024); }), ""},
        {"default range 1025", with([](NamedInput& in) { in.defaultRef = times(1025); }),
         "The default range of input 'Data' can be at most 1024 characters long."},
        {"default range with a line break", with([](NamedInput& in) { in.defaultRef = "A1\n"; }),
         "The default range of input 'Data' can't hold line breaks or other control characters."},
        // Each input is checked whole before the next one.
        {"inputs in order",
         [](Macro& m) {
             // The second input has a malformed name, and names are checked early within an input.
             // The message is still about the first input's default range, so there is no separate
             // pass over all the names beforehand.
             m.inputs[0].defaultRef = "\n";
             m.inputs.push_back(input("2nd"));
         },
         "The default range of input 'Data' can't hold line breaks or other control characters."},
    });
}

// One macro with a fault in every field, repaired in the order of the checks:
// each repair brings out the next message.
TEST(MacroValidateTest, TheFirstFailedCheckWins) {
    Macro macro = base_macro();
    macro.v = 2;
    macro.name = " ";
    macro.description = times(4097);
    macro.shortcut = times(65);
    macro.output.anchor = "\t";
    macro.permissions = {"bad id"};
    macro.steps = list(command("bad step"));
    macro.inputs = {input("Row")};

    // Each entry pairs the message expected now with the repair that clears it. The entries have
    // to stand in the order in which validate() runs its checks. Whoever moves a check there has
    // to move its entry here as well.
    const std::pair<std::string, std::function<void(Macro&)>> order[] = {
        {"This macro was made by a newer version of Tessary (macro format 2); this version reads "
         "format 1.",
         [](Macro& m) { m.v = 1; }},
        {"A macro needs a name.", [](Macro& m) { m.name = "Report"; }},
        {"A macro description can be at most 4096 characters long.",
         [](Macro& m) { m.description.clear(); }},
        {"A shortcut can be at most 64 characters long.", [](Macro& m) { m.shortcut.reset(); }},
        {"The output anchor can't hold line breaks or other control characters.",
         [](Macro& m) { m.output.anchor = "Out!A1"; }},
        {"A permission must be a command id (letters, digits, . and _): 'bad id'",
         [](Macro& m) { m.permissions = {"file.save"}; }},
        {"A step's command must be a command id (letters, digits, . and _): 'bad step'",
         [](Macro& m) { m.steps = list(command("home.bold")); }},
        {"'Row' is a token of its own and can't name an input.",
         [](Macro& m) { m.inputs = {input("Rows")}; }},
    };
    for (const auto& [message, repair] : order) {
        // The message is compared before the repair. As this is an EXPECT, a mismatch does not
        // stop the loop, and the later faults are still repaired and compared.
        EXPECT_EQ(problem(macro.validate()), message);
        repair(macro);
    }
    // After the last repair nothing is left to report, which shows that each fault planted above
    // had an entry in the list.
    EXPECT_EQ(problem(macro.validate()), "");
}

TEST(MacroValidateTest, TextFieldCheck) {
    struct FieldCase {
        // A std::string can hold a NUL character. That row builds its text from a count and a
        // character, because a plain "\0" literal would arrive as an empty string.
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const std::string too_long = "The label can be at most 3 characters long.";
    const std::string control = "The label can't hold line breaks or other control characters.";
    // With a limit of 3, three emoji of four bytes each pass and a fourth is refused. The control
    // characters end at U+009F, so U+00A0 is accepted. "abc\n" breaks both rules and is reported
    // as too long.
    const FieldCase cases[] = {
        {"", 0, ""},
        {"a", 0, "The label can be at most 0 characters long."},
        {"abc", 3, ""},
        {"abcd", 3, too_long},
        {"😀😀😀", 3, ""},
        {"😀😀😀😀", 3, too_long},
        {"ab\xff", 3, ""},  // an invalid byte is one character
        {"\xff\xff\xff\xff", 3, too_long},
        {"ab\n", 3, control},
        {"abc\n", 3, too_long},  // length first
        {std::string(1, '\0'), 3, control},
        {"\x1f", 3, control},
        {"\x7f", 3, control},
        {"\u0080", 3, control},
        {"\u009f", 3, control},
        {"\u00a0", 3, ""},
        {" ~", 3, ""},
        {"\u2028", 3, ""},  // a line separator is no control character
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(problem(check_text_field("The label", c.text, c.limit)), c.expected) << c.text;
    }
}

TEST(MacroValidateTest, CommandIdCheck) {
    const std::string prefix = "An id must be a command id (letters, digits, . and _): ";
    // The dot has no special place in an id, so "." alone is valid. Nothing is trimmed: a trailing
    // space makes the id invalid and shows up in the quoted text. The quote keeps 64 characters,
    // so 63 letters and two emoji are cut after the first emoji, whole.
    const std::pair<std::string, std::string> cases[] = {
        {"home.bold", ""},
        {"A_z.0_9", ""},
        {".", ""},
        {times(255, "_"), ""},
        {times(256, "_"), prefix + "'" + times(64, "_") + "'"},
        {"", prefix + "''"},
        {"home.bold ", prefix + "'home.bold '"},
        {"ui:formatCells", prefix + "'ui:formatCells'"},
        {"home.böld", prefix + "'home.böld'"},
        {"a\n", prefix + "'a\n'"},
        {times(63) + "😀😀", prefix + "'" + times(63) + "😀'"},  // cut at a character, not a byte
        {times(64, "\xff") + "z", prefix + "'" + times(64, "\xff") + "'"},
    };
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(problem(check_command_id("An id", id)), expected) << id;
    }
}

TEST(MacroValidateTest, StepCounterIsSharedAndStartsWhereTheCallerLeftIt) {
    // Four steps in all: the Repeat, the If inside it, and one Stop in each of the If's two lists.
    const std::vector<Step> steps = list(repeat(list(branch(list(stop()), list(stop())))));
    std::uint64_t counter = 0;
    EXPECT_EQ(problem(validate_macro_steps(steps, 1, counter)), "");
    EXPECT_EQ(counter, 4u);
    // 9996 + 4 = 10,000, which is still allowed. A count carried over from earlier steps is added
    // to and not reset.
    counter = 9996;
    EXPECT_EQ(problem(validate_macro_steps(steps, 1, counter)), "");
    EXPECT_EQ(counter, 10000u);
    // One higher than before, so the fourth step, the Stop in the second list, would be number
    // 10,001.
    counter = 9997;
    EXPECT_EQ(problem(validate_macro_steps(steps, 1, counter)),
              "A macro can have at most 10000 steps.");
    // The counter already holds its largest value. It has to stay there when one more step is
    // counted, because wrapping around to 0 would let the list pass.
    counter = kSaturated;
    EXPECT_EQ(problem(validate_macro_steps(steps, 1, counter)),
              "A macro can have at most 10000 steps.");
    EXPECT_EQ(counter, kSaturated);
    // A list that starts deeper reaches the nesting limit sooner.
    counter = 0;
    // The list starts at depth 4, where the Repeat is still allowed. The If inside it is at depth
    // 5 and is refused.
    EXPECT_EQ(problem(validate_macro_steps(steps, 4, counter)),
              "Repeat and If steps can nest at most 4 deep.");
}

}  // namespace
}  // namespace calvix::model
