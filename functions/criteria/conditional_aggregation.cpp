// functions/criteria/conditional_aggregation.cpp — masks, selections and
// counts of the conditional aggregates.
#include "functions/criteria/conditional_aggregation.h"

#include <optional>
#include <span>

#include "functions/criteria/array_shape.h"
#include "functions/criteria/criteria_index.h"
#include "functions/criteria/criterion.h"
#include "functions/criteria/joint_selection.h"
#include "functions/criteria/sorted_numbers.h"

namespace calvix::functions {

namespace {

const Value kBlank;

// Cell i (row-major) of an array; a position beyond its data reads as Empty.
const Value& cell_at(const Array& a, std::size_t i) noexcept {
    return i < a.data.size() ? a.data[i] : kBlank;
}

// One cell taken into a selection: a number is appended; an error is
// returned, and ends the selection with it as the result; anything else is
// passed over.
std::optional<ErrorKind> take_cell(const Value& v, std::vector<double>& out) {
    if (v.is_number()) out.push_back(v.as_number());
    if (v.is_error()) return v.as_error();
    return std::nullopt;
}

[[nodiscard]] calvix::Expected<std::vector<double>, ErrorKind> take_numbers_masked(
    const Array& values, const std::vector<std::uint8_t>& mask) {
    std::vector<double> out;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == 0) continue;
        if (const auto failure = take_cell(cell_at(values, i), out))
            return std::unexpected(*failure);
    }
    return out;
}

// The numbers and the first error at the given positions, ascending.
[[nodiscard]] calvix::Expected<std::vector<double>, ErrorKind> take_numbers_at(
    const Array& values, const std::vector<std::uint32_t>& positions) {
    std::vector<double> out;
    for (const std::uint32_t p : positions) {
        if (const auto failure = take_cell(cell_at(values, p), out))
            return std::unexpected(*failure);
    }
    return out;
}

// The mean of a selection the sorted view gave, as mean_of of its numbers
// gives it.
FnResult mean_of(const calvix::Expected<NumberSelection, ErrorKind>& selected) {
    if (!selected) return selected.error();
    if (selected->count == 0) return ErrorKind::Div0;
    return selected->sum / static_cast<double>(selected->count);
}

FnResult mean_of(const calvix::Expected<std::vector<double>, ErrorKind>& numbers) {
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

namespace {

// One range position of an *IFS call as the workers read it: an array (a
// single value as a 1 x 1 one) or cells walked where they are stored.
class IfsRange {
  public:
    explicit IfsRange(const IfsArg& arg)
        : stored_(arg.stored), array_(value_as_array(arg.stored ? Value() : *arg.value)) {}

    std::size_t rows() const noexcept { return stored_ ? stored_->rows : array_.rows(); }
    std::size_t cols() const noexcept { return stored_ ? stored_->cols : array_.cols(); }
    // The array, for the shared indexes and the tests at single positions;
    // null for stored cells.
    const Array* array() const noexcept { return stored_ ? nullptr : &array_.array(); }

    // Clears the mask where the criterion fails; positions already clear
    // are not tested again.
    void narrow(const Criterion& criterion, std::vector<std::uint8_t>& mask) const {
        if (!stored_) {
            const Array& cells = array_.array();
            for (std::size_t i = 0; i < mask.size(); ++i) {
                if (mask[i] != 0 && !criterion_matches(criterion, cell_at(cells, i))) mask[i] = 0;
            }
            return;
        }
        if (criterion_matches(criterion, kBlank)) {
            // Blank positions pass: only the filled cells can fail.
            stored_->filled([&](std::uint32_t i, const Value& v) {
                if (mask[i] != 0 && !criterion_matches(criterion, v)) mask[i] = 0;
                return true;
            });
            return;
        }
        // Blank positions fail: a filled cell that passes is marked 2, and
        // every position not marked is cleared after the walk.
        stored_->filled([&](std::uint32_t i, const Value& v) {
            if (mask[i] != 0 && criterion_matches(criterion, v)) mask[i] = 2;
            return true;
        });
        for (std::uint8_t& m : mask) m = m == 2 ? 1 : 0;
    }

    // The numbers at the set positions, row-major; the first error there
    // ends it.
    [[nodiscard]] calvix::Expected<std::vector<double>, ErrorKind> take_numbers(
        const std::vector<std::uint8_t>& mask) const {
        if (!stored_) return take_numbers_masked(array_.array(), mask);
        std::vector<double> out;
        std::optional<ErrorKind> failure;
        stored_->filled([&](std::uint32_t i, const Value& v) {
            if (mask[i] != 0) failure = take_cell(v, out);
            return !failure;
        });
        if (failure) return std::unexpected(*failure);
        return out;
    }

  private:
    const StoredCells* stored_;
    ArrayView array_;
};

bool arg_ragged(const IfsArg& arg) noexcept {
    return arg.stored == nullptr && is_ragged(*arg.value);
}

// The ranges and compiled criteria of the pairs from argument `first` on,
// checked in argument order: #VALUE! for no pair or an unpaired range, a
// ragged array, a range of another shape, or (with exactly one pair) a
// criterion text over 255 units.
struct IfsPairs {
    std::vector<IfsRange> ranges;
    std::vector<Criterion> criteria;
};

[[nodiscard]] calvix::Expected<IfsPairs, ErrorKind> compile_pairs(std::span<const IfsArg> args,
                                                                  std::size_t first,
                                                                  std::size_t rows,
                                                                  std::size_t cols) {
    const std::size_t n = first < args.size() ? args.size() - first : 0;
    if (n == 0 || n % 2 != 0) return std::unexpected(ErrorKind::Value);
    for (std::size_t pair = first; pair < args.size(); pair += 2) {
        if (arg_ragged(args[pair])) return std::unexpected(ErrorKind::Value);
    }
    IfsPairs pairs;
    for (std::size_t pair = first; pair < args.size(); pair += 2) {
        IfsRange range(args[pair]);
        if (range.rows() != rows || range.cols() != cols) return std::unexpected(ErrorKind::Value);
        const Value& criterion = *args[pair + 1].value;
        if (n == 2) {
            calvix::Expected<Criterion, ErrorKind> checked = criterion_from_value(criterion);
            if (!checked) return std::unexpected(checked.error());
            pairs.criteria.push_back(std::move(*checked));
        } else {
            pairs.criteria.push_back(criterion_from_value_cut(criterion));
        }
        pairs.ranges.push_back(std::move(range));
    }
    return pairs;
}

std::vector<std::uint8_t> plain_mask(const IfsPairs& pairs, std::size_t size) {
    std::vector<std::uint8_t> mask(size, 1);
    for (std::size_t k = 0; k < pairs.ranges.size(); ++k)
        pairs.ranges[k].narrow(pairs.criteria[k], mask);
    return mask;
}

// The candidates of one criterion over one range from the pass's shared
// index of that range, or none.
std::optional<std::span<const std::uint32_t>> shared_candidates(const Criterion& criterion,
                                                                const Array& range,
                                                                EvalContext* context) {
    if (context == nullptr) return std::nullopt;
    const std::optional<CriteriaFamily> family = criteria_family(criterion);
    if (!family) return std::nullopt;
    SharedIndexes* shared = context->shared_indexes(range);
    if (shared == nullptr) return std::nullopt;
    return shared_criteria_index(*shared, range, *family).candidates(criterion);
}

// The pass's sorted view of a range (an array it shares, read as its stored
// elements), built only for a criterion it may answer; null otherwise.
const SortedNumbers* shared_sorted(const Criterion& criterion, const Value& range,
                                   EvalContext* context) {
    if (context == nullptr || !SortedNumbers::may_answer(criterion) || !range.is_array() ||
        is_ragged(range) || range.as_array().has_rest())
        return nullptr;
    SharedIndexes* shared = context->shared_indexes(range.as_array());
    if (shared == nullptr) return nullptr;
    return &shared_sorted_numbers(*shared, range.as_array());
}

// The positions, ascending, where every pair holds, found through the
// smallest bucket any shared index offers; none when no pair has one (or a
// range is read where it is stored).
std::optional<std::vector<std::uint32_t>> indexed_matches(const IfsPairs& pairs,
                                                          EvalContext* context) {
    for (const IfsRange& range : pairs.ranges) {
        if (range.array() == nullptr) return std::nullopt;
    }
    std::optional<std::span<const std::uint32_t>> narrowest;
    for (std::size_t k = 0; k < pairs.ranges.size(); ++k) {
        const auto found = shared_candidates(pairs.criteria[k], *pairs.ranges[k].array(), context);
        if (found && (!narrowest || found->size() < narrowest->size())) narrowest = found;
    }
    if (!narrowest) return std::nullopt;
    // A bucket may hold more than its criterion accepts: every pair is
    // tested at every candidate.
    std::vector<std::uint32_t> out;
    for (const std::uint32_t p : *narrowest) {
        bool all = true;
        for (std::size_t k = 0; k < pairs.ranges.size() && all; ++k)
            all = criterion_matches(pairs.criteria[k], cell_at(*pairs.ranges[k].array(), p));
        if (all) out.push_back(p);
    }
    return out;
}

std::vector<IfsArg> as_ifs_args(Args args) {
    std::vector<IfsArg> out;
    out.reserve(args.size());
    for (const FunctionArg& a : args) out.push_back(IfsArg{&a.value, nullptr});
    return out;
}

// The selection of the pairs from argument `first` on over the joint walk of
// every range (the value range, when given, at argument 0).
[[nodiscard]] calvix::Expected<JointSelection, ErrorKind> joint_pairs_selection(
    const IfsPairs& pairs, std::size_t first, bool values, std::size_t rows, std::size_t cols,
    const JointFilledCells& joint) {
    std::vector<JointCriterion> criteria;
    criteria.reserve(pairs.criteria.size());
    for (std::size_t k = 0; k < pairs.criteria.size(); ++k)
        criteria.push_back(
            JointCriterion{static_cast<std::uint32_t>(first + 2 * k), &pairs.criteria[k]});
    return joint_selection(criteria, values ? std::optional<std::uint32_t>(0) : std::nullopt, rows,
                           cols, joint);
}

[[nodiscard]] calvix::Expected<std::vector<double>, ErrorKind> ifs_numbers(
    std::span<const IfsArg> args, EvalContext* context, const JointFilledCells* joint) {
    if (args.empty() || arg_ragged(args[0])) return std::unexpected(ErrorKind::Value);
    const IfsRange values(args[0]);
    calvix::Expected<IfsPairs, ErrorKind> pairs =
        compile_pairs(args, 1, values.rows(), values.cols());
    if (!pairs) return std::unexpected(pairs.error());
    if (joint != nullptr) {
        calvix::Expected<JointSelection, ErrorKind> selected =
            joint_pairs_selection(*pairs, 1, true, values.rows(), values.cols(), *joint);
        if (!selected) return std::unexpected(selected.error());
        return std::move(selected->numbers);
    }
    if (values.array() != nullptr) {
        if (const auto matches = indexed_matches(*pairs, context))
            return take_numbers_at(*values.array(), *matches);
    }
    return values.take_numbers(plain_mask(*pairs, values.rows() * values.cols()));
}

[[nodiscard]] calvix::Expected<double, ErrorKind> ifs_count(std::span<const IfsArg> args,
                                                            EvalContext* context,
                                                            const JointFilledCells* joint) {
    if (args.empty()) return std::unexpected(ErrorKind::Value);
    const IfsRange first(args[0]);
    calvix::Expected<IfsPairs, ErrorKind> pairs =
        compile_pairs(args, 0, first.rows(), first.cols());
    if (!pairs) return std::unexpected(pairs.error());
    if (joint != nullptr) {
        calvix::Expected<JointSelection, ErrorKind> selected =
            joint_pairs_selection(*pairs, 0, false, first.rows(), first.cols(), *joint);
        if (!selected) return std::unexpected(selected.error());
        return static_cast<double>(selected->count);
    }
    if (const auto matches = indexed_matches(*pairs, context))
        return static_cast<double>(matches->size());
    if (pairs->ranges.size() == 1 && first.array() != nullptr)
        if (const SortedNumbers* sorted =
                shared_sorted(pairs->criteria[0], *args[0].value, context))
            if (const std::optional<std::uint64_t> count = sorted->count(pairs->criteria[0]))
                return static_cast<double>(*count);
    std::size_t count = 0;
    for (std::uint8_t m : plain_mask(*pairs, first.rows() * first.cols())) count += m;
    return static_cast<double>(count);
}

// The selection of SUMIFS or AVERAGEIFS whose one criteria range is its
// value range, the very array, as the pass's sorted view of it gives it;
// none when there is no such view or it cannot answer.
std::optional<calvix::Expected<NumberSelection, ErrorKind>> ifs_sorted(
    std::span<const IfsArg> args, EvalContext* context, const JointFilledCells* joint) {
    if (joint != nullptr || args.size() != 3 || args[0].value == nullptr ||
        args[1].value == nullptr || !args[0].value->is_array() || !args[1].value->is_array() ||
        &args[0].value->as_array() != &args[1].value->as_array())
        return std::nullopt;
    const calvix::Expected<Criterion, ErrorKind> criterion = criterion_from_value(*args[2].value);
    if (!criterion) return std::nullopt;
    const SortedNumbers* sorted = shared_sorted(*criterion, *args[0].value, context);
    if (sorted == nullptr) return std::nullopt;
    return sorted->numbers(*criterion);
}

Value reduced(const calvix::Expected<std::vector<double>, ErrorKind>& numbers,
              double (*reduce)(const std::vector<double>&) noexcept) {
    if (!numbers) return Value::error(numbers.error());
    return finish_result(reduce(*numbers));
}

}  // namespace

calvix::Expected<std::vector<std::uint8_t>, ErrorKind> ifs_mask(Args args, std::size_t first,
                                                                std::size_t rows,
                                                                std::size_t cols) {
    const std::vector<IfsArg> ifs = as_ifs_args(args);
    calvix::Expected<IfsPairs, ErrorKind> pairs = compile_pairs(ifs, first, rows, cols);
    if (!pairs) return std::unexpected(pairs.error());
    return plain_mask(*pairs, rows * cols);
}

calvix::Expected<std::vector<double>, ErrorKind> ifs_matching_numbers(Args args,
                                                                      EvalContext* context) {
    return ifs_numbers(as_ifs_args(args), context, nullptr);
}

calvix::Expected<double, ErrorKind> countifs_count(Args args, EvalContext* context) {
    return ifs_count(as_ifs_args(args), context, nullptr);
}

Value ifs_call(IfsWalk kind, std::span<const IfsArg> args, EvalContext* context,
               const JointFilledCells* joint) {
    switch (kind) {
        case IfsWalk::Sum:
            if (const auto sorted = ifs_sorted(args, context, joint)) {
                if (!*sorted) return Value::error(sorted->error());
                return finish_result((*sorted)->sum);
            }
            return reduced(ifs_numbers(args, context, joint), sum_in_order);
        case IfsWalk::Average:
            if (const auto sorted = ifs_sorted(args, context, joint))
                return finish_result(mean_of(*sorted));
            return finish_result(mean_of(ifs_numbers(args, context, joint)));
        case IfsWalk::Max:
            return reduced(ifs_numbers(args, context, joint), largest_or_zero);
        case IfsWalk::Min:
            return reduced(ifs_numbers(args, context, joint), smallest_or_zero);
        case IfsWalk::Count: {
            const calvix::Expected<double, ErrorKind> count = ifs_count(args, context, joint);
            if (!count) return Value::error(count.error());
            return Value::number(*count);
        }
        case IfsWalk::None:
            break;
    }
    return Value::error(ErrorKind::Value);
}

Value ifs_call(IfsWalk kind, Args args, EvalContext* context) {
    return ifs_call(kind, std::span<const IfsArg>(as_ifs_args(args)), context);
}

calvix::Expected<double, ErrorKind> countif_count(Args args, EvalContext* context) {
    if (args.size() < 2) return std::unexpected(ErrorKind::Value);
    calvix::Expected<Criterion, ErrorKind> criterion = criterion_from_value(args[1].value);
    if (!criterion) return std::unexpected(criterion.error());
    const Value& range = args[0].value;
    if (!range.is_array()) return criterion_matches(*criterion, range) ? 1.0 : 0.0;
    const Array& cells = range.as_array();
    if (!is_ragged(range)) {
        if (const auto found = shared_candidates(*criterion, cells, context)) {
            std::size_t count = 0;
            for (const std::uint32_t p : *found)
                count += criterion_matches(*criterion, cells.data[p]) ? 1 : 0;
            return static_cast<double>(count);
        }
    }
    if (const SortedNumbers* sorted = shared_sorted(*criterion, range, context))
        if (const std::optional<std::uint64_t> count = sorted->count(*criterion))
            return static_cast<double>(*count);
    std::size_t count = 0;
    for (const Value& cell : cells.data) count += criterion_matches(*criterion, cell) ? 1 : 0;
    return static_cast<double>(count);
}

calvix::Expected<std::vector<double>, ErrorKind> sumif_numbers(Args args, EvalContext* context) {
    if (args.size() < 2) return std::unexpected(ErrorKind::Value);
    calvix::Expected<Criterion, ErrorKind> criterion = criterion_from_value(args[1].value);
    if (!criterion) return std::unexpected(criterion.error());
    if (is_ragged(args[0].value)) return std::unexpected(ErrorKind::Value);
    const ArrayView range = value_as_array(args[0].value);
    const bool own = args.size() < 3 || arg_omitted(args, 2);
    const ArrayView sum_range = own ? range : value_as_array(args[2].value);
    std::vector<double> out;
    // A cell the criterion matches: false ends the walk with `failure` set.
    std::optional<ErrorKind> failure;
    const auto take = [&](std::size_t r, std::size_t c) {
        if (r >= sum_range.rows() || c >= sum_range.cols()) return true;
        failure = take_cell(sum_range.at(r, c), out);
        return !failure;
    };
    const std::size_t cols = range.cols();
    if (const auto found = shared_candidates(*criterion, range.array(), context)) {
        for (const std::uint32_t p : *found) {
            if (criterion_matches(*criterion, range.array().data[p]) && !take(p / cols, p % cols))
                return std::unexpected(*failure);
        }
        return out;
    }
    for (std::size_t r = 0; r < range.rows(); ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            if (criterion_matches(*criterion, range.at(r, c)) && !take(r, c))
                return std::unexpected(*failure);
        }
    }
    return out;
}

std::optional<calvix::Expected<NumberSelection, ErrorKind>> sumif_sorted(Args args,
                                                                         EvalContext* context) {
    if (args.size() < 2 || (args.size() >= 3 && !arg_omitted(args, 2))) return std::nullopt;
    const calvix::Expected<Criterion, ErrorKind> criterion = criterion_from_value(args[1].value);
    if (!criterion) return std::nullopt;
    const SortedNumbers* sorted = shared_sorted(*criterion, args[0].value, context);
    if (sorted == nullptr) return std::nullopt;
    return sorted->numbers(*criterion);
}

FnResult averageif_worker(Args args, EvalContext* context) {
    if (const auto sorted = sumif_sorted(args, context)) return mean_of(*sorted);
    return mean_of(sumif_numbers(args, context));
}

FnResult averageifs_worker(Args args, EvalContext* context) {
    return mean_of(ifs_numbers(as_ifs_args(args), context, nullptr));
}

}  // namespace calvix::functions
