// engine/json_format/pivot_records.cpp — a pivot table's calculated field.
#include "engine/json_format/pivot_records.h"

#include <array>

#include "engine/json_format/record_reader.h"

namespace calvix::engine {

namespace {

constexpr std::array<RecordKey, 2> kCalcFieldKeys{{
    {"name", KeyRule::Default},
    {"formula", KeyRule::Default},
}};
constexpr RecordShape kCalcField{"PivotCalcField", kCalcFieldKeys};

}  // namespace

JsonResult<model::PivotCalcField> read_pivot_calc_field(JsonReader& reader) {
    model::PivotCalcField field;
    auto status = read_record(reader, kCalcField, [&](std::size_t index) {
        return assign(index == 0 ? field.name : field.formula, reader.read_text());
    });
    return finish_record(std::move(status), std::move(field));
}

void write_pivot_calc_field(JsonWriter& writer, const model::PivotCalcField& field) {
    writer.begin_object();
    writer.key("name");
    writer.string(field.name);
    writer.key("formula");
    writer.string(field.formula);
    writer.end_object();
}

}  // namespace calvix::engine
