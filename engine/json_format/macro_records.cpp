// engine/json_format/macro_records.cpp — a macro definition, its inputs and
// its output rule from JSON values and to the writers; the size check.
#include "engine/json_format/macro_records.h"

#include <array>

#include "core/json_value.h"
#include "engine/json_format/json_enum.h"
#include "engine/json_format/json_value_reader.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/json_writer.h"
#include "engine/json_format/macro_step_records.h"
#include "model/limits.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using Rule = KeyRule;

// The position of a key here is the field number that macro_from_json_value switches on:
// "shortcut" is field 3, "steps" field 5. Inserting or moving a key means renumbering the cases
// there.
constexpr std::array<RecordKey, 8> kMacroKeys{{
    {"v", Rule::Default},
    {"name", Rule::Default},
    {"description", Rule::Default},
    {"shortcut", Rule::Default},
    {"inputs", Rule::Default},
    {"steps", Rule::Default},
    {"output", Rule::Default},
    {"permissions", Rule::Default},
}};
constexpr RecordShape kMacro{"Macro", kMacroKeys};

// Positions match the cases of named_input_from_json_value, so "rows" is field 2 and "nonEmpty"
// field 6. keys::kNamedInput lists the same names in the same order.
constexpr std::array<RecordKey, 8> kInputKeys{{
    {"name", Rule::Default},
    {"kind", Rule::Default},
    {"rows", Rule::Default},
    {"cols", Rule::Default},
    {"header", Rule::Default},
    {"colTypes", Rule::Default},
    {"nonEmpty", Rule::Default},
    {"defaultRef", Rule::Default},
}};
constexpr RecordShape kInput{"NamedInput", kInputKeys};

// output_rule_from_json_value tests for field 0 alone and reads any other field as "onConflict",
// so a third key would need a branch of its own there.
constexpr std::array<RecordKey, 2> kOutputKeys{{
    {"anchor", Rule::Default},
    {"onConflict", Rule::Default},
}};
constexpr RecordShape kOutput{"OutputRule", kOutputKeys};

// Null for none, else a string.
JsonResult<std::optional<std::string>> optional_text(Json& value) {
    // Null is a successful read that yields an empty optional, which keeps "no text" apart from
    // the error returned for a value that value_text refuses.
    if (value.is_null()) return std::optional<std::string>();
    auto text = value_text(value);
    if (!text) return std::unexpected(std::move(text.error()));
    return std::optional<std::string>(std::move(*text));
}

// [least, most]: exactly two unsigned 32-bit numbers.
JsonResult<model::CountBounds> read_bounds(const Json& value) {
    if (!value.is_array()) return std::unexpected(value_wrong_type(value, json_type::kPair));
    // Length is settled before any element is read: [1, 2, 3] stops here, [1] at the next test.
    // Past both, value[0] and value[1] exist, which the const operator[] relies on because it does
    // not check the index.
    if (value.size() > 2) return std::unexpected(value_error(too_many_elements(value.size())));
    if (value.size() < 2)
        return std::unexpected(value_error(invalid_length(value.size(), json_type::kPair)));
    model::CountBounds bounds;
    if (auto ok = assign(bounds.least, value_u32(value[0])); !ok)
        return std::unexpected(std::move(ok.error()));
    if (auto ok = assign(bounds.most, value_u32(value[1])); !ok)
        return std::unexpected(std::move(ok.error()));
    // The two numbers are not compared with each other here, so [5, 2] reads as least 5 and most
    // 2.
    return bounds;
}

// Writes the two-element array that read_bounds expects, least first; the order alone tells the
// numbers apart.
template <class Writer>
void write_bounds(Writer& writer, const model::CountBounds& bounds) {
    writer.begin_array();
    writer.u64(bounds.least);
    writer.u64(bounds.most);
    writer.end_array();
}

template <class Writer>
void write_output_to(Writer& writer, const model::OutputRule& output) {
    writer.begin_object();
    // An unset anchor leaves the key out instead of writing null. The reader takes both: the key
    // is not required, and optional_text turns null into an empty optional.
    if (output.anchor) {
        writer.key("anchor");
        writer.string(*output.anchor);
    }
    writer.key("onConflict");
    write_enum(writer, output.onConflict);
    writer.end_object();
}

template <class Writer>
void write_input_to(Writer& writer, const model::NamedInput& input) {
    writer.begin_object();
    writer.key("name");
    writer.string(input.name);
    writer.key("kind");
    write_enum(writer, input.kind);
    writer.key("rows");
    write_bounds(writer, input.rows);
    writer.key("cols");
    write_bounds(writer, input.cols);
    writer.key("header");
    writer.boolean(input.header);
    writer.key("colTypes");
    writer.begin_array();
    for (const model::ColType type : input.colTypes) write_enum(writer, type);
    writer.end_array();
    writer.key("nonEmpty");
    writer.boolean(input.nonEmpty);
    if (input.defaultRef) {
        writer.key("defaultRef");
        writer.string(*input.defaultRef);
    }
    writer.end_object();
}

// One body serves both writers, so the JSON text and the JSON value get the same members in the
// same order. A new member of the macro needs a write here, a key in kMacroKeys and a case in
// macro_from_json_value; with the write alone, the reader's table would not know the key.
template <class Writer>
void write_macro_to(Writer& writer, const model::Macro& macro) {
    writer.begin_object();
    writer.key("v");
    writer.u64(macro.v);
    writer.key("name");
    writer.string(macro.name);
    writer.key("description");
    writer.string(macro.description);
    if (macro.shortcut) {
        writer.key("shortcut");
        writer.string(*macro.shortcut);
    }
    writer.key("inputs");
    writer.begin_array();
    for (const model::NamedInput& input : macro.inputs) write_input_to(writer, input);
    writer.end_array();
    writer.key("steps");
    write_step_list(writer, macro.steps);
    writer.key("output");
    write_output_to(writer, macro.output);
    writer.key("permissions");
    writer.begin_array();
    for (const std::string& id : macro.permissions) writer.string(id);
    writer.end_array();
    writer.end_object();
}

// `write` receives the value writer and the record. The callers pass generic lambdas because the
// write functions are overloaded by writer type, and a bare overloaded name could not be deduced
// as the `Write` argument.
template <class Record, class Write>
Json built_value(const Record& record, Write write) {
    JsonValueWriter writer;
    write(writer, record);
    return writer.take();
}

}  // namespace

JsonResult<model::OnConflict> on_conflict_from_json_value(const nlohmann::json& value) {
    return value_enum<model::OnConflict>(value);
}

// Takes the value by value, so the field readers may empty its parts without touching the caller's
// copy, unless the caller moved it in.
JsonResult<model::OutputRule> output_rule_from_json_value(nlohmann::json value) {
    model::OutputRule output;
    auto status = read_value_record(value, kOutput, [&](std::size_t field, Json& v) -> JsonStatus {
        if (field == 0) return assign(output.anchor, optional_text(v));
        return assign(output.onConflict, on_conflict_from_json_value(v));
    });
    return finish_record(std::move(status), std::move(output));
}

JsonResult<model::NamedInput> named_input_from_json_value(nlohmann::json value) {
    model::NamedInput input;
    auto status = read_value_record(value, kInput, [&](std::size_t field, Json& v) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(input.name, value_text(v));
            case 1:
                return assign(input.kind, value_enum<model::InputKind>(v));
            case 2:
                return assign(input.rows, read_bounds(v));
            case 3:
                return assign(input.cols, read_bounds(v));
            case 4:
                return assign(input.header, value_bool(v));
            case 5:
                return assign(input.colTypes, value_list<model::ColType>(v, [](const Json& e) {
                                  return value_enum<model::ColType>(e);
                              }));
            case 6:
                return assign(input.nonEmpty, value_bool(v));
            // Stands for field 7, "defaultRef". A key added to the end of kInputKeys would also
            // arrive here until it has a case of its own.
            default:
                return assign(input.defaultRef, optional_text(v));
        }
    });
    return finish_record(std::move(status), std::move(input));
}

JsonResult<model::Macro> macro_from_json_value(nlohmann::json value) {
    model::Macro macro;
    auto status = read_value_record(value, kMacro, [&](std::size_t field, Json& v) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(macro.v, value_u32(v));
            case 1:
                return assign(macro.name, value_text(v));
            case 2:
                return assign(macro.description, value_text(v));
            case 3:
                return assign(macro.shortcut, optional_text(v));
            case 4:
                return assign(macro.inputs, value_list<model::NamedInput>(v, [](Json& e) {
                                  // Each element is moved into the nested reader, which takes its
                                  // argument by value; this spares a deep copy of the input. The
                                  // element must not be read afterwards.
                                  return named_input_from_json_value(std::move(e));
                              }));
            case 5:
                return assign(macro.steps, steps_from_json_value(v));
            case 6:
                // Moved for the same reason as the inputs: `v` is used up once the output rule has
                // been read from it.
                return assign(macro.output, output_rule_from_json_value(std::move(v)));
            // Stands for field 7, "permissions", a list in which every element has to read as
            // text; the ids are not looked up here.
            default:
                return assign(macro.permissions,
                              value_list<std::string>(v, [](Json& e) { return value_text(e); }));
        }
    });
    return finish_record(std::move(status), std::move(macro));
}

void write_macro(JsonWriter& writer, const model::Macro& macro) {
    write_macro_to(writer, macro);
}

void write_macro(JsonValueWriter& writer, const model::Macro& macro) {
    write_macro_to(writer, macro);
}

void write_output_rule(JsonWriter& writer, const model::OutputRule& output) {
    write_output_to(writer, output);
}

void write_output_rule(JsonValueWriter& writer, const model::OutputRule& output) {
    write_output_to(writer, output);
}

nlohmann::json to_json_value(const model::Macro& macro) {
    return built_value(macro, [](auto& w, const auto& r) { write_macro(w, r); });
}

nlohmann::json to_json_value(const model::Step& step) {
    return built_value(step, [](auto& w, const auto& r) { write_step(w, r); });
}

nlohmann::json to_json_value(const model::OutputRule& output) {
    return built_value(output, [](auto& w, const auto& r) { write_output_rule(w, r); });
}

// Gives a bare JSON string, the form on_conflict_from_json_value reads back, not an object around
// it.
nlohmann::json to_json_value(model::OnConflict policy) {
    return std::string(model::enum_text(policy));
}

std::string macro_json_text(const model::Macro& macro) {
    return to_json_value(macro).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

calvix::Expected<void, std::string> check_macro_size(const model::Macro& macro) {
    // Runs before the JSON value is built, so an invalid macro returns the message of validate()
    // and is not measured at all.
    if (auto valid = macro.validate(); !valid) return valid;
    const nlohmann::json value = to_json_value(macro);
    // Size is tested before depth, so a macro over both limits reports the size. Both comparisons
    // are strict: exactly kMacroJsonChars characters, or exactly kMacroJsonDepth levels, still
    // passes.
    if (json_compact_size(value).chars > model::kMacroJsonChars) {
        return std::unexpected("This macro is too large to keep in the workbook (" +
                               std::to_string(model::kMacroJsonChars) + " characters at most).");
    }
    if (json_depth(value) > model::kMacroJsonDepth) {
        return std::unexpected("This macro nests too deeply to keep in the workbook (" +
                               std::to_string(model::kMacroJsonDepth) +
                               " levels of lists and objects at most).");
    }
    return {};
}

}  // namespace calvix::engine
