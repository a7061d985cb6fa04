// engine/json_format/macro_step_records.cpp — reading macro steps from JSON
// values and writing step lists.
#include "engine/json_format/macro_step_records.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "engine/json_format/json_enum.h"
#include "engine/json_format/json_value_reader.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/json_writer.h"
#include "model/macros/macro_validate.h"

namespace calvix::engine {

namespace {

// Reads macro steps from JSON values and writes them back as file text or as a JSON value. Reading
// recurses: read_step sets the step's own three keys apart from the rest, step_kind_from_entries
// uses "type" to pick a kind reader, and the Repeat and If readers return to read_step_list one
// level deeper. Writing does not recurse: write_steps_to keeps a stack of open lists and puts
// write_step_head and write_step_tail around whatever is nested. Readers move parts out of the
// value they get, so a value can be read just once.
constexpr auto kStepKindNames = enum_names(model::StepKind::Kind{});
constexpr std::string_view kStepRecord = "struct Step";
// The 4 is written by hand, while read_kind_tag takes its bound from kStepKindNames; a new kind
// changes both.
constexpr std::string_view kKindIndex = "variant index 0 <= i < 4";

// Declared ahead because the Repeat and If readers call read_step_list, which calls read_step,
// which leads back to them.
JsonResult<std::vector<model::Step>> read_step_list(nlohmann::json& value, std::uint32_t depth);
JsonResult<model::Step> read_step(nlohmann::json& value, std::uint32_t depth);

// The kind "type" names: a name or the kind's index.
JsonResult<model::StepKind::Kind> read_kind_tag(const nlohmann::json& tag) {
    // The index found in kStepKindNames is cast straight to the enum, so the names have to stand
    // in the order of the enum's values.
    if (tag.is_string()) {
        auto index = value_unit_variant(tag, EnumShape{"", kStepKindNames});
        if (!index) return std::unexpected(std::move(index.error()));
        return static_cast<model::StepKind::Kind>(*index);
    }
    // With four names the bound is 3, so 3 is the last index accepted. A number stored as floating
    // point, such as 1.0, is not an integer to the JSON library and ends in the wrong-type error
    // below.
    if (tag.is_number_integer()) {
        auto index = value_unsigned(tag, kStepKindNames.size() - 1, kKindIndex);
        if (!index) return std::unexpected(std::move(index.error()));
        return static_cast<model::StepKind::Kind>(*index);
    }
    return std::unexpected(value_wrong_type(tag, "variant identifier"));
}

// Takes every entry's value to `read(key, value)`, in order; the first
// error ends the walk.
template <class Read>
JsonStatus each_entry(JsonEntries& entries, Read&& read) {
    for (auto& [key, value] : entries) {
        // step_kind_from_entries has already read the tag. Other keys go to the callback, which
        // returns success for those it does not know, and that is how keys of other kinds are
        // skipped.
        if (key == "type") continue;
        if (auto ok = read(key, value); !ok) return ok;
    }
    return {};
}

// The optional `id` tells a missing key from an empty text: "" is accepted here, an absent "id" is
// an error. Without "params" the command keeps the value it was built with.
JsonResult<model::StepKind> read_command(JsonEntries& entries) {
    std::optional<std::string> id;
    model::StepKind::Command command;
    auto ok = each_entry(entries, [&](const std::string& key, nlohmann::json& value) -> JsonStatus {
        if (key == "id") return assign(id, value_text(value));
        if (key == "params") command.params = JsonValue(std::move(value));  // any value
        return {};
    });
    // Errors in keys that are present come first; a missing key is reported only once the whole
    // walk has succeeded.
    if (!ok) return std::unexpected(std::move(ok.error()));
    if (!id) return std::unexpected(value_error(missing_field("id")));
    command.id = std::move(*id);
    return model::StepKind(std::move(command));
}

// Only "over" is required; "of", "max" and "body" keep the defaults of Repeat when absent.
JsonResult<model::StepKind> read_repeat(JsonEntries& entries, std::uint32_t depth) {
    std::optional<std::string> over;
    model::StepKind::Repeat repeat;
    auto ok = each_entry(entries, [&](const std::string& key, nlohmann::json& value) -> JsonStatus {
        if (key == "over") return assign(over, value_text(value));
        if (key == "of") return assign(repeat.of, value_enum<model::RepeatOf>(value));
        if (key == "max") return assign(repeat.max, value_u32(value));
        // `depth` belongs to the Repeat itself, so its body is one deeper: a top-level Repeat has
        // depth 1 and its body's steps are read with 2.
        if (key == "body") return assign(repeat.body, read_step_list(value, depth + 1));
        return {};
    });
    if (!ok) return std::unexpected(std::move(ok.error()));
    if (!over) return std::unexpected(value_error(missing_field("over")));
    repeat.over = std::move(*over);
    return model::StepKind(std::move(repeat));
}

// "cell" and "op" are required, the other keys are not. Entries in name order bring "else" before
// "then", so a fault in the else list is the one reported when both lists have one.
JsonResult<model::StepKind> read_if(JsonEntries& entries, std::uint32_t depth) {
    std::optional<std::string> cell;
    std::optional<model::IfOp> op;
    model::StepKind::If test;
    auto ok = each_entry(entries, [&](const std::string& key, nlohmann::json& value) -> JsonStatus {
        if (key == "cell") return assign(cell, value_text(value));
        if (key == "op") return assign(op, value_enum<model::IfOp>(value));
        if (key == "value") {
            test.value = JsonValue(std::move(value));  // any value
            return {};
        }
        if (key == "then") return assign(test.then, read_step_list(value, depth + 1));
        if (key == "else") return assign(test.else_, read_step_list(value, depth + 1));
        return {};
    });
    if (!ok) return std::unexpected(std::move(ok.error()));
    // When both required keys are missing, this order makes "cell" the one named.
    if (!cell) return std::unexpected(value_error(missing_field("cell")));
    if (!op) return std::unexpected(value_error(missing_field("op")));
    test.cell = std::move(*cell);
    test.op = *op;
    return model::StepKind(std::move(test));
}

// No key is required, so an object with nothing but its "type" reads as a Stop step with default
// message and rollback.
JsonResult<model::StepKind> read_stop_step(JsonEntries& entries) {
    model::StepKind::Stop stop;
    auto ok = each_entry(entries, [&](const std::string& key, nlohmann::json& value) -> JsonStatus {
        if (key == "message") return assign(stop.message, value_text(value));
        if (key == "rollback") return assign(stop.rollback, value_bool(value));
        return {};
    });
    if (!ok) return std::unexpected(std::move(ok.error()));
    return model::StepKind(std::move(stop));
}

JsonResult<model::Step> read_step(nlohmann::json& value, std::uint32_t depth) {
    // This has to come first: the walk below asks the iterator for keys, which the JSON library
    // allows for objects only.
    if (!value.is_object()) return std::unexpected(value_wrong_type(value, kStepRecord));
    // Nested lists deeper than Repeat and If steps may nest are refused before
    // anything in them is read, so a hostile value cannot recurse deeply.
    if (value.contains("body") || value.contains("then") || value.contains("else")) {
        // The test goes by the key alone, whatever the step's kind and even for an empty list, so
        // a Command step with a stray "body" is checked too. A step without any of these keys
        // passes at any depth, since nothing below it will be read.
        if (auto nesting = model::check_step_nesting(depth); !nesting) {
            return std::unexpected(value_error(std::move(nesting.error())));
        }
    }
    // Held aside because a Step is built from its kind, which is known only after the walk.
    std::optional<bool> enabled;
    std::optional<bool> breakpoint;
    std::optional<std::string> note;
    JsonEntries others;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        JsonStatus ok;
        if (key == "enabled") {
            ok = assign(enabled, value_bool(it.value()));
        } else if (key == "breakpoint") {
            ok = assign(breakpoint, value_bool(it.value()));
        } else if (key == "note") {
            ok = assign(note, value_text(it.value()));
        } else {
            // Moving the value out leaves the object's keys in place, so the walk goes on
            // undisturbed and `others` stays in name order.
            others.emplace_back(key, std::move(it.value()));
        }
        if (!ok) return std::unexpected(std::move(ok.error()));
    }
    auto kind = step_kind_from_entries(std::move(others), depth);
    if (!kind) return std::unexpected(std::move(kind.error()));
    model::Step step(std::move(*kind));
    // These defaults pair with write_step_tail, which leaves out exactly enabled = true and
    // breakpoint = false. Changing one side alone would alter steps on a round trip.
    step.enabled = enabled.value_or(true);
    step.breakpoint = breakpoint.value_or(false);
    if (note) step.note = std::move(*note);
    return step;
}

// `depth` is the nesting of the steps in the list, not of the step that owns it, so it is handed
// on unchanged.
JsonResult<std::vector<model::Step>> read_step_list(nlohmann::json& value, std::uint32_t depth) {
    return value_list<model::Step>(
        value, [&](nlohmann::json& element) { return read_step(element, depth); });
}

// -- Writing ------------------------------------------------------------------

// The keys of a step before its first nested list (all of them for a
// Command or Stop step), with the nested list's key written last.
template <class Writer>
void write_step_head(Writer& writer, const model::Step& step) {
    // The object opened here stays open; write_step_tail has to follow once any nested lists are
    // closed.
    writer.begin_object();
    writer.key("type");
    write_enum(writer, step.kind.kind());
    if (const auto* command = std::get_if<model::StepKind::Command>(&step.kind.data)) {
        writer.key("id");
        writer.string(command->id);
        writer.key("params");
        write_json_value(writer, command->params.get());
    } else if (const auto* repeat = std::get_if<model::StepKind::Repeat>(&step.kind.data)) {
        writer.key("over");
        writer.string(repeat->over);
        writer.key("of");
        write_enum(writer, repeat->of);
        writer.key("max");
        writer.u64(repeat->max);
        // The key is left without a value: the caller must begin the array next. The same holds
        // for "then" below, whose "else" is written later by write_steps_to.
        writer.key("body");
    } else if (const auto* test = std::get_if<model::StepKind::If>(&step.kind.data)) {
        writer.key("cell");
        writer.string(test->cell);
        writer.key("op");
        write_enum(writer, test->op);
        writer.key("value");
        write_json_value(writer, test->value.get());
        writer.key("then");
    } else {
        // A kind added to the variant without a branch of its own would land here and make
        // std::get throw.
        const auto& stop = std::get<model::StepKind::Stop>(step.kind.data);
        writer.key("message");
        writer.string(stop.message);
        if (stop.rollback) {
            writer.key("rollback");
            writer.boolean(true);
        }
    }
}

// The step's own keys after its kind's, and its closing brace.
template <class Writer>
void write_step_tail(Writer& writer, const model::Step& step) {
    if (!step.enabled) {
        writer.key("enabled");
        writer.boolean(false);
    }
    if (step.breakpoint) {
        writer.key("breakpoint");
        writer.boolean(true);
    }
    if (!step.note.empty()) {
        writer.key("note");
        writer.string(step.note);
    }
    writer.end_object();
}

// Non-null exactly for the kinds whose head ends in an open list key, so the two functions have to
// change together. The pointer refers into `step`.
const std::vector<model::Step>* first_list(const model::Step& step) {
    if (const auto* repeat = std::get_if<model::StepKind::Repeat>(&step.kind.data))
        return &repeat->body;
    if (const auto* test = std::get_if<model::StepKind::If>(&step.kind.data)) return &test->then;
    return nullptr;
}

// Writes step lists with a work list of its own: a record built in code may
// nest deeper than the call stack would allow.
template <class Writer>
void write_steps_to(Writer& writer, std::span<const model::Step> steps,
                    const model::Step* single = nullptr) {
    // One array that has been begun but not ended. `next` is the index of the next step to write,
    // and `is_then` marks a list that must be followed by its owner's "else".
    struct Open {
        std::span<const model::Step> list;
        std::size_t next;
        const model::Step* owner;  // null for the outermost list
        bool is_then;
    };
    std::vector<Open> open;
    // With `single` set, one bare step is written and `steps` is ignored; otherwise the whole list
    // is written as an array.
    if (single == nullptr) {
        writer.begin_array();
        open.push_back({steps, 0, nullptr, false});
    } else {
        write_step_head(writer, *single);
        if (const auto* list = first_list(*single)) {
            writer.begin_array();
            open.push_back({*list, 0, single, single->kind.kind() == model::StepKind::Kind::If});
        } else {
            write_step_tail(writer, *single);
        }
    }
    // For a list holding one If with then = [A] and else = []: the If's head is written and its
    // then list pushed, A is written, the end of that list opens "else", which is empty and ends
    // at once, and only then does the If's tail follow.
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.list.size()) {
            writer.end_array();
            // Copied because pop_back destroys the entry `top` refers to.
            const Open done = top;
            open.pop_back();
            if (done.owner == nullptr) continue;
            if (done.is_then) {
                const auto& test = std::get<model::StepKind::If>(done.owner->kind.data);
                writer.key("else");
                writer.begin_array();
                // Pushed with is_then false, so that the end of this list leads to the owner's
                // tail and not to a second "else".
                open.push_back({test.else_, 0, done.owner, false});
                continue;
            }
            write_step_tail(writer, *done.owner);
            continue;
        }
        // `next` moves on before the push below, which may reallocate `open` and leave `top`
        // dangling. `step` refers into the list's own storage and stays valid.
        const model::Step& step = top.list[top.next++];
        write_step_head(writer, step);
        if (const auto* list = first_list(step)) {
            writer.begin_array();
            open.push_back({*list, 0, &step, step.kind.kind() == model::StepKind::Kind::If});
        } else {
            write_step_tail(writer, step);
        }
    }
}

}  // namespace

JsonResult<model::StepKind> step_kind_from_entries(JsonEntries entries, std::uint32_t depth) {
    // The tag is looked up before anything else is read, because "body", "cell" and "id" sort
    // before "type" and mean nothing until the kind is known.
    const auto tag = std::find_if(entries.begin(), entries.end(),
                                  [](const auto& entry) { return entry.first == "type"; });
    if (tag == entries.end()) return std::unexpected(value_error(missing_field("type")));
    auto kind = read_kind_tag(tag->second);
    if (!kind) return std::unexpected(std::move(kind.error()));
    switch (*kind) {
        case model::StepKind::Kind::Command:
            return read_command(entries);
        case model::StepKind::Kind::Repeat:
            return read_repeat(entries, depth);
        case model::StepKind::Kind::If:
            return read_if(entries, depth);
        case model::StepKind::Kind::Stop:
            break;
    }
    return read_stop_step(entries);
}

JsonResult<model::Step> step_from_json_value(nlohmann::json value) {
    return read_step(value, 1);
}

// Works on the caller's value in place and leaves it taken apart, unlike step_from_json_value,
// which consumes its own parameter.
JsonResult<std::vector<model::Step>> steps_from_json_value(nlohmann::json& value) {
    return read_step_list(value, 1);
}

void write_step_list(JsonWriter& writer, std::span<const model::Step> steps) {
    write_steps_to(writer, steps);
}

void write_step_list(JsonValueWriter& writer, std::span<const model::Step> steps) {
    write_steps_to(writer, steps);
}

void write_step(JsonWriter& writer, const model::Step& step) {
    write_steps_to(writer, {}, &step);
}

void write_step(JsonValueWriter& writer, const model::Step& step) {
    write_steps_to(writer, {}, &step);
}

}  // namespace calvix::engine
