#include "storage/operations/logical/LogicalDriveProgress.h"

#include "foundation/Conversion.h"
#include "storage/schema/DriveMap.h"

namespace LogicalDriveInfo {

void publishValue(Core::AttributeSubscriber& device, const std::string& name, const Core::AttributeValue& value) {
    Core::AttributePublisher::Publish(device, Core::Attribute(name, value), false);
}

void publishText(Core::AttributeSubscriber& device, const std::string& name, const std::string& text) {
    publishValue(device, name, Core::AttributeValue(text));
}

void flag(Core::AttributeSubscriber& device, const std::string& name, bool on) {
    publishText(device, name, "ATTR_VALUE_" + name.substr(10) + (on ? "_TRUE" : "_FALSE"));
}

std::string decimal(std::uint64_t number) {
    return Conversion::toString(static_cast<unsigned long long>(number));
}

std::string fixed(double value) { return Conversion::toString(value); }

bool entryAt(const unsigned char* payload, std::size_t length, std::uint64_t offset, unsigned int width,
             std::uint64_t index, std::uint64_t& value) {
    if (payload == nullptr || width == 0 || width > 8)
        return false;
    // Offsets and indexes come from the controller: keep the sum from wrapping.
    if (offset > length || index > (length - offset) / width)
        return false;
    const std::uint64_t start = offset + index * width;
    if (start + width > length)
        return false;
    value = 0;
    for (unsigned int i = width; i > 0; --i)
        value = (value << 8) | payload[start + i - 1];
    return true;
}

double progressPercent(std::uint64_t total, std::uint64_t left) {
    if (total == 0)
        return 0.0;
    // The unsigned difference would wrap past the total: it stays at 0.
    if (left > total)
        return 0.0;
    return static_cast<double>(static_cast<long double>(total - left) * 100.0L / static_cast<long double>(total));
}

std::uint64_t blocksLeft(const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status) {
    typedef Payload::Layout::_LOGICAL_DRIVE_STATUS S;
    Payload::Typed<S> s = Payload::typed(status);
    const std::uint64_t small = s.value(S::dwBlocksLeftToRecover);
    if (small != 0xFFFFFFFFull)
        return small;
    const std::uint64_t big = s.value(S::qwBigBlocksLeftToRecover);
    return big != 0 ? big : small;
}

unsigned int replacementCount(const BMICDevice& controller, const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status) {
    return LogicalDriveStatusReplacementMap(controller, status).count();
}

bool faultTolerancePercent(unsigned short tolerated, unsigned int replacements, double percent, double& result) {
    if (tolerated == 0 || tolerated < replacements)
        return false;
    const double f = tolerated;
    result = (f - replacements) * (100.0 / f) + percent / f;
    return true;
}

} // namespace LogicalDriveInfo
