// engine/json_format/filter_records.cpp — filter criteria and their entries.
#include "engine/json_format/filter_records.h"

#include <string>
#include <utility>

#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/theme_records.h"

namespace calvix::engine {

namespace {

using Criterion = model::FilterCriterion;
using Kind = Criterion::Kind;

// Reads and writes filter criteria as an object with one key, the name of the criterion's kind,
// whose value is that kind's data. Reading goes from the variant head to read_criterion_data,
// which picks the reader for the kind, and then to the end of the variant. Writing visits the
// stored alternative with CriterionWriter, which has one overload per kind. Column criteria wrap
// this in a list of pairs, a column number followed by its criterion.
constexpr auto kKindNames = enum_names(Kind{});
// The position of a name in this list is cast to Kind when reading, while writing takes the name
// from model::enum_text. The two sources have to agree for a written criterion to be read again.
constexpr EnumShape kCriterion{"FilterCriterion", kKindNames};

// A condition is an array of exactly two texts, and write_condition writes them in the same order.
// They are kept as they stand, with no check of their content here.
JsonResult<Criterion::Condition> read_condition(JsonReader& reader) {
    Criterion::Condition condition;
    auto status = read_pair(
        reader, [&] { return assign(condition.first, reader.read_text()); },
        [&] { return assign(condition.second, reader.read_text()); });
    return finish_record(std::move(status), std::move(condition));
}

JsonResult<std::vector<std::string>> read_texts(JsonReader& reader) {
    return read_list<std::string>(reader, [&] { return reader.read_text(); });
}

// The conditional evaluates just one branch, so one value is consumed for each key. Field 0 is the
// list of texts, and the other key holds the flag for blanks.
JsonResult<Criterion> read_values(JsonReader& reader) {
    Criterion::Values values;
    auto status = read_record(reader, keys::kValuesCriterion, [&](std::size_t field) {
        return field == 0 ? assign(values.values, read_texts(reader))
                          : assign(values.blanks, reader.read_bool());
    });
    return finish_record(std::move(status), Criterion{std::move(values)});
}

// The first condition is required in form, the second may be empty. The flag that joins them is
// read in either case, so it keeps its value even when there is no second condition.
JsonResult<Criterion> read_custom(JsonReader& reader) {
    Criterion::Custom custom;
    auto status = read_record(reader, keys::kCustomCriterion, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(custom.a, read_condition(reader));
            case 1:
                return read_optional(reader, custom.b, [&] { return read_condition(reader); });
            default:
                return assign(custom.and_, reader.read_bool());
        }
    });
    return finish_record(std::move(status), Criterion{std::move(custom)});
}

// The count is taken as an unsigned 32-bit number with no further limit here, so 0 is accepted, as
// is a percent count above 100.
JsonResult<Criterion> read_top10(JsonReader& reader) {
    Criterion::Top10 top;
    auto status = read_record(reader, keys::kTop10Criterion, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(top.bottom, reader.read_bool());
            case 1:
                return assign(top.percent, reader.read_bool());
            default:
                return assign(top.count, reader.read_u32());
        }
    });
    return finish_record(std::move(status), Criterion{top});
}

// The set is plain text and the id may be empty, which stays distinct from id 0. Both branches of
// the conditional must have the same type, JsonStatus.
JsonResult<Criterion> read_icon(JsonReader& reader) {
    Criterion::Icon icon;
    auto status = read_record(reader, keys::kIconCriterion, [&](std::size_t field) {
        return field == 0 ? assign(icon.set, reader.read_text())
                          : read_optional(reader, icon.id, [&] { return reader.read_u32(); });
    });
    return finish_record(std::move(status), Criterion{std::move(icon)});
}

// FillColor and FontColor hold the same data and differ only in type, so the caller names the
// alternative. It can't be deduced from the reader.
template <class Variant>
JsonResult<Criterion> read_color_match(JsonReader& reader) {
    auto color = read_color(reader);
    if (!color) return std::unexpected(std::move(color.error()));
    return Criterion{Variant{*color}};
}

// Expects the reader to stand at the variant's value, with the name already consumed, and leaves
// the end of the object to read_filter_criterion.
JsonResult<Criterion> read_criterion_data(JsonReader& reader, Kind kind) {
    switch (kind) {
        case Kind::Values:
            return read_values(reader);
        case Kind::Custom:
            return read_custom(reader);
        case Kind::Top10:
            return read_top10(reader);
        case Kind::AboveAverage: {
            auto above = reader.read_bool();
            if (!above) return std::unexpected(std::move(above.error()));
            return Criterion{Criterion::AboveAverage{*above}};
        }
        case Kind::FillColor:
            return read_color_match<Criterion::FillColor>(reader);
        case Kind::FontColor:
            return read_color_match<Criterion::FontColor>(reader);
        // Icon leaves the switch and is read by the last line, so the function ends in a return on
        // every path. There is no default, which lets a compiler warn when a new kind has no case.
        case Kind::Icon:
            break;
    }
    return read_icon(reader);
}

// Affects only the wording of the error for a bare name: "FillColor" alone asks for a newtype
// variant, "Top10" alone for a struct variant. The kinds listed here carry a single value and not
// a record of named fields.
bool is_newtype(Kind kind) noexcept {
    return kind == Kind::AboveAverage || kind == Kind::FillColor || kind == Kind::FontColor;
}

template <class Writer>
void write_condition(Writer& writer, const Criterion::Condition& condition) {
    writer.begin_array();
    writer.string(condition.first);
    writer.string(condition.second);
    writer.end_array();
}

// Visitor for the criterion's variant that writes the value after the kind's key. An alternative
// without an overload stops std::visit from compiling, so a new kind can't be forgotten here. It
// keeps a reference to the writer and is meant to live only for the one visit.
template <class Writer>
struct CriterionWriter {
    Writer& writer;

    void operator()(const Criterion::Values& values) const {
        writer.begin_object();
        writer.key("values");
        writer.begin_array();
        for (const std::string& text : values.values) writer.string(text);
        writer.end_array();
        writer.key("blanks");
        writer.boolean(values.blanks);
        writer.end_object();
    }
    void operator()(const Criterion::Custom& custom) const {
        writer.begin_object();
        writer.key("a");
        write_condition(writer, custom.a);
        writer.key("b");
        // The key has been written by now, so a value must follow in both cases; null stands for
        // no second condition.
        if (custom.b) {
            write_condition(writer, *custom.b);
        } else {
            writer.null();
        }
        // The member is called and_ because "and" is a reserved word in C++; the JSON key has no
        // underscore.
        writer.key("and");
        writer.boolean(custom.and_);
        writer.end_object();
    }
    void operator()(const Criterion::Top10& top) const {
        writer.begin_object();
        writer.key("bottom");
        writer.boolean(top.bottom);
        writer.key("percent");
        writer.boolean(top.percent);
        writer.key("count");
        writer.u64(top.count);
        writer.end_object();
    }
    // These three kinds write a bare value without an object around it, for example
    // {"AboveAverage": true}, which matches the direct reads in read_criterion_data.
    void operator()(const Criterion::AboveAverage& above) const { writer.boolean(above.above); }
    void operator()(const Criterion::FillColor& fill) const { write_color(writer, fill.color); }
    void operator()(const Criterion::FontColor& font) const { write_color(writer, font.color); }
    void operator()(const Criterion::Icon& icon) const {
        writer.begin_object();
        writer.key("set");
        writer.string(icon.set);
        writer.key("id");
        if (icon.id) {
            writer.u64(*icon.id);
        } else {
            writer.null();
        }
        writer.end_object();
    }
};

template <class Writer>
void write_criterion_to(Writer& writer, const Criterion& criterion) {
    writer.begin_object();
    // Key and value both come from the same criterion, the name through kind() and the data
    // through the visit, so they have to describe the same alternative.
    writer.key(model::enum_text(criterion.kind()));
    std::visit(CriterionWriter<Writer>{writer}, criterion.data);
    writer.end_object();
}

// Each element is a pair such as [2, {"AboveAverage": true}]. The list order is kept, and a column
// that occurs twice is written twice.
template <class Writer>
void write_criteria_to(Writer& writer, const std::vector<model::ColumnCriterion>& list) {
    writer.begin_array();
    for (const auto& [column, criterion] : list) {
        writer.begin_array();
        writer.u64(column);
        write_criterion_to(writer, criterion);
        writer.end_array();
    }
    writer.end_array();
}

}  // namespace

// Unlike a trendline kind, a criterion has no bare form: every kind needs data, so a name outside
// an object is refused.
JsonResult<model::FilterCriterion> read_filter_criterion(JsonReader& reader) {
    auto head = read_variant_head(reader, kCriterion);
    if (!head) return std::unexpected(std::move(head.error()));
    const auto kind = static_cast<Kind>(head->index);
    if (!head->in_object) {
        // A bare name: the variant's data is missing.
        return std::unexpected(reader.error(
            invalid_type("unit variant", is_newtype(kind) ? "newtype variant" : "struct variant")));
    }
    // The data has to be consumed before end_variant can find the end of the object. On failure
    // the error is returned as it is and the end is not looked for.
    auto criterion = read_criterion_data(reader, kind);
    if (!criterion) return criterion;
    if (auto ok = end_variant(reader); !ok) return std::unexpected(std::move(ok.error()));
    return criterion;
}

JsonResult<std::vector<model::ColumnCriterion>> read_column_criteria(JsonReader& reader) {
    return read_list<model::ColumnCriterion>(reader, [&]() -> JsonResult<model::ColumnCriterion> {
        std::uint32_t column = 0;
        // Starts empty, so no placeholder criterion has to be made up before the second half of
        // the pair is read.
        std::optional<model::FilterCriterion> criterion;
        auto status = read_pair(
            reader, [&] { return assign(column, reader.read_u32()); },
            [&] { return assign(criterion, read_filter_criterion(reader)); });
        // Must come before the dereference below: after a failed pair the optional may still be
        // empty.
        if (!status) return std::unexpected(std::move(status.error()));
        return model::ColumnCriterion{column, std::move(*criterion)};
    });
}

void write_filter_criterion(JsonWriter& writer, const model::FilterCriterion& criterion) {
    write_criterion_to(writer, criterion);
}
void write_filter_criterion(JsonValueWriter& writer, const model::FilterCriterion& criterion) {
    write_criterion_to(writer, criterion);
}
void write_column_criteria(JsonWriter& writer, const std::vector<model::ColumnCriterion>& list) {
    write_criteria_to(writer, list);
}
void write_column_criteria(JsonValueWriter& writer,
                           const std::vector<model::ColumnCriterion>& list) {
    write_criteria_to(writer, list);
}

}  // namespace calvix::engine
