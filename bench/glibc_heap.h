// bench/glibc_heap.h — whether glibc's allocator serves malloc in this
// program. The benchmarks that count a structure's bytes at the allocator
// read glibc's figures (mallinfo2); with another allocator linked in its
// place (CALVIX_ALLOCATOR), glibc's heap stays empty and those figures would
// say the structure holds nothing, so the counters are left out instead.
#pragma once

#include <dlfcn.h>

#include <cstring>

namespace calvix::bench {

inline bool glibc_serves_malloc() {
    static const bool glibc = [] {
        Dl_info info{};
        void* const found = dlsym(RTLD_DEFAULT, "malloc");
        return found != nullptr && dladdr(found, &info) != 0 && info.dli_fname != nullptr &&
               std::strstr(info.dli_fname, "/libc.so") != nullptr;
    }();
    return glibc;
}

}  // namespace calvix::bench
