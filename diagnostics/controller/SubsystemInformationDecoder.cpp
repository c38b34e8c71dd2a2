// The subsystem information decoder of the diagnostic read: the generic
// members and the HBA-mode revisions as texts.

#include <cstring>

#include "command/ControllerTraits.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_SUBSYSTEM_PARAMETERS SP;

struct Revision {
    Payload::Field<SP, Payload::Kind::BYTE> field;
    const char* attribute;
};
const Revision kRevisions[] = {
    {SP::sHBAFirmwareRev, AC::ATTR_NAME_OSTREL_HBA_FIRMWARE_REV},
    {SP::sHBAModeOptionROMRev, AC::ATTR_NAME_OSTREL_HBA_MODE_OPTION_ROM_REV},
};

// The field's bytes up to its first NUL; all of them when it holds none.
std::string revisionText(const unsigned char* bytes, unsigned int length, const Payload::Field<SP, Payload::Kind::BYTE>& field) {
    if (!insideReceived(field.offset, field.size, 1, length))
        return std::string();
    const char* at = reinterpret_cast<const char*>(bytes + field.offset);
    const void* nul = std::memchr(at, 0, field.size);
    return std::string(at, nul ? static_cast<const char*>(nul) - at : field.size);
}

} // namespace

void ReadDeviceDiagnosticInfo::GetSenseSubsystemInformation(BMICDevice& device, DiagnosticNode parent) {
    const char kStructure[] = "SUBSYSTEM_PARAMETERS";
    SenseControllerCommand<SenseSubsystemInformationTrait> sense;
    DiagnosticNode structure = senseStructure(*this, sense, device, kStructure, parent);
    if (!structure)
        return;
    const unsigned char* bytes = sense.payload().bytes();
    const unsigned int length = sense.payloadSize();
    for (const Revision& r : kRevisions)
        enrichMember(structure, r.field.name, meaningKeys(r.attribute, revisionText(bytes, length, r.field)));
}

} // namespace Operations
