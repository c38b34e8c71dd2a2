#ifndef VEK_COMMAND_PAYLOAD_VIEW_H
#define VEK_COMMAND_PAYLOAD_VIEW_H

// Member access to a raw payload by structure and member name, through the
// structure registry.  Numbers are little-endian at their registered
// offsets.  Every access is checked against the registered member and the
// buffer's length; a refused access changes nothing and returns false (or 0
// or "" for the value forms).
//
//   std::vector<unsigned char> payload(1024);
//   Payload::View ld("LOGICAL_DRIVE_CONFIG", payload.data(), payload.size());
//   ld.set("wBlockSize", 512);
//   ld.at("logicalDriveParamTable").set("wMaxCylinders", 1024);
//
// A view over the process-wide registry registers the catalogue first, so it
// works before the command module has started.

#include "command/payload/StructureRegistry.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Payload {

class View {
public:
    View(const char* structureName, void* buffer, std::size_t length);
    // Read-only view: every write is refused.
    View(const char* structureName, const void* buffer, std::size_t length);
    View(const StructureRegistry& registry, const char* structureName, void* buffer, std::size_t length);
    View(const StructureRegistry& registry, const char* structureName, const void* buffer, std::size_t length);

    // A registered structure over a buffer.  An unknown name gives an
    // invalid view that refuses everything.
    bool valid() const;
    // Registered name and size (empty and 0 when invalid).
    const char* name() const;
    unsigned int size() const;
    unsigned char* data() const { return m_buffer; }
    std::size_t length() const { return m_length; }

    bool has(const char* member) const;
    // Registered offset, size and stored type of a member.
    bool describe(const char* member, unsigned int& offset, unsigned int& size, std::string& type) const;

    // Numbers (BYTE, WORD, DWORD, QWORD members and their arrays).  A value
    // that does not fit the element is refused; the plain forms address
    // element 0.
    bool set(const char* member, std::uint64_t value);
    bool setAt(const char* member, unsigned int index, std::uint64_t value);
    bool get(const char* member, std::uint64_t& value) const;
    bool getAt(const char* member, unsigned int index, std::uint64_t& value) const;
    std::uint64_t value(const char* member) const;
    std::uint64_t valueAt(const char* member, unsigned int index) const;

    // Characters (char members): the text is stored from the first byte and
    // the rest filled with pad; a text longer than the member is refused.
    // text() reads up to the first NUL or the end of the member.
    bool setText(const char* member, const std::string& text, char pad = '\0');
    std::string text(const char* member) const;

    // Raw bytes of any member: count bytes from its first byte, count at most
    // the member's size.
    bool setBytes(const char* member, const void* bytes, std::size_t count);
    bool getBytes(const char* member, void* bytes, std::size_t count) const;
    bool clear(const char* member);

    // Element index of a member whose type is a registered structure, as a
    // view of that structure; invalid when refused.  Its length is what the
    // buffer holds of the element.
    View at(const char* member, unsigned int index = 0) const;

private:
    View();
    void open(const StructureRegistry& registry, const char* structureName, unsigned char* buffer,
              std::size_t length, bool writable);
    const MemberInstance* member(const char* name) const;
    // The member's bytes when they lie inside the buffer, else null.
    unsigned char* place(const MemberInstance* m) const;
    bool numberElement(const char* name, unsigned int index, unsigned char*& at, unsigned int& width) const;

    const StructureRegistry* m_registry;
    unsigned int m_index;
    unsigned char* m_buffer;
    std::size_t m_length;
    bool m_writable;
};

// Width in bytes of a number type name (BYTE, WORD, DWORD, QWORD, with or
// without " []"), 0 for any other type.
unsigned int numberWidth(const std::string& type);
// The type name without a trailing " []".
std::string baseType(const std::string& type);

} // namespace Payload

#endif
