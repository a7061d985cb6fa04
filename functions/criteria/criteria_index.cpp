// functions/criteria/criteria_index.cpp — building the buckets of a
// CriteriaIndex and finding a criterion's bucket.
#include "functions/criteria/criteria_index.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/general_format.h"
#include "core/unicode.h"
#include "core/value_convert.h"

namespace calvix::functions {

namespace {

// The folded characters of a text as bytes: an ASCII character as itself,
// any other as 0xFF and its four bytes, so equal folded sequences give
// equal keys whichever way they were written.
std::string folded_key(std::string_view text) {
    std::string key;
    key.reserve(text.size());
    // The loop has no increment of its own: next_code_point moves i past the character it reads.
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = fold_char(next_code_point(text, i));
        if (c < 0x80) {
            key.push_back(static_cast<char>(c));
        } else {
            // No ASCII byte equals 0xFF, so read from the left a key splits in only one way into
            // single bytes and five-byte groups, and different folded texts cannot share a key.
            key.push_back('\xFF');
            char bytes[4];
            std::memcpy(bytes, &c, 4);
            key.append(bytes, 4);
        }
    }
    return key;
}

// A number's bucket: its 15-digit rounding, both zeros alike. None for NaN,
// which the criterion's ordering treats as equal to every number.
std::optional<std::string> number_key(double x) {
    if (std::isnan(x)) return std::nullopt;
    // Numbers that differ only past the 15th digit share a bucket: 0.1 + 0.2 and 0.3 both round to
    // 0.3.
    double r = round_15_significant(x);
    // The key is made of raw bits, and -0.0 and 0.0 differ in their sign bit although they compare
    // equal.
    if (r == 0) r = 0.0;
    const auto bits = std::bit_cast<std::uint64_t>(r);
    std::string key(8, '\0');
    std::memcpy(key.data(), &bits, 8);
    return key;
}

// Takes only a boolean or an error. The leading letter keeps the two kinds apart within the one
// Scalar family.
std::string scalar_key(const Value& v) {
    if (v.is_bool()) return v.as_bool() ? "b1" : "b0";
    return std::string("e") + static_cast<char>(static_cast<std::uint8_t>(v.as_error()) + 1);
}

}  // namespace

std::optional<CriteriaFamily> criteria_family(const Criterion& c) noexcept {
    // The index holds filled cells only, so a criterion that blanks also meet would lose positions
    // here.
    if (c.matches_blank || c.op != CompareOp::Eq) return std::nullopt;
    switch (c.kind) {
        case CriterionKind::Text:
            // A wildcard pattern can match many different texts, so no single key stands for it.
            if (c.has_wildcard) return std::nullopt;
            return CriteriaFamily::Text;
        case CriterionKind::Number:
            return CriteriaFamily::Number;
        case CriterionKind::Bool:
        case CriterionKind::Error:
            return CriteriaFamily::Scalar;
        case CriterionKind::LongText:
        case CriterionKind::OperatorOnly:
            break;
    }
    return std::nullopt;
}

// Works in two passes: the walk gives each key a bucket number and records (bucket, position)
// pairs, then a counting sort lays the positions out bucket by bucket. Ascending order within a
// bucket relies on the walk visiting positions in ascending order.
CriteriaIndex::CriteriaIndex(CriteriaFamily family, FilledCells cells) : family_(family) {
    cells([&](std::uint32_t position, const Value& cell) {
        if (!usable_) return false;
        // An array cell is tested by its first element; a nested array
        // never matches.
        Value scalar;
        const Value* v = &cell;
        if (cell.is_array()) {
            scalar = cell.to_scalar();
            if (scalar.is_array()) return true;
            v = &scalar;
        }
        switch (family_) {
            case CriteriaFamily::Text:
                if (v->is_text()) add(folded_key(v->as_text()), position);
                return true;
            case CriteriaFamily::Number: {
                std::optional<double> n;
                if (v->is_number()) {
                    n = v->as_number();
                } else if (v->is_text()) {
                    // Text that reads as a number joins that number's bucket, so the text "5"
                    // becomes a candidate for the criterion 5.
                    n = text_to_number_1900(v->as_text());
                    if (!n) return true;
                } else {
                    return true;
                }
                const std::optional<std::string> key = number_key(*n);
                if (!key) {
                    // A NaN cell would belong in every bucket, so a single one disables the whole
                    // index and stops the walk; candidates then gives none and the callers fall
                    // back to other ways.
                    usable_ = false;
                    return false;
                }
                add(*key, position);
                return true;
            }
            case CriteriaFamily::Scalar:
                if (v->is_bool() || v->is_error()) add(scalar_key(*v), position);
                return true;
        }
        return true;
    });
    // Group the positions by bucket, keeping them ascending within each.
    offsets_.assign(ids_.size() + 1, 0);
    // Counts go one slot up so that the running sum turns them into start offsets. Pairs (0,2),
    // (1,5), (0,9) give counts 0,2,1, then offsets 0,2,3 and positions 2,9,5.
    for (const auto& [bucket, position] : pending_) ++offsets_[bucket + 1];
    for (std::size_t b = 1; b < offsets_.size(); ++b) offsets_[b] += offsets_[b - 1];
    positions_.resize(pending_.size());
    // A copy of the starts serves as write cursors, leaving offsets_ intact for lookups.
    std::vector<std::uint32_t> next(offsets_.begin(), offsets_.end() - 1);
    for (const auto& [bucket, position] : pending_) positions_[next[bucket]++] = position;
    pending_.clear();
    pending_.shrink_to_fit();
}

void CriteriaIndex::add(const std::string& key, std::uint32_t position) {
    // A new key takes the current map size as its id, so ids run from 0 without gaps and can index
    // offsets_.
    const auto [it, fresh] = ids_.try_emplace(key, static_cast<std::uint32_t>(ids_.size()));
    (void)fresh;
    pending_.emplace_back(it->second, position);
}

// None means the index cannot answer; an empty span means that no cell matches. The span points
// into positions_, so it must not outlive the index.
std::optional<std::span<const std::uint32_t>> CriteriaIndex::candidates(const Criterion& c) const {
    if (!usable_ || criteria_family(c) != family_) return std::nullopt;
    std::optional<std::string> key;
    switch (family_) {
        case CriteriaFamily::Text:
            key = folded_key(c.text);
            break;
        case CriteriaFamily::Number:
            key = number_key(c.number);
            if (!key) return std::nullopt;
            break;
        case CriteriaFamily::Scalar:
            key = c.kind == CriterionKind::Bool ? scalar_key(Value::boolean(c.logical))
                                                : scalar_key(Value::error(c.error));
            break;
    }
    const auto it = ids_.find(*key);
    if (it == ids_.end()) return std::span<const std::uint32_t>();
    const std::uint32_t b = it->second;
    return std::span<const std::uint32_t>(positions_.data() + offsets_[b],
                                          offsets_[b + 1] - offsets_[b]);
}

const CriteriaIndex& shared_criteria_index(SharedIndexes& shared, const Array& array,
                                           CriteriaFamily family) {
    // The family is part of the lookup key because each family buckets the same array differently.
    return shared.get<CriteriaIndex>(IndexKind::Criteria, static_cast<std::uint64_t>(family), [&] {
        return CriteriaIndex(family, [&](CellVisitor visit) {
            // Positions of the shape beyond the stored data read as empty, so they are left out: a
            // 3 x 2 array with four elements is walked over 0 to 3.
            const std::size_t n = std::min(array.data.size(), array.rows * array.cols);
            for (std::size_t i = 0; i < n; ++i) {
                if (!array.data[i].is_empty() &&
                    !visit(static_cast<std::uint32_t>(i), array.data[i]))
                    return;
            }
        });
    });
}

}  // namespace calvix::functions
