/*
 * Converts character and reserved members between raw bytes and text, and ties the type names of
 * the diagnostic tree to their formatters. Once registerDiagnosticTypeProxies has run, a decoder
 * finds a formatter by the member's type name and calls Read. The array names share one formatter
 * with the single name for characters and for reserved bytes, while numbers use a separate array
 * template.
 */
#include "diagnostics/core/DiagnosticTypeProxies.h"

#include <cstring>

#include "command/payload/TypeProxyFactory.h"
#include "foundation/BoundedCopy.h"

void StringTypeProxy::Read(const void* data, const unsigned int& size, std::string& out) const {
    out.clear();
    if (data != nullptr)
        out.assign(static_cast<const char*>(data), size);
}

void StringTypeProxy::Write(const void* data, const unsigned int& size, const std::string& text) const {
    if (data == nullptr || size == 0)
        return;
    char* member = static_cast<char*>(const_cast<void*>(data));
    // One byte is kept for the closing zero: with size 4, "ABC" is copied whole and "ABCDE" is cut
    // to "ABC". The return on size 0 above keeps size - 1 from wrapping round.
    const std::size_t count = text.size() < size ? text.size() : size - 1;
    _DV_strncpy(member, size, text.c_str(), count);
}

void NullTypeProxy::Read(const void*, const unsigned int&, std::string& out) const { out.clear(); }

void NullTypeProxy::Write(const void* data, const unsigned int& size, const std::string&) const {
    if (data != nullptr)
        std::memset(const_cast<void*>(data), 0, size);
}

namespace {

template <class P>
void add(TypeProxyFactory& factory, const char* name) {
    factory.Add(Common::shared_ptr<TypeProxy>(new P(name)));
}

} // namespace

void registerDiagnosticTypeProxies() {
    TypeProxyFactory factory;
    add<NumberTypeProxy<unsigned char, true> >(factory, "BYTE");
    add<NumberTypeProxy<unsigned short, true> >(factory, "WORD");
    add<NumberTypeProxy<unsigned int, true> >(factory, "DWORD");
    add<NumberTypeProxy<unsigned long long, true> >(factory, "QWORD");
    add<NumberArrayTypeProxy<unsigned char, true> >(factory, "BYTE []");
    add<NumberArrayTypeProxy<unsigned short, true> >(factory, "WORD []");
    add<NumberArrayTypeProxy<unsigned int, true> >(factory, "DWORD []");
    add<NumberArrayTypeProxy<unsigned long long, true> >(factory, "QWORD []");
    add<StringTypeProxy>(factory, "char");
    add<StringTypeProxy>(factory, "char []");
    add<NullTypeProxy>(factory, "RESERVED");
    add<NullTypeProxy>(factory, "RESERVED []");
}
