// model/macros/macro_validate.cpp — Macro::validate and its checks: format version,
// name, texts, permissions, steps and inputs, in a fixed order, reporting the
// first failure.
#include "model/macros/macro_validate.h"

#include <charconv>

#include "core/cell_ref.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "model/limits.h"
#include "model/macros/macro.h"
#include "model/saturating.h"

namespace calvix::model {

namespace {

// Twenty digits hold the largest 64-bit value, so the 24-byte buffer always suffices and the
// result's error code needs no look. to_chars writes no terminating zero, which is why the string
// is built from the end pointer.
std::string decimal(std::uint64_t n) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::string(buffer, result.ptr);
}

constexpr bool is_control(char32_t c) noexcept {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// The characters of a text, counted until the count passes `limit`.
struct TextScan {
    std::size_t chars = 0;  // limit + 1 when the text is longer than limit
    bool control = false;   // a control character among those counted
};

// Stops one character past `limit`, so a huge text costs no more than a slightly long one: with
// limit 3, "abcdef" ends at chars 4. A control character further on goes unseen, so callers test
// the length before `control`.
TextScan scan_text(std::string_view text, std::size_t limit) noexcept {
    TextScan scan;
    std::size_t pos = 0;
    while (pos < text.size() && scan.chars <= limit) {
        // The decoding call must stay left of the ||, because it also advances `pos`. With the
        // operands swapped, one control character found would short-circuit every later call and
        // leave `pos` standing still.
        scan.control = is_control(next_code_point(text, pos)) || scan.control;
        ++scan.chars;
    }
    return scan;
}

// The text cut after its first `n` characters.
std::string_view first_chars(std::string_view text, std::size_t n) noexcept {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < text.size(); ++i) next_code_point(text, pos);
    return text.substr(0, pos);
}

MacroCheck fail(std::string message) {
    return std::unexpected(std::move(message));
}

MacroCheck too_long(std::string_view label, std::size_t limit) {
    return fail(std::string(label) + " can be at most " + decimal(limit) + " characters long.");
}

// A text that may hold line breaks: only its length is limited.
MacroCheck check_length(std::string_view label, std::string_view text, std::size_t limit) {
    if (scan_text(text, limit).chars > limit) return too_long(label, limit);
    return {};
}

MacroCheck check_name(std::string_view raw) {
    // Only this trimmed view is measured and scanned; the stored name keeps its surrounding white
    // space. A name that trims to nothing counts as missing.
    const std::string_view name = trim_white_space(raw);
    if (name.empty()) return fail("A macro needs a name.");
    const TextScan scan = scan_text(name, kMacroNameChars);
    if (scan.chars > kMacroNameChars) return too_long("A macro name", kMacroNameChars);
    if (scan.control)
        return fail("A macro name can't hold line breaks or other control characters.");
    return {};
}

MacroCheck check_permissions(std::span<const std::string> permissions) {
    if (permissions.size() > kMacroPermissions) {
        return fail("A macro can list at most " + decimal(kMacroPermissions) + " permissions.");
    }
    for (const std::string& id : permissions) {
        if (auto checked = check_command_id("A permission", id); !checked) return checked;
    }
    return {};
}

// -- Inputs ------------------------------------------------------------------

bool is_input_name(std::string_view name) noexcept {
    if (name.empty()) return false;
    std::size_t pos = 0;
    // The first character is held to a stricter rule than the rest: a digit or an underscore may
    // follow but not lead.
    if (!is_alphabetic(next_code_point(name, pos))) return false;
    std::size_t chars = 1;
    while (pos < name.size()) {
        const char32_t c = next_code_point(name, pos);
        // The increment stands first in the condition so that each character is counted, starting
        // from the 1 for the letter already read. A name of exactly kInputNameChars characters
        // passes.
        if (++chars > kInputNameChars || !(c == '_' || is_alphanumeric(c))) return false;
    }
    return true;
}

bool is_token_name(std::string_view name) noexcept {
    // The comparison ignores ASCII case and covers the whole name, so "ROW" is refused while
    // "Rows" is not.
    for (const std::string_view token : {"Output", "Row", "Column", "Name"}) {
        if (eq_ignore_ascii_case(name, token)) return true;
    }
    return false;
}

// A `most` of 0 stands for no upper bound, so least 5 with most 0 passes, while least 5 with most
// 3 fails.
MacroCheck check_bounds(std::string_view name, const CountBounds& bounds, std::string_view unit) {
    if (bounds.most != 0 && bounds.most < bounds.least) {
        return fail("Input '" + std::string(name) + "' allows " + decimal(bounds.least) + " to " +
                    decimal(bounds.most) + " " + std::string(unit) +
                    ": the least can't be more than the most.");
    }
    return {};
}

// Accepts a `most` of 0 as well as 1, so a cell input may leave its upper bound unset. `least` has
// to be exactly 1.
bool is_single_cell(const CountBounds& bounds) noexcept {
    return bounds.least == 1 && bounds.most <= 1;
}

// The columns an input may have at most, which its column types may not
// outnumber: the grid's width when the most is 0 or not below it.
std::uint64_t column_limit(const CountBounds& cols) noexcept {
    // For example, a most of 3 gives 3, while 0 or anything from kMaxCols up gives kMaxCols.
    return cols.most >= 1 && cols.most < kMaxCols ? cols.most : kMaxCols;
}

// Needs `index` below inputs.size(). The name passes its own rules before it is compared with
// others, and the first failing test decides the message.
MacroCheck check_input(std::span<const NamedInput> inputs, std::size_t index) {
    const NamedInput& input = inputs[index];
    const std::string& name = input.name;
    if (!is_input_name(name)) {
        return fail("'" + name +
                    "' can't name an input: use letters, digits and _, starting with a letter.");
    }
    if (is_token_name(name))
        return fail("'" + name + "' is a token of its own and can't name an input.");
    // Letters followed by digits satisfy is_input_name, so names that parse as a reference have to
    // be caught separately.
    if (parse_range_ref(name))
        return fail("'" + name + "' reads as a cell reference and can't name an input.");
    // Looking only at earlier inputs compares each pair once, as check_inputs goes through the
    // indices in rising order, and never an input with itself. Names differing only in ASCII case
    // count as equal.
    for (std::size_t i = 0; i < index; ++i) {
        if (eq_ignore_ascii_case(inputs[i].name, name))
            return fail("Two inputs are called '" + name + "'.");
    }
    if (auto checked = check_bounds(name, input.rows, "rows"); !checked) return checked;
    if (auto checked = check_bounds(name, input.cols, "columns"); !checked) return checked;
    // The column type count is tested here too, because with cols.most at 0 the general limit
    // below would be the grid's width rather than one.
    if (input.kind == InputKind::Cell &&
        !(is_single_cell(input.rows) && is_single_cell(input.cols) && !input.header &&
          input.colTypes.size() <= 1)) {
        return fail(
            "Input '" + name +
            "' is a single cell: one row and one column, no header, at most one column type.");
    }
    if (const std::uint64_t limit = column_limit(input.cols); input.colTypes.size() > limit) {
        return fail("Input '" + name + "' lists the types of " + decimal(input.colTypes.size()) +
                    " columns, but has at most " + decimal(limit) + ".");
    }
    // Only length and control characters are checked; whether the text names a real range is not
    // decided here.
    if (input.defaultRef) {
        return check_text_field("The default range of input '" + name + "'", *input.defaultRef,
                                kMacroReferenceChars);
    }
    return {};
}

MacroCheck check_inputs(std::span<const NamedInput> inputs) {
    // Coming before the loop, this cap also bounds the pairwise name comparison in check_input.
    if (inputs.size() > kMacroInputs) {
        return fail("A macro can declare at most " + decimal(kMacroInputs) + " inputs.");
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (auto checked = check_input(inputs, i); !checked) return checked;
    }
    return {};
}

// -- Steps -------------------------------------------------------------------

}  // namespace

MacroCheck check_step_nesting(std::uint32_t depth) {
    if (depth > kMacroNesting) {
        return fail("Repeat and If steps can nest at most " + decimal(kMacroNesting) + " deep.");
    }
    return {};
}

namespace {

// Recurses through validate_macro_steps, handing down the same `counter`, so steps in all branches
// add to one total.
MacroCheck check_step(const Step& step, std::uint32_t depth, std::uint64_t& counter) {
    // Counting comes before the step's own checks, so step number kMacroSteps + 1 ends the walk
    // whatever it holds. Saturating keeps a counter already at its maximum from wrapping to 0 and
    // passing.
    counter = saturating_add(counter, 1);
    if (counter > kMacroSteps)
        return fail("A macro can have at most " + decimal(kMacroSteps) + " steps.");
    if (auto checked = check_length("A step note", step.note, kStepTextChars); !checked)
        return checked;
    if (const auto* command = std::get_if<StepKind::Command>(&step.kind.data)) {
        return check_command_id("A step's command", command->id);
    }
    if (const auto* repeat = std::get_if<StepKind::Repeat>(&step.kind.data)) {
        if (auto checked =
                check_text_field("A Repeat step's range", repeat->over, kMacroReferenceChars);
            !checked) {
            return checked;
        }
        // Tested before descending, which is what bounds the recursion, and even when the body is
        // empty. Only Repeat and If steps are tested: one at depth kMacroNesting may hold Command
        // and Stop steps, but no further Repeat or If.
        if (auto checked = check_step_nesting(depth); !checked) return checked;
        return validate_macro_steps(repeat->body, depth + 1, counter);
    }
    if (const auto* test = std::get_if<StepKind::If>(&step.kind.data)) {
        if (auto checked = check_text_field("An If step's cell", test->cell, kMacroReferenceChars);
            !checked) {
            return checked;
        }
        // The limit applies whatever `op` is, so a value is measured even for a test such as
        // Empty.
        if (test->value.compact_size().chars > kStepTextChars) {
            return fail("An If step's value can be at most " + decimal(kStepTextChars) +
                        " characters long.");
        }
        if (auto checked = check_step_nesting(depth); !checked) return checked;
        // Both lists stand at the same depth but share the counter: 3 steps in `then` and 2 in
        // `else_` add 5 in all.
        if (auto checked = validate_macro_steps(test->then, depth + 1, counter); !checked)
            return checked;
        return validate_macro_steps(test->else_, depth + 1, counter);
    }
    // Stop is the one kind left at this point. A kind added to the variant without a branch above
    // would make std::get throw std::bad_variant_access.
    return check_length("A Stop message", std::get<StepKind::Stop>(step.kind.data).message,
                        kStepTextChars);
}

}  // namespace

// An empty text passes. When a text is both too long and holds a control character, the length is
// what gets reported.
MacroCheck check_text_field(std::string_view label, std::string_view text, std::size_t limit) {
    const TextScan scan = scan_text(text, limit);
    if (scan.chars > limit) return too_long(label, limit);
    if (scan.control)
        return fail(std::string(label) + " can't hold line breaks or other control characters.");
    return {};
}

MacroCheck check_command_id(std::string_view label, std::string_view text) {
    // An empty or overlong text starts with `ok` false, so the loop never runs over it.
    bool ok = !text.empty() && text.size() <= kCommandIdBytes;
    for (std::size_t i = 0; ok && i < text.size(); ++i) {
        // Going through unsigned char keeps bytes from 0x80 up from turning negative where char is
        // signed.
        const auto c = static_cast<unsigned char>(text[i]);
        ok = is_ascii_letter(c) || is_ascii_digit(c) || c == '.' || c == '_';
    }
    if (ok) return {};
    // The text may be of any length here, so the echo is cut, and cut between characters so that
    // none is split.
    return fail(std::string(label) + " must be a command id (letters, digits, . and _): '" +
                std::string(first_chars(text, kCommandIdEchoChars)) + "'");
}

MacroCheck validate_macro_steps(std::span<const Step> steps, std::uint32_t depth,
                                std::uint64_t& counter) {
    for (const Step& step : steps) {
        if (auto checked = check_step(step, depth, counter); !checked) return checked;
    }
    return {};
}

std::string newer_macro_format_message(std::uint64_t format) {
    return "This macro was made by a newer version of Tessary (macro format " + decimal(format) +
           "); this version reads format " + decimal(kMacroFormat) + ".";
}

MacroCheck Macro::validate() const {
    // Comes first, so that a record in a newer format is reported as such and not by a complaint
    // about one of its fields. Lower format numbers go on to the other checks.
    if (v > kMacroFormat) return fail(newer_macro_format_message(v));
    if (auto checked = check_name(name); !checked) return checked;
    if (auto checked = check_length("A macro description", description, kMacroDescriptionChars);
        !checked) {
        return checked;
    }
    if (shortcut) {
        if (auto checked = check_text_field("A shortcut", *shortcut, kMacroShortcutChars); !checked)
            return checked;
    }
    if (output.anchor) {
        if (auto checked =
                check_text_field("The output anchor", *output.anchor, kMacroReferenceChars);
            !checked) {
            return checked;
        }
    }
    if (auto checked = check_permissions(permissions); !checked) return checked;
    // Starts afresh on every call, so validating the same macro twice gives the same result.
    std::uint64_t counter = 0;
    if (auto checked = validate_macro_steps(steps, 1, counter); !checked) return checked;
    // Inputs come last, so a bad input is reported only once the whole step tree has passed.
    return check_inputs(inputs);
}

}  // namespace calvix::model
