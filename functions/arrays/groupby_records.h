// functions/arrays/groupby_records.h — the records GROUPBY and PIVOTBY
// summarise: the header rows read or made up, the filter applied, the
// records gathered into groups by key text, and the groups' output order.
//
// A record is a row number of the values array; its key tuple is the same
// row of a key array (row_fields, or PIVOTBY's col_fields). Groups are kept
// in the order their first records come, each with its records in record
// order, so nothing depends on the order of a hash table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"

namespace calvix::functions {

struct GroupInput {
    // One per column of the key arrays in order, then one per column of
    // values: the header row's cells, or "Field n" and "Value n".
    std::vector<Value> key_headers;
    std::vector<Value> value_headers;
    // The included records, ascending.
    std::vector<std::uint32_t> records;
    bool show_headers = false;
};

// Every key array as tall as `values` (else #VALUE!); the header mode
// (field_headers 0-3, else #VALUE!; when not given, 3 if the first row of
// values is all text and the second is not, else 0); the records after the
// header row that the filter includes (a missing or blank filter element
// excludes, a text is #VALUE!, an error is itself, anything else is read
// as a logical).
[[nodiscard]] calvix::Expected<GroupInput, ErrorKind> prepare_group_records(
    std::span<const Array* const> key_arrays, const Array& values,
    std::optional<std::int64_t> header_mode, const Array* filter);

// The filter_array at `pos`: none when absent or omitted, an error is
// itself, any other value (a blank cell too) a 1 x 1 array.
[[nodiscard]] calvix::Expected<std::optional<ArrayView>, ErrorKind> read_filter_array(
    Args args, std::size_t pos);

// The records gathered by the key text of their rows of `keys`.
class Groups {
  public:
    Groups(const Array& keys, std::span<const std::uint32_t> records);

    std::size_t size() const noexcept { return starts_.size() - 1; }
    // The group's key tuple: the row of its first record.
    std::span<const Value> key(std::size_t group) const noexcept;
    // The group's records, in record order.
    std::span<const std::uint32_t> records(std::size_t group) const noexcept;
    // The group of the i-th record given to the constructor.
    std::uint32_t group_of(std::size_t i) const noexcept { return group_of_[i]; }

  private:
    const Array* keys_;
    std::vector<std::uint32_t> group_of_;
    std::vector<std::uint32_t> first_record_;
    std::vector<std::uint32_t> starts_;    // group g's records: [starts_[g], starts_[g+1])
    std::vector<std::uint32_t> by_group_;  // the records, group after group
};

// The groups in output order for the signed sort number s: with
// 1 <= |s| <= the key width, by key column |s| (descending when s < 0),
// ties by all key columns ascending; otherwise by all key columns
// ascending. Stable: groups equal throughout keep their first-record order.
std::vector<std::uint32_t> sorted_distinct_keys(const Groups& groups, std::int64_t s);

// The cells where two groupings of the same records cross (PIVOTBY's row
// and column groups): the records whose pair of groups is the same share
// one cell.
class CrossedGroups {
  public:
    // `records` as given to both groupings.
    CrossedGroups(const Groups& rows, const Groups& cols, std::span<const std::uint32_t> records);
    // The records of the cell, in record order; empty when none.
    std::span<const std::uint32_t> records(std::uint32_t row_group, std::uint32_t col_group) const;

  private:
    std::size_t col_groups_;
    std::vector<std::uint64_t> cell_keys_;  // sorted row_group * col_groups + col_group
    std::vector<std::uint32_t> starts_;
    std::vector<std::uint32_t> by_cell_;
};

}  // namespace calvix::functions
