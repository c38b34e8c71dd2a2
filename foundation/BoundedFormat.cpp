#include "foundation/BoundedFormat.h"

#include <cstdarg>

#include <safeclib/safe_lib.h>
#include <safeclib/safe_str_lib.h>

int _DV_sprintf(char* dest, std::size_t capacity, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = vsprintf_s(dest, capacity, format, arguments);
    va_end(arguments);
    return written;
}
