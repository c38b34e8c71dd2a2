#include "storage/discovery/IdentifyPaths.h"

#include "foundation/Containers.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryFrame.h"

namespace Discovery {

namespace {

typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS Status;

const unsigned int kPaths = 8;
const unsigned int kPortBytes = 2;
const unsigned int kLongNameBytes = 8;

} // namespace

bool activePath(const IdentifyAnswer& answer, unsigned int& path) {
    path = static_cast<unsigned int>(answer.value(Status::bActivePathNumber));
    return path < kPaths;
}

bool activePathPresent(const IdentifyAnswer& answer) {
    unsigned int path = 0;
    return activePath(answer, path) && (answer.value(Status::bRedundantPathPresentMap) & (1u << path)) != 0;
}

std::string multiPathPort(const IdentifyAnswer& answer, unsigned int path) {
    return fieldText(answer.data() + Status::bMultiPathPort.offset + kPortBytes * path, kPortBytes);
}

std::string longConnectorName(const IdentifyAnswer& answer, unsigned int path) {
    return Common::Trim(fieldText(answer.data() + Status::bLongConnectorName.offset + kLongNameBytes * path, kLongNameBytes));
}

std::string portText(const IdentifyAnswer& answer, bool longNames) {
    unsigned int path = 0;
    std::string port;
    if (longNames && activePath(answer, path))
        port = longConnectorName(answer, path);
    if (port.empty())
        port = fieldText(answer.data() + Status::sPhysicalPort.offset, Status::sPhysicalPort.size);
    return port;
}

std::string wwidText(const IdentifyAnswer& answer) {
    std::string wwid;
    for (unsigned int i = 0; i < 8; ++i)
        wwid += Conversion::hexToString(static_cast<unsigned char>(answer.data()[Status::bWWID.offset + i]));
    return wwid;
}

} // namespace Discovery
