// engine/helpers/small_lists.h — small lists and JSON forms the families
// share: an identity matrix, the grand-total items of a pivot, a macro's
// input names and resolved inputs, and a map keyed by cell written as one
// JSON object.
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "core/cell_ref.h"
#include "model/macros/macro.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// Rows first .. end − 1 of the n × n identity matrix (empty when end ≤ first).
std::vector<std::vector<double>> identity_matrix(std::size_t n, std::size_t first, std::size_t end);

// One grand-total column item of a pivot with several value fields.
struct PivotTotalItem {
    std::string label;      // "Total " and the field's name
    std::size_t field = 0;  // the value field's position

    friend bool operator==(const PivotTotalItem&, const PivotTotalItem&) = default;
};
std::vector<PivotTotalItem> pivot_total_items(const std::vector<std::string>& value_fields);

// The names of the macro's declared inputs, in order.
std::vector<std::string> macro_input_names(const model::Macro& macro);

// One input of a macro run, resolved to a range of a sheet.
struct ResolvedInput {
    std::string name;
    std::size_t sheet = 0;
    RangeRef range;
};
// name → the input's reference text: plain A1 on the workbook's active sheet,
// else with the sheet's name (quoted where needed).
nlohmann::json macro_inputs_json(const std::vector<ResolvedInput>& inputs,
                                 const model::Workbook& workbook);

// Writes the map as one JSON object keyed by each cell's A1 text ("B3"), in
// the map's order; the first record that fails stops the writing and its
// error is returned.
template <class Writer, class Record, class WriteRecord>
auto write_cell_keyed_map(Writer& writer, const std::map<CellRef, Record>& map,
                          WriteRecord&& write_record)
    -> std::invoke_result_t<WriteRecord&, Writer&, const Record&> {
    writer.begin_object();
    for (const auto& [cell, record] : map) {
        writer.key(cell.to_a1());
        auto written = write_record(writer, record);
        if (!written) return written;
    }
    writer.end_object();
    return {};
}

}  // namespace calvix::engine
