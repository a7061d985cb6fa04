// engine/json_format/workbook_records.cpp — calculation settings, document
// properties, defined names, phonetic text and custom lists.
#include "engine/json_format/workbook_records.h"

#include <array>

#include "engine/json_format/json_enum.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/record_reader.h"

namespace calvix::engine {

namespace {

// Turns the workbook-wide records into JSON and back, one reader and one writer for each record
// that stands alone. A reader passes its key shape to read_record, which calls back with the index
// of a key; the callback reads the value into a local record, and finish_record joins that record
// with the status. Nested readers work the same way: a phonetic string calls the run and props
// readers. Writers stream straight into the JsonWriter and return nothing. Key names, the order in
// the shapes and the index used in each callback have to change together.
constexpr const RecordShape& kBookCalc = keys::kCalcSettings;
constexpr const RecordShape& kBookProps = keys::kDocProps;
constexpr const RecordShape& kDefinedNameShape = keys::kDefinedName;
constexpr const RecordShape& kPhonetic = keys::kPhoneticString;
constexpr const RecordShape& kRun = keys::kPhoneticRun;
constexpr const RecordShape& kBookPhoneticProps = keys::kPhoneticProps;

// Wraps read_optional so that an optional text comes back as one result that assign can store. An
// empty optional inside a successful result means the text is absent; only a failed read gives an
// error.
JsonResult<std::optional<std::string>> book_optional_text(JsonReader& reader) {
    std::optional<std::string> text;
    if (auto ok = read_optional(reader, text, [&] { return reader.read_text(); }); !ok) {
        return std::unexpected(std::move(ok.error()));
    }
    return text;
}

}  // namespace

JsonResult<model::CalcSettings> read_calc_settings(JsonReader& reader) {
    model::CalcSettings calc;
    auto status = read_record(reader, kBookCalc, [&](std::size_t field) -> JsonStatus {
        // The case numbers are positions in kBookCalc, the same order in which write_calc_settings
        // writes its keys: 0 is "mode", 3 is "max_change". Moving a key in one place only would
        // read a value into the wrong member.
        switch (field) {
            case 0:
                return assign(calc.mode, read_enum<model::CalcMode>(reader));
            case 1:
                return assign(calc.iterative, reader.read_bool());
            case 2:
                return assign(calc.max_iterations, reader.read_u32());
            case 3:
                return assign(calc.max_change, reader.read_f64());
            // Index 4, the last key, ends here, and so would any higher index. A key added to the
            // shape therefore needs a case of its own, or its value would be read as this boolean.
            default:
                return assign(calc.precision_as_displayed, reader.read_bool());
        }
    });
    return finish_record(std::move(status), std::move(calc));
}

JsonResult<model::DocProps> read_doc_props(JsonReader& reader) {
    model::DocProps props;
    // All six properties are texts, so a table of member pointers indexed by field replaces a
    // switch: field 2 stores into props.author. The table must have an entry for each key of
    // kBookProps, in the same order, since the index is used without a bounds check.
    std::string* const fields[] = {&props.title,   &props.subject,  &props.author,
                                   &props.company, &props.keywords, &props.description};
    auto status = read_record(reader, kBookProps, [&](std::size_t field) {
        return assign(*fields[field], reader.read_text());
    });
    return finish_record(std::move(status), std::move(props));
}

JsonResult<model::DefinedName> read_defined_name(JsonReader& reader) {
    model::DefinedName name;
    auto status = read_record(reader, kDefinedNameShape, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(name.name, reader.read_text());
            case 1:
                // An absent scope stays an empty optional, which is different from index 0, the
                // first sheet. The index cannot be compared with the number of sheets here,
                // because this reader sees only the one name and not the workbook.
                return read_optional(reader, name.scope, [&] { return reader.read_index(); });
            case 2:
                return assign(name.formula, reader.read_text());
            case 3:
                return assign(name.comment, reader.read_text());
            default:
                return assign(name.hidden, reader.read_bool());
        }
    });
    return finish_record(std::move(status), std::move(name));
}

JsonResult<model::PhoneticRun> read_phonetic_run(JsonReader& reader) {
    model::PhoneticRun run;
    auto status = read_record(reader, kRun, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(run.start, reader.read_u32());
            case 1:
                return assign(run.end, reader.read_u32());
            default:
                return assign(run.text, reader.read_text());
        }
    });
    return finish_record(std::move(status), std::move(run));
}

JsonResult<model::PhoneticProps> read_phonetic_props(JsonReader& reader) {
    model::PhoneticProps props;
    auto status = read_record(reader, kBookPhoneticProps, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(props.font_id, reader.read_u32());
            case 1:
                // The optional text arrives inside a result, so assign handles it like a plain
                // value, and an error in it ends the record.
                return assign(props.kind, book_optional_text(reader));
            default:
                return assign(props.alignment, book_optional_text(reader));
        }
    });
    return finish_record(std::move(status), std::move(props));
}

JsonResult<model::PhoneticString> read_phonetic_string(JsonReader& reader) {
    model::PhoneticString phonetic;
    auto status = read_record(reader, kPhonetic, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(phonetic.text, reader.read_text());
            case 1:
                // Each run is a full record with its own shape, so an error inside one run fails
                // the list and with it the whole phonetic string.
                return assign(phonetic.runs, read_list<model::PhoneticRun>(reader, [&] {
                                  return read_phonetic_run(reader);
                              }));
            default:
                // Props as a whole are optional, apart from the optional texts inside them: props
                // may be present with neither kind nor alignment set.
                return read_optional(reader, phonetic.props,
                                     [&] { return read_phonetic_props(reader); });
        }
    });
    return finish_record(std::move(status), std::move(phonetic));
}

// The outer read_list collects the lists and the inner one the texts of each. For example,
// [["a","b"],["c"]] gives two vectors, of sizes 2 and 1.
JsonResult<std::vector<std::vector<std::string>>> read_custom_lists(JsonReader& reader) {
    return read_list<std::vector<std::string>>(
        reader, [&] { return read_list<std::string>(reader, [&] { return reader.read_text(); }); });
}

void write_calc_settings(JsonWriter& writer, const model::CalcSettings& calc) {
    writer.begin_object();
    writer.key("mode");
    write_enum(writer, calc.mode);
    writer.key("iterative");
    writer.boolean(calc.iterative);
    writer.key("max_iterations");
    writer.u64(calc.max_iterations);
    writer.key("max_change");
    // The text names this record in the failure message when the value is not finite, which JSON
    // has no number for.
    writer.number(calc.max_change, "the calculation settings");
    writer.key("precision_as_displayed");
    writer.boolean(calc.precision_as_displayed);
    writer.end_object();
}

void write_doc_props(JsonWriter& writer, const model::DocProps& props) {
    writer.begin_object();
    // Same order as the pointer table in read_doc_props. Pointers avoid copying the texts, and an
    // empty property is still written, as an empty string.
    const std::pair<std::string_view, const std::string*> fields[] = {
        {"title", &props.title},       {"subject", &props.subject},
        {"author", &props.author},     {"company", &props.company},
        {"keywords", &props.keywords}, {"description", &props.description},
    };
    for (const auto& [key, value] : fields) {
        writer.key(key);
        writer.string(*value);
    }
    writer.end_object();
}

void write_defined_name(JsonWriter& writer, const model::DefinedName& name) {
    writer.begin_object();
    writer.key("name");
    writer.string(name.name);
    writer.key("scope");
    // The key is already written, so a value has to follow in both cases: scope 2 gives 2, and a
    // name without a scope gives null.
    if (name.scope) {
        writer.u64(*name.scope);
    } else {
        writer.null();
    }
    writer.key("formula");
    writer.string(name.formula);
    writer.key("comment");
    writer.string(name.comment);
    writer.key("hidden");
    writer.boolean(name.hidden);
    writer.end_object();
}

// Unlike the scope of a defined name, absent optional parts are left out here, key and all,
// instead of being written as null. The runs array is written even when it is empty.
void write_phonetic_string(JsonWriter& writer, const model::PhoneticString& phonetic) {
    writer.begin_object();
    writer.key("text");
    writer.string(phonetic.text);
    writer.key("runs");
    writer.begin_array();
    for (const model::PhoneticRun& run : phonetic.runs) {
        writer.begin_object();
        writer.key("start");
        writer.u64(run.start);
        writer.key("end");
        writer.u64(run.end);
        writer.key("text");
        writer.string(run.text);
        writer.end_object();
    }
    writer.end_array();
    if (phonetic.props) {
        writer.key("props");
        writer.begin_object();
        writer.key("font_id");
        writer.u64(phonetic.props->font_id);
        // Key and value are written under the same test, since a key without a value would break
        // the object. Props with neither text still give an object holding font_id.
        if (phonetic.props->kind) {
            writer.key("kind");
            writer.string(*phonetic.props->kind);
        }
        if (phonetic.props->alignment) {
            writer.key("alignment");
            writer.string(*phonetic.props->alignment);
        }
        writer.end_object();
    }
    writer.end_object();
}

void write_custom_lists(JsonWriter& writer, const std::vector<std::vector<std::string>>& lists) {
    writer.begin_array();
    for (const auto& list : lists) {
        writer.begin_array();
        for (const std::string& item : list) writer.string(item);
        writer.end_array();
    }
    writer.end_array();
}

}  // namespace calvix::engine
