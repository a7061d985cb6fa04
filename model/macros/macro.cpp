// model/macros/macro.cpp — making a macro from a name, reading a conflict policy
// leniently, and the memory estimate of a macro list.
#include "model/macros/macro.h"

#include <array>
#include <utility>

#include "core/unicode.h"
#include "model/saturating.h"

namespace calvix::model {

Macro Macro::named(std::string_view name) {
    Macro macro;
    macro.name = std::string(trim_white_space(name));
    return macro;
}

std::optional<OnConflict> parse_on_conflict(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, OnConflict>, 6> kSpellings{{
        {"ask", OnConflict::Ask},
        {"fail", OnConflict::Fail},
        {"cancel", OnConflict::Fail},
        {"overwrite", OnConflict::Overwrite},
        {"shiftdown", OnConflict::ShiftDown},
        {"shiftright", OnConflict::ShiftRight},
    }};
    static constexpr std::size_t kLongest = 10;
    std::array<char, kLongest> folded{};
    std::size_t size = 0;
    for (const char c : text) {
        if (c == ' ' || c == '-' || c == '_') continue;
        if (size == kLongest) return std::nullopt;
        folded[size++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    const std::string_view key(folded.data(), size);
    for (const auto& [spelling, policy] : kSpellings) {
        if (spelling == key) return policy;
    }
    return std::nullopt;
}

namespace {

// -- Length of the compact JSON text form ------------------------------------
// The text form writes the keys that hold (optional fields only when present,
// step flags only when they differ from their defaults); the order of the
// keys does not change the length, so only sizes are added up here.

std::uint64_t text_size(std::string_view text) noexcept {
    return json_string_size(text).bytes;
}

std::uint64_t number_size(std::uint64_t n) noexcept {
    std::uint64_t digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

template <NamedEnum E>
std::uint64_t name_size(E e) noexcept {
    return enum_text(e).size() + 2;  // names are plain ASCII: only the quotes
}

std::uint64_t bool_size(bool b) noexcept {
    return b ? 4 : 5;
}

// Brackets and commas of a list of n elements (the elements not included).
std::uint64_t list_punctuation(std::size_t n) noexcept {
    return 2 + (n == 0 ? 0 : n - 1);
}

std::uint64_t bounds_size(const CountBounds& bounds) noexcept {
    return 3 + number_size(bounds.least) + number_size(bounds.most);
}

// The braces, keys, colons and commas of an object, and its values' sizes.
class ObjectSize {
  public:
    ObjectSize& add(std::string_view key, std::uint64_t value_size) noexcept {
        // The keys are plain ASCII: quotes and a colon; a comma before all
        // but the first.
        const std::uint64_t key_size = key.size() + 3 + (members_++ == 0 ? 0 : 1);
        bytes_ = saturating_add(bytes_, saturating_add(key_size, value_size));
        return *this;
    }
    std::uint64_t bytes() const noexcept { return bytes_; }

  private:
    std::uint64_t bytes_ = 2;
    std::uint32_t members_ = 0;
};

std::uint64_t input_size(const NamedInput& input) {
    std::uint64_t types = list_punctuation(input.colTypes.size());
    for (const ColType type : input.colTypes) types += name_size(type);
    ObjectSize size;
    size.add("name", text_size(input.name))
        .add("kind", name_size(input.kind))
        .add("rows", bounds_size(input.rows))
        .add("cols", bounds_size(input.cols))
        .add("header", bool_size(input.header))
        .add("colTypes", types)
        .add("nonEmpty", bool_size(input.nonEmpty));
    if (input.defaultRef) size.add("defaultRef", text_size(*input.defaultRef));
    return size.bytes();
}

std::uint64_t output_size(const OutputRule& output) {
    ObjectSize size;
    if (output.anchor) size.add("anchor", text_size(*output.anchor));
    size.add("onConflict", name_size(output.onConflict));
    return size.bytes();
}

// One step without the steps nested in it: its nested lists count as their
// brackets and commas only.
std::uint64_t own_step_size(const Step& step) {
    ObjectSize size;
    size.add("type", name_size(step.kind.kind()));
    if (const auto* command = std::get_if<StepKind::Command>(&step.kind.data)) {
        size.add("id", text_size(command->id)).add("params", command->params.compact_size().bytes);
    } else if (const auto* repeat = std::get_if<StepKind::Repeat>(&step.kind.data)) {
        size.add("over", text_size(repeat->over))
            .add("of", name_size(repeat->of))
            .add("max", number_size(repeat->max))
            .add("body", list_punctuation(repeat->body.size()));
    } else if (const auto* test = std::get_if<StepKind::If>(&step.kind.data)) {
        size.add("cell", text_size(test->cell))
            .add("op", name_size(test->op))
            .add("value", test->value.compact_size().bytes)
            .add("then", list_punctuation(test->then.size()))
            .add("else", list_punctuation(test->else_.size()));
    } else {
        const auto& stop = std::get<StepKind::Stop>(step.kind.data);
        size.add("message", text_size(stop.message));
        if (stop.rollback) size.add("rollback", bool_size(true));
    }
    if (!step.enabled) size.add("enabled", bool_size(false));
    if (step.breakpoint) size.add("breakpoint", bool_size(true));
    if (!step.note.empty()) size.add("note", text_size(step.note));
    return size.bytes();
}

// A step list with every step nested in it, walked with a work list.
std::uint64_t steps_size(std::span<const Step> steps) {
    std::uint64_t total = list_punctuation(steps.size());
    std::vector<std::span<const Step>> pending{steps};
    while (!pending.empty()) {
        const std::span<const Step> list = pending.back();
        pending.pop_back();
        for (const Step& step : list) {
            total = saturating_add(total, own_step_size(step));
            if (const auto* repeat = std::get_if<StepKind::Repeat>(&step.kind.data)) {
                pending.emplace_back(repeat->body);
            } else if (const auto* test = std::get_if<StepKind::If>(&step.kind.data)) {
                pending.emplace_back(test->then);
                pending.emplace_back(test->else_);
            }
        }
    }
    return total;
}

std::uint64_t macro_json_size(const Macro& macro) {
    std::uint64_t inputs = list_punctuation(macro.inputs.size());
    for (const NamedInput& input : macro.inputs) inputs = saturating_add(inputs, input_size(input));
    std::uint64_t permissions = list_punctuation(macro.permissions.size());
    for (const std::string& id : macro.permissions)
        permissions = saturating_add(permissions, text_size(id));
    ObjectSize size;
    size.add("v", number_size(macro.v))
        .add("name", text_size(macro.name))
        .add("description", text_size(macro.description));
    if (macro.shortcut) size.add("shortcut", text_size(*macro.shortcut));
    size.add("inputs", inputs)
        .add("steps", steps_size(macro.steps))
        .add("output", output_size(macro.output))
        .add("permissions", permissions);
    return size.bytes();
}

}  // namespace

std::uint64_t macros_memory_estimate(std::span<const Macro> macros) {
    std::uint64_t total = 0;
    for (const Macro& macro : macros) {
        const std::uint64_t records = saturating_add(
            sizeof(Macro), saturating_mul(sizeof(Step), count_macro_steps(macro.steps)));
        total = saturating_add(total, saturating_add(macro_json_size(macro), records));
    }
    return total;
}

}  // namespace calvix::model
