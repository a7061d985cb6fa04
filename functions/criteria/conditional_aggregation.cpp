// functions/criteria/conditional_aggregation.cpp — masks, selections and
// counts of the conditional aggregates.
#include "functions/criteria/conditional_aggregation.h"

#include "functions/criteria/array_shape.h"
#include "functions/criteria/criterion.h"

namespace calvix::functions {

namespace {

const Value kBlank;

// Cell i (row-major) of an array; a position beyond its data reads as Empty.
const Value& cell_at(const Array& a, std::size_t i) noexcept {
    return i < a.data.size() ? a.data[i] : kBlank;
}

std::expected<std::vector<double>, ErrorKind> take_numbers(const Array& values,
                                                           const std::vector<std::uint8_t>& mask) {
    std::vector<double> out;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == 0) continue;
        const Value& v = cell_at(values, i);
        if (v.is_number()) {
            out.push_back(v.as_number());
        } else if (v.is_error()) {
            return std::unexpected(v.as_error());
        }
    }
    return out;
}

FnResult mean_of(const std::expected<std::vector<double>, ErrorKind>& numbers) {
    if (!numbers) return numbers.error();
    if (numbers->empty()) return ErrorKind::Div0;
    return sum_in_order(*numbers) / static_cast<double>(numbers->size());
}

}  // namespace

double sum_in_order(const std::vector<double>& numbers) noexcept {
    double sum = -0.0;
    for (double x : numbers) sum += x;
    return sum;
}

double largest_or_zero(const std::vector<double>& numbers) noexcept {
    if (numbers.empty()) return 0.0;
    double best = numbers.front();
    for (double x : numbers) {
        if (x > best) best = x;
    }
    return best;
}

double smallest_or_zero(const std::vector<double>& numbers) noexcept {
    if (numbers.empty()) return 0.0;
    double best = numbers.front();
    for (double x : numbers) {
        if (x < best) best = x;
    }
    return best;
}

std::expected<std::vector<std::uint8_t>, ErrorKind> ifs_mask(Args args, std::size_t first,
                                                             std::size_t rows, std::size_t cols) {
    const std::size_t n = first < args.size() ? args.size() - first : 0;
    if (n == 0 || n % 2 != 0) return std::unexpected(ErrorKind::Value);
    for (std::size_t pair = first; pair < args.size(); pair += 2) {
        if (is_ragged(args[pair].value)) return std::unexpected(ErrorKind::Value);
    }
    std::vector<std::uint8_t> mask(rows * cols, 1);
    for (std::size_t pair = first; pair < args.size(); pair += 2) {
        const ArrayView range = value_as_array(args[pair].value);
        if (range.rows() != rows || range.cols() != cols) return std::unexpected(ErrorKind::Value);
        Criterion criterion;
        if (n == 2) {
            std::expected<Criterion, ErrorKind> checked =
                criterion_from_value(args[pair + 1].value);
            if (!checked) return std::unexpected(checked.error());
            criterion = std::move(*checked);
        } else {
            criterion = criterion_from_value_cut(args[pair + 1].value);
        }
        const Array& cells = range.array();
        for (std::size_t i = 0; i < mask.size(); ++i) {
            if (mask[i] != 0 && !criterion_matches(criterion, cell_at(cells, i))) mask[i] = 0;
        }
    }
    return mask;
}

std::expected<std::vector<double>, ErrorKind> ifs_matching_numbers(Args args) {
    if (args.empty() || is_ragged(args[0].value)) return std::unexpected(ErrorKind::Value);
    const ArrayView values = value_as_array(args[0].value);
    std::expected<std::vector<std::uint8_t>, ErrorKind> mask =
        ifs_mask(args, 1, values.rows(), values.cols());
    if (!mask) return std::unexpected(mask.error());
    return take_numbers(values.array(), *mask);
}

std::expected<double, ErrorKind> countifs_count(Args args) {
    if (args.empty()) return std::unexpected(ErrorKind::Value);
    const ArrayView first = value_as_array(args[0].value);
    std::expected<std::vector<std::uint8_t>, ErrorKind> mask =
        ifs_mask(args, 0, first.rows(), first.cols());
    if (!mask) return std::unexpected(mask.error());
    std::size_t count = 0;
    for (std::uint8_t m : *mask) count += m;
    return static_cast<double>(count);
}

std::expected<double, ErrorKind> countif_count(Args args) {
    if (args.size() < 2) return std::unexpected(ErrorKind::Value);
    std::expected<Criterion, ErrorKind> criterion = criterion_from_value(args[1].value);
    if (!criterion) return std::unexpected(criterion.error());
    const Value& range = args[0].value;
    if (!range.is_array()) return criterion_matches(*criterion, range) ? 1.0 : 0.0;
    std::size_t count = 0;
    for (const Value& cell : range.as_array().data)
        count += criterion_matches(*criterion, cell) ? 1 : 0;
    return static_cast<double>(count);
}

std::expected<std::vector<double>, ErrorKind> sumif_numbers(Args args) {
    if (args.size() < 2) return std::unexpected(ErrorKind::Value);
    std::expected<Criterion, ErrorKind> criterion = criterion_from_value(args[1].value);
    if (!criterion) return std::unexpected(criterion.error());
    if (is_ragged(args[0].value)) return std::unexpected(ErrorKind::Value);
    const ArrayView range = value_as_array(args[0].value);
    const bool own = args.size() < 3 || arg_omitted(args, 2);
    const ArrayView sum_range = own ? range : value_as_array(args[2].value);
    std::vector<double> out;
    for (std::size_t r = 0; r < range.rows(); ++r) {
        for (std::size_t c = 0; c < range.cols(); ++c) {
            if (!criterion_matches(*criterion, range.at(r, c))) continue;
            if (r >= sum_range.rows() || c >= sum_range.cols()) continue;
            const Value& v = sum_range.at(r, c);
            if (v.is_number()) {
                out.push_back(v.as_number());
            } else if (v.is_error()) {
                return std::unexpected(v.as_error());
            }
        }
    }
    return out;
}

FnResult averageif_worker(Args args) {
    return mean_of(sumif_numbers(args));
}

FnResult averageifs_worker(Args args) {
    return mean_of(ifs_matching_numbers(args));
}

}  // namespace calvix::functions
