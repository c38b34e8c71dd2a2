#ifndef VEK_DIAGNOSTICS_CORE_DIAGNOSTICTYPEPROXIES_H
#define VEK_DIAGNOSTICS_CORE_DIAGNOSTICTYPEPROXIES_H

// The member formatters of the diagnostic tree and the number texts that
// decoders publish beside it.
//
// Number text: each element (width W) as "0x" and 2 x W upper-case digits,
// most significant byte first, elements joined by one blank; a trailing
// partial element is ignored, no whole element gives "".

#include <string>

#include "command/payload/TypeProxy.h"

// A member as its bytes taken as characters, exactly size of them (zero
// bytes included). Write stores at most size - 1 characters and a zero.
class StringTypeProxy : public TypeProxy {
public:
    explicit StringTypeProxy(const std::string& typeName) : TypeProxy(typeName) {}
    void Read(const void* data, const unsigned int& size, std::string& out) const override;
    void Write(const void* data, const unsigned int& size, const std::string& text) const override;
};

// Reserved bytes: read as "", written as zeros.
class NullTypeProxy : public TypeProxy {
public:
    explicit NullTypeProxy(const std::string& typeName) : TypeProxy(typeName) {}
    void Read(const void* data, const unsigned int& size, std::string& out) const override;
    void Write(const void* data, const unsigned int& size, const std::string& text) const override;
};

// Adds the twelve formatters of the diagnostic tree ("BYTE" ... "RESERVED
// []") to the factory; a name already listed keeps its formatter.
void registerDiagnosticTypeProxies();

// The number text of size bytes read as elements of T.
template <class T>
std::string toNumberTypeProxyWithSize(const T* values, const unsigned int& size) {
    std::string text;
    NumberArrayTypeProxy<T, true>::text(values, size, text);
    return text;
}

// The number text of one value.
template <class T>
std::string toNumberTypeProxy(const T& value) {
    return toNumberTypeProxyWithSize<T>(&value, sizeof(T));
}

#endif
