// functions/criteria/criteria_index.h — CriteriaIndex: the positions of a
// range grouped by what an equality criterion compares, so that a call with
// "=key" visits the rows holding that key instead of every row.
//
// Built over one range (row-major positions) for one family of criteria:
//   - Text: text cells by their folded characters ("abc" and "ABC" share a
//     bucket), for Eq text criteria without wildcards;
//   - Number: number cells, and text cells that read as numbers, by their
//     value rounded to 15 significant digits, for Eq number criteria (the
//     criterion's tolerance never joins numbers whose roundings differ);
//   - Scalar: logicals and error kinds, for Eq logical and error criteria.
// A bucket holds every position that can meet such a criterion, and maybe
// more (two texts whose keys collide): callers still test each candidate with
// criterion_matches, so the index decides nothing on its own. Positions that
// hold nothing (and positions past a short array's data) never meet these
// criteria and are in no bucket.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/value.h"
#include "functions/criteria/criterion.h"
#include "functions/criteria/filled_cells.h"
#include "functions/shared_indexes.h"

namespace calvix::functions {

// Which buckets an index keeps.
enum class CriteriaFamily : std::uint8_t { Text, Number, Scalar };

// The family of index that can narrow `c`, or none (an operator other than
// Eq, a wildcard pattern, the blank criterion, a bare operator).
std::optional<CriteriaFamily> criteria_family(const Criterion& c) noexcept;

class CriteriaIndex {
  public:
    CriteriaIndex(CriteriaFamily family, FilledCells cells);

    // The positions, ascending, that may meet `c` (a criterion of this
    // index's family); none when the index cannot answer for it (a NaN in
    // the range or the criterion leaves numbers to the plain scan).
    std::optional<std::span<const std::uint32_t>> candidates(const Criterion& c) const;

  private:
    void add(const std::string& key, std::uint32_t position);

    CriteriaFamily family_;
    bool usable_ = true;
    // Bucket ids by key while building; positions grouped by bucket after.
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::vector<std::uint32_t> offsets_;
    std::vector<std::uint32_t> positions_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pending_;  // (bucket, position)
};

// The index of `family` over an array's positions, kept in `shared` (built
// on first use).
const CriteriaIndex& shared_criteria_index(SharedIndexes& shared, const Array& array,
                                           CriteriaFamily family);

}  // namespace calvix::functions
