// functions/criteria/joint_selection.cpp — deciding the positions of an
// ...IFS call row by row from one walk over all its ranges.
#include "functions/criteria/joint_selection.h"

#include <algorithm>
#include <limits>

namespace calvix::functions {

namespace {

const Value kBlank;

// A position's state while its row is open: how many of the criteria that
// refuse a blank a filled cell there has met, or kFailed once any filled
// cell there failed its criterion.
constexpr std::uint8_t kFailed = 255;
static_assert(kMaxJointCriteria < kFailed);

// Rows wider than this are closed by the positions the walk met in them,
// the others decided in bulk as blanks: a row of the whole sheet is 16,384
// positions, and a column of values across it would otherwise cost that
// much for each of its cells.
constexpr std::size_t kDenseRowCols = 64;

class RowSelector {
  public:
    RowSelector(std::span<const JointCriterion> criteria, std::optional<std::uint32_t> value_range,
                std::size_t rows, std::size_t cols)
        : has_values_(value_range.has_value()),
          rows_(rows),
          cols_(cols),
          sparse_(cols > kDenseRowCols),
          state_(cols, 0) {
        std::uint32_t last = value_range.value_or(0);
        for (const JointCriterion& c : criteria) last = std::max(last, c.range);
        roles_.assign(std::size_t{last} + 1, Role{});
        for (const JointCriterion& c : criteria) {
            Role& role = roles_[c.range];
            role.criterion = c.criterion;
            if (c.criterion->kind == CriterionKind::Number && !c.criterion->matches_blank)
                role.numbers.emplace(*c.criterion);
            role.blank_passes = criterion_matches(*c.criterion, kBlank);
            if (!role.blank_passes) ++needed_;
        }
        if (value_range) {
            roles_[*value_range].values = true;
            values_.assign(cols, nullptr);
        }
        if (sparse_) met_.assign(cols, 0);
    }

    // Takes a batch of the walk; false once an error ends the selection.
    bool take(std::span<const JointCell> cells) {
        return sparse_ ? take_cells<true>(cells) : take_cells<false>(cells);
    }

    [[nodiscard]] calvix::Expected<JointSelection, ErrorKind> finish() {
        if (failure_ || !close_rows_to(rows_)) return std::unexpected(*failure_);
        return std::move(selection_);
    }

  private:
    // take's loop; for a sparse shape it also keeps the positions it meets
    // in the open row (a narrow shape's loop keeps nothing more).
    template <bool kSparse>
    bool take_cells(std::span<const JointCell> cells) {
        for (const JointCell& cell : cells) {
            // Out of the shape, or behind the rows already decided: never
            // from a well-formed walk.
            if (cell.row >= rows_ || cell.col >= cols_ || cell.row < decided_) continue;
            if (cell.row != open_row_) {
                if (!close_rows_to(cell.row)) return false;
                open_row_ = cell.row;
            }
            if (cell.range >= roles_.size()) continue;
            if (kSparse && met_[cell.col] == 0) {
                met_[cell.col] = 1;
                touched_.push_back(cell.col);
            }
            const Role& role = roles_[cell.range];
            if (role.values) values_[cell.col] = cell.value;
            if (role.criterion == nullptr) continue;
            std::uint8_t& s = state_[cell.col];
            if (s == kFailed) continue;
            const Value& v = *cell.value;
            const bool matches = role.numbers && v.is_number()
                                     ? role.numbers->matches(v.as_number())
                                     : criterion_matches_fast(*role.criterion, v);
            if (!matches) {
                s = kFailed;
            } else if (!role.blank_passes) {
                ++s;
            }
        }
        return true;
    }

    // Decides the open row and every row before `row` the walk skipped.
    [[gnu::always_inline]] bool close_rows_to(std::size_t row) {
        if (open_row_ != kNone) {
            if (cols_ == 1 && !has_values_) {
                // One column counted: the usual case, kept inline.
                selection_.count += state_[0] == needed_ ? 1 : 0;
                state_[0] = 0;
            } else if (!close_open_row()) {
                return false;
            }
            ++decided_;
        }
        open_row_ = kNone;
        // A skipped row is blank in every range: its positions pass when no
        // criterion refuses a blank, and a blank gives no number.
        if (row > decided_) {
            if (needed_ == 0) selection_.count += (row - decided_) * cols_;
            decided_ = row;
        }
        return true;
    }

    bool close_open_row() {
        if (sparse_) return close_sparse_row();
        if (!has_values_) {
            std::size_t selected = 0;
            for (std::size_t j = 0; j < cols_; ++j) {
                selected += state_[j] == needed_ ? 1 : 0;
                state_[j] = 0;
            }
            selection_.count += selected;
            return true;
        }
        for (std::size_t j = 0; j < cols_; ++j)
            if (!decide(j)) return false;
        return true;
    }

    // Decides position j of the open row with a value range, and clears
    // its state; false once an error there ends the selection.
    bool decide(std::size_t j) {
        const bool selected = state_[j] == needed_;
        state_[j] = 0;
        const Value* v = values_[j];
        values_[j] = nullptr;
        if (!selected) return true;
        ++selection_.count;
        if (v == nullptr) return true;
        if (v->is_number()) selection_.numbers.push_back(v->as_number());
        if (v->is_error()) {
            failure_ = v->as_error();
            return false;
        }
        return true;
    }

    // The open row of a wide shape: the positions no range has a cell in
    // are blank in every range, selected when no criterion refuses a blank
    // and giving no number; the others are decided one by one, left to
    // right.
    bool close_sparse_row() {
        if (needed_ == 0) selection_.count += cols_ - touched_.size();
        if (has_values_) std::sort(touched_.begin(), touched_.end());
        for (const std::uint32_t j : touched_) {
            met_[j] = 0;
            if (has_values_) {
                if (!decide(j)) return false;
                continue;
            }
            selection_.count += state_[j] == needed_ ? 1 : 0;
            state_[j] = 0;
        }
        touched_.clear();
        return true;
    }

    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    // What each range number of the walk is to the call.
    struct Role {
        const Criterion* criterion = nullptr;
        std::optional<NumberCellTest> numbers;  // a Number criterion's test
        bool blank_passes = false;
        bool values = false;
    };

    bool has_values_;
    std::size_t rows_;
    std::size_t cols_;
    bool sparse_;  // wider than kDenseRowCols
    std::vector<Role> roles_;
    std::uint8_t needed_ = 0;
    std::vector<std::uint8_t> state_;
    std::vector<const Value*> values_;
    // For a sparse shape: 1 at the positions of the open row the walk met,
    // and those positions in the order it met them.
    std::vector<std::uint8_t> met_;
    std::vector<std::uint32_t> touched_;
    std::size_t open_row_ = kNone;
    std::size_t decided_ = 0;
    JointSelection selection_;
    std::optional<ErrorKind> failure_;
};

}  // namespace

calvix::Expected<JointSelection, ErrorKind> joint_selection(
    std::span<const JointCriterion> criteria, std::optional<std::uint32_t> value_range,
    std::size_t rows, std::size_t cols, const JointFilledCells& cells) {
    if (criteria.size() > kMaxJointCriteria) return std::unexpected(ErrorKind::Value);
    RowSelector selector(criteria, value_range, rows, cols);
    cells([&](std::span<const JointCell> batch) { return selector.take(batch); });
    return selector.finish();
}

}  // namespace calvix::functions
