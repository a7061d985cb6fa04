// engine/json_format/filter_records.h — the filter criterion of one column
// and the [column, criterion] entries of a table's or an autofilter's filter.
//
// A criterion is a one-key object naming its variant; every variant carries
// data, so a bare name is refused. Entries keep their order; a column is an
// offset from the first column of the filtered range.
#pragma once

#include <vector>

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/objects/auto_filter.h"

namespace calvix::engine {

class JsonValueWriter;

JsonResult<model::FilterCriterion> read_filter_criterion(JsonReader& reader);
void write_filter_criterion(JsonWriter& writer, const model::FilterCriterion& criterion);
void write_filter_criterion(JsonValueWriter& writer, const model::FilterCriterion& criterion);

JsonResult<std::vector<model::ColumnCriterion>> read_column_criteria(JsonReader& reader);
void write_column_criteria(JsonWriter& writer, const std::vector<model::ColumnCriterion>& list);
void write_column_criteria(JsonValueWriter& writer,
                           const std::vector<model::ColumnCriterion>& list);

}  // namespace calvix::engine
