// engine/json_format/rule_records.h — conditional formats and data
// validations of a sheet in the JSON form.
//
// A rule is a one-key object naming its variant, whose value holds every
// field of the variant (a second operand of CellIs as null when it has
// none); each rule of variants 0 to 14 carries its own whole `Style`. A
// threshold (`CfValueKind`) is "Min", "Max" or a one-key object with its
// number or formula. Every key of a validation is written; all but "f2" are
// required.
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<model::CfValueKind> read_cf_value_kind(JsonReader& reader);
JsonResult<model::CfRule> read_cf_rule(JsonReader& reader);
void write_cf_rule(JsonWriter& writer, const model::CfRule& rule);
void write_cf_rule(JsonValueWriter& writer, const model::CfRule& rule);

JsonResult<model::CondFormat> read_cond_format(JsonReader& reader);
// A non-finite threshold number fails the save (see JsonWriter::failure).
void write_cond_format(JsonWriter& writer, const model::CondFormat& format);
void write_cond_format(JsonValueWriter& writer, const model::CondFormat& format);

JsonResult<model::Validation> read_validation(JsonReader& reader);
void write_validation(JsonWriter& writer, const model::Validation& validation);
void write_validation(JsonValueWriter& writer, const model::Validation& validation);

}  // namespace calvix::engine
