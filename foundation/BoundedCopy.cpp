#include "foundation/BoundedCopy.h"

#include <safeclib/safe_lib.h>
#include <safeclib/safe_mem_lib.h>
#include <safeclib/safe_str_lib.h>

int _DV_memcpy(void* dest, std::size_t capacity, const void* source, std::size_t count) {
    return memcpy_s(dest, capacity, source, count);
}

int _DV_strcpy(char* dest, std::size_t capacity, const char* source) {
    return strcpy_s(dest, capacity, source);
}

int _DV_strncpy(char* dest, std::size_t capacity, const char* source, std::size_t count) {
    return strncpy_s(dest, capacity, source, count);
}

int _DV_strcat(char* dest, std::size_t capacity, const char* source) {
    return strcat_s(dest, capacity, source);
}

int _DV_strncat(char* dest, std::size_t capacity, const char* source, std::size_t count) {
    return strncat_s(dest, capacity, source, count);
}
