// model/macros/macro_step.h — Step: one step of a stored macro, with its kinds
// (StepKind: Command, Repeat, If, Stop), the enumerations RepeatOf and IfOp,
// and count_macro_steps.
//
// Repeat and If steps own lists of further steps, so a step list is a tree.
// Validation caps its depth, but a record can be built in code without being
// validated, so copying, comparing, destroying and counting a step walk the
// tree with a work list of their own: no depth of nesting can exhaust the
// call stack. The JSON parts (command parameters, an If's value) are shared
// immutable data, so copying a step never copies them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/json_value.h"
#include "model/enum_text.h"

namespace calvix::model {

// What a Repeat step walks: the rows or the columns of its range.
enum class RepeatOf : std::uint8_t { Rows, Columns };
constexpr EnumNames<2> enum_names(RepeatOf) noexcept {
    return {"rows", "columns"};
}
static_assert(names_cover(RepeatOf::Columns));

// The test of an If step.
enum class IfOp : std::uint8_t { Eq, Ne, Gt, Ge, Lt, Le, Empty, NotEmpty, Contains };
constexpr EnumNames<9> enum_names(IfOp) noexcept {
    return {"eq", "ne", "gt", "ge", "lt", "le", "empty", "notEmpty", "contains"};
}
static_assert(names_cover(IfOp::Contains));

// The repetitions a Repeat step allows unless it says otherwise.
inline constexpr std::uint32_t kDefaultRepeatMax = 10'000;

struct Step;

// What a step does, with the fields of its kind. There is no default kind.
struct StepKind {
    enum class Kind : std::uint8_t { Command, Repeat, If, Stop };
    friend constexpr EnumNames<4> enum_names(Kind) noexcept {
        return {"command", "repeat", "if", "stop"};
    }

    // Runs one engine command; the runtime resolves references and input
    // tokens inside `params` first.
    struct Command {
        std::string id;  // such as "home.bold"
        JsonValue params;
        friend bool operator==(const Command&, const Command&) = default;
    };
    // Runs `body` once per row or column of the range `over` names, refusing
    // a range of more than `max` rows or columns.
    struct Repeat {
        std::string over;  // a reference or an input token
        RepeatOf of = RepeatOf::Rows;
        std::uint32_t max = kDefaultRepeatMax;
        std::vector<Step> body;
        friend bool operator==(const Repeat&, const Repeat&) = default;
    };
    // Tests one cell against `value` and runs `then` or `else_`.
    struct If {
        std::string cell;  // the reference of the one cell to test
        IfOp op = IfOp::Eq;
        JsonValue value;
        std::vector<Step> then;
        std::vector<Step> else_;  // the steps run when the test fails
        friend bool operator==(const If&, const If&) = default;
    };
    // Ends the run, showing `message`; `rollback` undoes what the run did.
    struct Stop {
        std::string message;
        bool rollback = false;
        friend bool operator==(const Stop&, const Stop&) = default;
    };

    // Defined out of line: building the variant instantiates its destructor,
    // which needs `Step` complete (Repeat and If hold lists of steps).
    StepKind(Command command) noexcept;
    StepKind(Repeat repeat) noexcept;
    StepKind(If test) noexcept;
    StepKind(Stop stop) noexcept;

    Kind kind() const noexcept { return variant_kind<Kind>(data); }

    std::variant<Command, Repeat, If, Stop> data;
};
static_assert(names_cover(StepKind::Kind::Stop));

struct Step {
    Step(StepKind kind) noexcept : kind(std::move(kind)) {}
    Step(const Step& other);
    Step(Step&& other) noexcept = default;
    Step& operator=(const Step& other);
    Step& operator=(Step&& other) noexcept = default;
    ~Step();

    StepKind kind;
    bool enabled = true;      // a disabled step is kept but not run
    bool breakpoint = false;  // the debugger pauses before this step
    std::string note;         // the author's comment

    // Equal kinds, fields and nested steps, at any depth.
    friend bool operator==(const Step& a, const Step& b);

  private:
    struct ShallowTag {};
    // A copy of the step without its nested steps.
    Step(const Step& other, ShallowTag);
};

// The steps this thread has copied so far, each nested step counted: what a
// measurement reads before and after work that must copy none.
std::uint64_t steps_copied_on_this_thread() noexcept;

// The number of steps nested under `step` at any depth: the body of a Repeat,
// the `then` and `else_` lists of an If, each of their steps counting 1 plus
// its own nested steps; 0 for Command and Stop. Saturates at the largest
// 64-bit value.
std::uint64_t count_macro_steps(const Step& step);

// The number of steps of a list, nested ones included: each step counts 1
// plus count_macro_steps of it. Saturates.
std::uint64_t count_macro_steps(std::span<const Step> steps);

}  // namespace calvix::model
