#pragma once

// For tests that look into glibc's heap (mallinfo2, its mapping of large blocks): whether it is
// there to look at. The address sanitizer replaces glibc's allocator with its own.

// Any C library header defines __GLIBC__ on glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define OVERPRINT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVERPRINT_ASAN 1
#endif
#endif
