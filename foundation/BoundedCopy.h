#ifndef VEK_FOUNDATION_BOUNDEDCOPY_H
#define VEK_FOUNDATION_BOUNDEDCOPY_H

// Bounded copies into fixed buffers, over the safe C library.
// Each returns the library's error code (0 on success). On a constraint
// violation the destination is cleared as the library does and the default
// (ignoring) constraint handler runs. Capacities above the library's limits
// (32 KiB for texts, 256 MiB for memory) are violations too.

#include <cstddef>

int _DV_memcpy(void* dest, std::size_t capacity, const void* source, std::size_t count);
int _DV_strcpy(char* dest, std::size_t capacity, const char* source);
int _DV_strncpy(char* dest, std::size_t capacity, const char* source, std::size_t count);
int _DV_strcat(char* dest, std::size_t capacity, const char* source);
int _DV_strncat(char* dest, std::size_t capacity, const char* source, std::size_t count);

#endif
