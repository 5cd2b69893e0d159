#pragma once
// ZV_EXPORT marks the published classes, functions and variables of the shared libraries.
// They are built with hidden visibility and ZV_COMPILE_LIBRARY defined, which makes the
// marked names visible; a host that includes these headers sees plain declarations.

#if defined(ZV_COMPILE_LIBRARY) && (defined(__GNUC__) || defined(__clang__))
#define ZV_EXPORT __attribute__((visibility("default")))
#else
#define ZV_EXPORT
#endif
