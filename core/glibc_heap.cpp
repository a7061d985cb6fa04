// core/glibc_heap.cpp — which library the program's malloc comes from.
#include "core/glibc_heap.h"

#include <dlfcn.h>

#include <cstring>

namespace calvix {

bool glibc_serves_malloc() noexcept {
    static const bool glibc = [] {
        Dl_info info{};
        void* const found = dlsym(RTLD_DEFAULT, "malloc");
        return found != nullptr && dladdr(found, &info) != 0 && info.dli_fname != nullptr &&
               std::strstr(info.dli_fname, "/libc.so") != nullptr;
    }();
    return glibc;
}

}  // namespace calvix
