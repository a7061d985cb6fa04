// core/tests/address_space_cap.h — an address-space limit a little above
// what the test process holds, so that an allocation of more than the room
// left fails as it would on a machine out of memory. Meant for a child
// process (a death test): the limit stays for the rest of the process. The
// sanitizers reserve more address space than any such limit leaves, so the
// tests that use it skip under them.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace calvix::memory_limit {

// The bytes of address space the process holds now.
inline std::uint64_t address_space_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Caps the address space `headroom` bytes above what the process holds;
// false when the system refuses.
inline bool cap_address_space(std::uint64_t headroom) {
    const rlim_t cap = address_space_bytes() + headroom;
    const rlimit limit{cap, cap};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace calvix::memory_limit
