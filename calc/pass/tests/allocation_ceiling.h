// calc/pass/tests/allocation_ceiling.h — a failure point for the tests of this
// executable: while an AllocationCeiling lives, every operator new asking for
// more than its bytes throws std::bad_alloc, as it would on a machine with
// that little memory left. Works under the sanitizers too (unlike an
// address-space limit, which their shadow memory defeats).
#pragma once

#include <cstddef>

namespace calvix::calc::testing {

class AllocationCeiling {
  public:
    explicit AllocationCeiling(std::size_t max_bytes) noexcept;
    ~AllocationCeiling();
    AllocationCeiling(const AllocationCeiling&) = delete;
    AllocationCeiling& operator=(const AllocationCeiling&) = delete;

    // Requests refused while this ceiling held.
    std::size_t refused() const noexcept;

  private:
    std::size_t before_;
    std::size_t refused_at_start_;
};

}  // namespace calvix::calc::testing
