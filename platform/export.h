#pragma once
// ZV_EXPORT marks the published classes, functions and variables of the two shared
// libraries. Both are built with hidden visibility, so everything else stays local.

#if defined(__GNUC__) || defined(__clang__)
#define ZV_EXPORT __attribute__((visibility("default")))
#else
#define ZV_EXPORT
#endif
