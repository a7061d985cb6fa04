// calc/pass/tests/allocation_ceiling.h — failure points for the tests of the
// executables that link it: while an AllocationCeiling lives, every operator
// new asking for more than its bytes throws std::bad_alloc, as it would on a
// machine with that little memory left; refuse_next_allocation refuses one. Works under the
// sanitizers too (unlike an address-space limit, which their shadow memory defeats).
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

// The next operator new of the calling thread throws std::bad_alloc, once:
// a failure at one chosen point (after this call, the first allocation that
// thread makes). `refuse_next_allocation(false)` takes it back when none came.
void refuse_next_allocation(bool refuse = true) noexcept;

}  // namespace calvix::calc::testing
