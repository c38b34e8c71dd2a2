#ifndef VEK_DIAGNOSTICS_CORE_DIAGNOSTICDECODERHELPERS_H
#define VEK_DIAGNOSTICS_CORE_DIAGNOSTICDECODERHELPERS_H

// What the structure decoders share: the drive numbers present below a
// device's storage system, member nodes enriched in place, and the test
// that a device-given extended part lies inside what was received.

#include <cstdint>
#include <string>

#include "command/BMICDevice.h"
#include "core/Device.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "foundation/CompoundList.h"

namespace Operations {

// The decimal number texts of one kind of device, duplicates dropped.
class DriveNumberSet {
public:
    void add(const std::string& number);
    bool has(unsigned int number) const;
    bool empty() const { return m_numbers.size() == 0; }
    const Common::CompoundList& numbers() const { return m_numbers; }

private:
    Common::CompoundList m_numbers{false};
};

// The devices of the type below the device's storage system (empty without one).
DriveNumberSet driveNumbersBelow(Common::shared_ptr<Core::Device> device, const char* type, const char* numberName);
DriveNumberSet logicalDriveSet(Common::shared_ptr<Core::Device> device);
DriveNumberSet physicalDriveSet(Common::shared_ptr<Core::Device> device);

// The tree device of a controller's command access (empty outside a tree).
Common::shared_ptr<Core::Device> deviceOf(BMICDevice& controller);
// A new structure node of that name, appended to parent.
DiagnosticNode appendStructure(DiagnosticNode parent, const char* name);

// Sends the sense to the device. On success appends the structure node of
// that name with its generic members and returns it; on failure appends the
// failure block and returns an empty node.
template <class Sense>
DiagnosticNode senseStructure(ReadDeviceDiagnosticInfo& reader, Sense& sense, BMICDevice& device, const char* name,
                              DiagnosticNode parent) {
    if (!sense(device)) {
        ReadDeviceDiagnosticInfo::ProcessCommandError(name, sense, parent);
        return DiagnosticNode();
    }
    DiagnosticNode structure = appendStructure(parent, name);
    reader.ProcessStructure(name, sense.payload().bytes(), sense.payloadSize(), structure, deviceOf(device));
    return structure;
}

// Sets keys on the structure's member node of that name (in its own map)
// and returns the node for bit and index children; a member
// the structure lacks yields a detached node.
DiagnosticNode enrichMember(DiagnosticNode structure, const char* member, const DiagnosticMap& keys);

// An extended part of count elements of width bytes at offset lies wholly
// inside the received bytes (computed in 64 bits).
bool insideReceived(std::uint64_t offset, std::uint64_t count, std::uint64_t width, std::uint64_t received);

// A member node the registry does not describe, appended to the structure:
// a byte array of that name with its size, offset and value text.
DiagnosticNode extendedMember(DiagnosticNode structure, const char* name, const Core::AttributeValue& size,
                              const Core::AttributeValue& offset, const unsigned char* at, unsigned int bytes);
// The same for a word array: bytes / 2 little-endian words of type "WORD []".
DiagnosticNode extendedWordMember(DiagnosticNode structure, const char* name, const Core::AttributeValue& size,
                                  const Core::AttributeValue& offset, const unsigned char* at, unsigned int bytes);

// A member node built by hand, without offset: its name, type, an 8-bit
// size and the value text, appended to parent.
void handMember(DiagnosticNode parent, const char* name, const char* type, unsigned char size,
                const std::string& value);

// A text member of a structure built by hand: its label, the length of the
// text as size, type "char []" and the text, appended to the structure.
void textMember(DiagnosticNode structure, const char* label, const std::string& text);

// The meaning pair of a member or bit: an attribute name and its value.
Core::AttributeValue metaValue(const char* attribute, const Core::AttributeValue& meaning);
// The keys of a meaning pair, with a status unless it is nullptr.
DiagnosticMap meaningKeys(const char* attribute, const Core::AttributeValue& value, const char* status = nullptr);
// A bit node of that bit number holding the keys.
DiagnosticNode bitNode(const Core::AttributeValue& bit, DiagnosticMap keys);

} // namespace Operations

#endif
