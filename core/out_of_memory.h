// core/out_of_memory.h — what an operation throws when the machine has no
// memory left for it.
//
// Two failures mean the same to the user: an allocation refused
// (std::bad_alloc), and a thread that could not start, which the system
// refuses for want of memory for its stack (std::system_error with
// resource_unavailable_try_again). Both fail the operation at hand with the
// memory message; neither ends the process.
#pragma once

#include <new>
#include <system_error>

namespace calvix {

// Inside a catch block: true when the exception being handled is one of the
// two above.
inline bool out_of_memory_in_flight() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const std::system_error& e) {
        return e.code() == std::errc::resource_unavailable_try_again;
    } catch (...) {
        return false;
    }
}

}  // namespace calvix
