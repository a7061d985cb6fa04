// core/sanitizer_build.h — CALVIX_ADDRESS_SANITIZER and CALVIX_THREAD_SANITIZER,
// defined (as 1) when this translation unit is built with that sanitizer.
//
// GCC says so with __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__; clang only
// through __has_feature. Code that must behave differently under a sanitizer
// (larger stacks, no kept buffers, a test that cannot run there) tests these
// two, so that both compilers' sanitizer builds take the same path.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define CALVIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CALVIX_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define CALVIX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CALVIX_THREAD_SANITIZER 1
#endif
#endif
