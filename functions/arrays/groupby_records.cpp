// functions/arrays/groupby_records.cpp — prepare_group_records, the filter
// argument, Groups, sorted_distinct_keys and CrossedGroups.
#include "functions/arrays/groupby_records.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "functions/arrays/row_key.h"
#include "functions/arrays/sort_args.h"
#include "functions/arrays/sort_key.h"

namespace calvix::functions {

namespace {

// A blank or a number anywhere in the row makes this false. With no columns it is true.
bool all_texts(const Array& values, std::size_t row) {
    for (std::size_t c = 0; c < values.cols; ++c)
        if (!values.at(row, c).is_text()) return false;
    return true;
}

// The height test comes first because row 1 is read after it. "Sales", "Qty" above 10, 3 gives 3;
// if the second row is all text too, the first is taken as data and the mode is 0. A given mode is
// cast unchecked here, so the caller tests its range beforehand.
int header_mode_of(const Array& values, std::optional<std::int64_t> given) {
    if (given) return static_cast<int>(*given);
    if (values.rows <= 1) return 0;
    return all_texts(values, 0) && !all_texts(values, 1) ? 3 : 0;
}

Value numbered(std::string_view stem, std::size_t n) {
    return Value::text_from_string(std::string(stem) + std::to_string(n));
}

// Whether the filter includes record r.
[[nodiscard]] calvix::Expected<bool, ErrorKind> included(const Array* filter, std::size_t r) {
    if (filter == nullptr) return true;
    // The filter is indexed by its flat position, not by row and column, and position r is the row
    // number in `values`. With a header row, element 0 thus belongs to the header and is not read.
    if (r >= filter->data.size()) return false;
    const Value& flag = filter->data[r];
    if (flag.is_empty()) return false;
    if (flag.is_text()) return std::unexpected(ErrorKind::Value);
    return flag.to_bool();  // an error is itself
}

// is_transparent, together with std::equal_to<>, lets the map be searched with a string_view.
// Hashing through string_view keeps stored keys and searched keys on the same hash.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

}  // namespace

calvix::Expected<GroupInput, ErrorKind> prepare_group_records(
    std::span<const Array* const> key_arrays, const Array& values,
    std::optional<std::int64_t> header_mode, const Array* filter) {
    const std::size_t n = values.rows;
    // Equal heights are what allow one record number to index the key arrays and `values` alike,
    // here and later in Groups.
    for (const Array* keys : key_arrays)
        if (keys->rows != n) return std::unexpected(ErrorKind::Value);
    if (header_mode && (*header_mode < 0 || *header_mode > 3))
        return std::unexpected(ErrorKind::Value);
    // Two independent choices are packed in the mode: 1 and 3 take the first row as headers, 2 and
    // 3 show headers. So 1 drops the row without showing it, and 2 shows made-up names while
    // keeping the first row as data.
    const int mode = header_mode_of(values, header_mode);
    const bool header_row = mode == 1 || mode == 3;

    GroupInput input;
    // Runs on across the key arrays: arrays of 2 and 1 columns give "Field 1" to "Field 3".
    std::size_t field = 0;
    for (const Array* keys : key_arrays) {
        for (std::size_t c = 0; c < keys->cols; ++c) {
            ++field;
            input.key_headers.push_back(header_row ? keys->at(0, c) : numbered("Field ", field));
        }
    }
    for (std::size_t c = 0; c < values.cols; ++c)
        input.value_headers.push_back(header_row ? values.at(0, c) : numbered("Value ", c + 1));
    input.records.reserve(n);
    // Walking upward makes the records ascend, which the grouping classes need to keep record
    // order. The first failing filter element ends the whole call.
    for (std::size_t r = header_row ? 1 : 0; r < n; ++r) {
        const calvix::Expected<bool, ErrorKind> in = included(filter, r);
        if (!in) return std::unexpected(in.error());
        if (*in) input.records.push_back(static_cast<std::uint32_t>(r));
    }
    input.show_headers = mode == 2 || mode == 3;
    return input;
}

calvix::Expected<std::optional<ArrayView>, ErrorKind> read_filter_array(Args args,
                                                                        std::size_t pos) {
    // An empty optional is a success meaning no filter, distinct from the error below;
    // prepare_group_records then gets a null pointer and includes every record.
    if (arg_omitted(args, pos)) return std::optional<ArrayView>();
    calvix::Expected<ArrayView, ErrorKind> filter = working_array(args, pos);
    if (!filter) return std::unexpected(filter.error());
    return std::optional<ArrayView>(std::move(*filter));
}

// Numbers the groups by first appearance, then lays the records out with a counting sort. Records
// 1, 2, 3, 4 with keys b, a, b, a get groups 0, 1, 0, 1, starts_ 0, 2, 4 and by_group_ 1, 3, 2, 4.
// Only a pointer to `keys` is kept, so that array must outlive this object.
Groups::Groups(const Array& keys, std::span<const std::uint32_t> records) : keys_(&keys) {
    std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>> ids;
    group_of_.reserve(records.size());
    std::vector<std::uint32_t> counts;
    std::string key;
    for (std::uint32_t r : records) {
        key.clear();
        for (std::size_t c = 0; c < keys.cols; ++c) append_row_key(key, keys.at(r, c));
        auto found = ids.find(std::string_view(key));
        if (found == ids.end()) {
            // The new id is the size of first_record_ before the push_back below, so the two must
            // stay in this order.
            found = ids.emplace(key, static_cast<std::uint32_t>(first_record_.size())).first;
            first_record_.push_back(r);
            counts.push_back(0);
        }
        group_of_.push_back(found->second);
        ++counts[found->second];
    }
    // One entry more than there are groups, even with no records, so size() is then 0 and does not
    // wrap around.
    starts_.assign(counts.size() + 1, 0);
    for (std::size_t g = 0; g < counts.size(); ++g) starts_[g + 1] = starts_[g] + counts[g];
    by_group_.resize(records.size());
    // The next free place of each group. Filling in the order of `records` keeps each group's
    // records in that order.
    std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < records.size(); ++i) by_group_[next[group_of_[i]]++] = records[i];
}

std::span<const Value> Groups::key(std::size_t group) const noexcept {
    return std::span<const Value>(keys_->data)
        .subspan(first_record_[group] * keys_->cols, keys_->cols);
}

std::span<const std::uint32_t> Groups::records(std::size_t group) const noexcept {
    return std::span<const std::uint32_t>(by_group_).subspan(starts_[group],
                                                             starts_[group + 1] - starts_[group]);
}

std::vector<std::uint32_t> sorted_distinct_keys(const Groups& groups, std::int64_t s) {
    const std::size_t count = groups.size();
    // key(0) below would read a first record that does not exist.
    if (count == 0) return {};
    const std::size_t width = groups.key(0).size();
    // The distinct tuples side by side, so the sort reads them as columns.
    std::vector<Value> tuples;
    // The columns made below point into this vector, so it has to be filled before them and not
    // grow afterwards.
    tuples.reserve(count * width);
    for (std::size_t g = 0; g < count; ++g) {
        const std::span<const Value> key = groups.key(g);
        tuples.insert(tuples.end(), key.begin(), key.end());
    }
    const auto column = [&](std::size_t c, SortOrder order) {
        return KeyColumn{tuples.data() + c, width, count, order, Value()};
    };
    std::vector<KeyColumn> keys;
    // Negating as unsigned keeps the lowest int64 defined, with magnitude 2^63. Zero or a
    // magnitude beyond the width adds no leading column.
    const std::uint64_t magnitude = s < 0 ? 0 - static_cast<std::uint64_t>(s) : s;
    if (magnitude != 0 && magnitude <= width)
        keys.push_back(column(magnitude - 1, s < 0 ? SortOrder{-1} : SortOrder{1}));
    // For s = -2 and three keys the sort columns are 2 descending, then 1, 2, 3 ascending. The
    // repeated column 2 decides nothing, as its ties are already settled.
    for (std::size_t c = 0; c < width; ++c) keys.push_back(column(c, 1));
    return stable_sorted_records(count, keys);
}

CrossedGroups::CrossedGroups(const Groups& rows, const Groups& cols,
                             std::span<const std::uint32_t> records)
    : col_groups_(cols.size()) {
    // Each pair is a cell number and a record; with 3 column groups, row group 2 and column group
    // 1 make cell 7. The number is 64 bits wide because the product of two group numbers can
    // exceed 32. group_of takes the position i, not the record number, so `records` must match the
    // groupings' own list.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> cells;
    cells.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        cells.emplace_back(std::uint64_t(rows.group_of(i)) * col_groups_ + cols.group_of(i),
                           records[i]);
    // Records ascend already, so a stable sort by cell keeps each cell's
    // records in record order.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    by_cell_.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A new cell number opens an entry, so only cells that have records are stored.
        if (i == 0 || cells[i].first != cells[i - 1].first) {
            cell_keys_.push_back(cells[i].first);
            starts_.push_back(static_cast<std::uint32_t>(i));
        }
        by_cell_.push_back(cells[i].second);
    }
    // Closes the last cell, so records() can read starts_[i + 1] for every stored cell.
    starts_.push_back(static_cast<std::uint32_t>(cells.size()));
}

std::span<const std::uint32_t> CrossedGroups::records(std::uint32_t row_group,
                                                      std::uint32_t col_group) const {
    // col_group must be below the number of column groups: with 3 of them, (0, 3) would be the
    // same number as (1, 0).
    const std::uint64_t cell = std::uint64_t(row_group) * col_groups_ + col_group;
    const auto at = std::lower_bound(cell_keys_.begin(), cell_keys_.end(), cell);
    if (at == cell_keys_.end() || *at != cell) return {};
    const std::size_t i = static_cast<std::size_t>(at - cell_keys_.begin());
    return std::span<const std::uint32_t>(by_cell_).subspan(starts_[i],
                                                            starts_[i + 1] - starts_[i]);
}

}  // namespace calvix::functions
