#ifndef VEK_FOUNDATION_BOUNDEDFORMAT_H
#define VEK_FOUNDATION_BOUNDEDFORMAT_H

// printf formatting into a fixed buffer, over the safe C library: at most
// capacity bytes, NUL included. Returns the characters written, or a
// negative error code (the destination cleared) on a violation.

#include <cstddef>

int _DV_sprintf(char* dest, std::size_t capacity, const char* format, ...);

#endif
