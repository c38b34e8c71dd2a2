#include "command/payload/View.h"

#include "command/payload/Bytes.h"
#include "command/payload/Catalogue.h"

#include <cstring>

namespace Payload {

unsigned int numberWidth(const std::string& type) {
    const std::string base = baseType(type);
    if (base == "BYTE")
        return 1;
    if (base == "WORD")
        return 2;
    if (base == "DWORD")
        return 4;
    if (base == "QWORD")
        return 8;
    return 0;
}

std::string baseType(const std::string& type) {
    if (type.size() >= 3 && type.compare(type.size() - 3, 3, " []") == 0)
        return type.substr(0, type.size() - 3);
    return type;
}

View::View() : m_registry(nullptr), m_index(StructureRegistry::npos), m_buffer(nullptr), m_length(0), m_writable(false) {}

View::View(const char* structureName, void* buffer, std::size_t length) : View() {
    EnsureCatalogueRegistered();
    open(structureRegistry(), structureName, static_cast<unsigned char*>(buffer), length, true);
}

View::View(const char* structureName, const void* buffer, std::size_t length) : View() {
    EnsureCatalogueRegistered();
    open(structureRegistry(), structureName, static_cast<unsigned char*>(const_cast<void*>(buffer)), length, false);
}

View::View(const StructureRegistry& registry, const char* structureName, void* buffer, std::size_t length) : View() {
    open(registry, structureName, static_cast<unsigned char*>(buffer), length, true);
}

View::View(const StructureRegistry& registry, const char* structureName, const void* buffer, std::size_t length)
    : View() {
    open(registry, structureName, static_cast<unsigned char*>(const_cast<void*>(buffer)), length, false);
}

void View::open(const StructureRegistry& registry, const char* structureName, unsigned char* buffer,
                std::size_t length, bool writable) {
    m_registry = &registry;
    m_index = registry.findStructure(structureName);
    m_buffer = buffer;
    m_length = buffer != nullptr ? length : 0;
    m_writable = writable;
}

bool View::valid() const {
    return m_registry != nullptr && m_index != StructureRegistry::npos && m_buffer != nullptr;
}

const char* View::name() const {
    if (m_registry == nullptr || m_index == StructureRegistry::npos)
        return "";
    return m_registry->structureInstances[m_index].name;
}

unsigned int View::size() const {
    if (m_registry == nullptr || m_index == StructureRegistry::npos)
        return 0;
    return m_registry->structureInstances[m_index].size;
}

const MemberInstance* View::member(const char* name) const {
    if (!valid())
        return nullptr;
    return m_registry->findMember(m_index, name);
}

unsigned char* View::place(const MemberInstance* m) const {
    if (m == nullptr || !insideBuffer(m->offset, m->size, m_length))
        return nullptr;
    return m_buffer + m->offset;
}

bool View::has(const char* name) const {
    return member(name) != nullptr;
}

bool View::describe(const char* name, unsigned int& offset, unsigned int& size, std::string& type) const {
    const MemberInstance* m = member(name);
    if (m == nullptr)
        return false;
    offset = m->offset;
    size = m->size;
    type = m->type;
    return true;
}

bool View::numberElement(const char* name, unsigned int index, unsigned char*& at, unsigned int& width) const {
    const MemberInstance* m = member(name);
    unsigned char* bytes = place(m);
    if (bytes == nullptr)
        return false;
    width = numberWidth(m->type);
    if (width == 0 || index >= m->size / width)
        return false;
    at = bytes + static_cast<std::size_t>(index) * width;
    return true;
}

bool View::set(const char* name, std::uint64_t value) {
    return setAt(name, 0, value);
}

bool View::setAt(const char* name, unsigned int index, std::uint64_t value) {
    unsigned char* at = nullptr;
    unsigned int width = 0;
    if (!m_writable || !numberElement(name, index, at, width) || !fitsWidth(value, width))
        return false;
    storeLE(at, width, value);
    return true;
}

bool View::get(const char* name, std::uint64_t& value) const {
    return getAt(name, 0, value);
}

bool View::getAt(const char* name, unsigned int index, std::uint64_t& value) const {
    unsigned char* at = nullptr;
    unsigned int width = 0;
    if (!numberElement(name, index, at, width))
        return false;
    value = loadLE(at, width);
    return true;
}

std::uint64_t View::value(const char* name) const {
    return valueAt(name, 0);
}

std::uint64_t View::valueAt(const char* name, unsigned int index) const {
    std::uint64_t value = 0;
    return getAt(name, index, value) ? value : 0;
}

bool View::setText(const char* name, const std::string& text, char pad) {
    const MemberInstance* m = member(name);
    unsigned char* bytes = place(m);
    if (!m_writable || bytes == nullptr || baseType(m->type) != "char" || text.size() > m->size)
        return false;
    std::memset(bytes, static_cast<unsigned char>(pad), m->size);
    if (!text.empty())
        std::memcpy(bytes, text.data(), text.size());
    return true;
}

std::string View::text(const char* name) const {
    const MemberInstance* m = member(name);
    const unsigned char* bytes = place(m);
    if (bytes == nullptr || baseType(m->type) != "char")
        return "";
    std::size_t n = 0;
    while (n < m->size && bytes[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

bool View::setBytes(const char* name, const void* source, std::size_t count) {
    const MemberInstance* m = member(name);
    unsigned char* bytes = place(m);
    if (!m_writable || bytes == nullptr || count > m->size || (source == nullptr && count > 0))
        return false;
    if (count > 0)
        std::memcpy(bytes, source, count);
    return true;
}

bool View::getBytes(const char* name, void* target, std::size_t count) const {
    const MemberInstance* m = member(name);
    const unsigned char* bytes = place(m);
    if (bytes == nullptr || count > m->size || (target == nullptr && count > 0))
        return false;
    if (count > 0)
        std::memcpy(target, bytes, count);
    return true;
}

bool View::clear(const char* name) {
    const MemberInstance* m = member(name);
    unsigned char* bytes = place(m);
    if (!m_writable || bytes == nullptr)
        return false;
    std::memset(bytes, 0, m->size);
    return true;
}

View View::at(const char* name, unsigned int index) const {
    View element;
    const MemberInstance* m = member(name);
    if (m == nullptr)
        return element;
    const std::string nested = baseType(m->type);
    const unsigned int nestedIndex = m_registry->findStructure(nested.c_str());
    if (nestedIndex == StructureRegistry::npos)
        return element;
    const unsigned int width = m_registry->structureInstances[nestedIndex].size;
    if (width == 0 || index >= m->size / width)
        return element;
    const std::size_t start = m->offset + static_cast<std::size_t>(index) * width;
    if (start >= m_length)
        return element;
    const std::size_t available = m_length - start;
    element.m_registry = m_registry;
    element.m_index = nestedIndex;
    element.m_buffer = m_buffer + start;
    element.m_length = available < width ? available : width;
    element.m_writable = m_writable;
    return element;
}

} // namespace Payload
