#include "config/cache/SsdCachingArguments.h"

#include <cctype>
#include <cstring>

#include "command/DeviceCommandReturn.h"
#include "config/cache/SsdCachingNames.h"
#include "foundation/Conversion.h"

namespace SsdCachingArguments {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace SA = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;

struct Coded {
    const char* value;
    unsigned char code;
};

const Coded kWritePolicies[] = {
    {LD::ATTR_VALUE_CACHE_WRITE_POLICY_READONLY, 1},
    {LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH, 2},
    {LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK, 3},
};

const Coded kAlgorithms[] = {
    {LD::ATTR_VALUE_CACHE_ALGORITHM_HASHING, 1},
    {LD::ATTR_VALUE_CACHE_ALGORITHM_HASHING2, 2},
    {LD::ATTR_VALUE_CACHE_ALGORITHM_REGIONAL, 3},
    {LD::ATTR_VALUE_CACHE_ALGORITHM_SIMPLE, 4},
};

template <std::size_t N>
unsigned char codeOf(const Coded (&table)[N], const std::string& value) {
    for (const Coded& row : table)
        if (value == row.value)
            return row.code;
    return 0;
}

} // namespace

unsigned char writePolicyCode(const std::string& value) { return codeOf(kWritePolicies, value); }

unsigned char algorithmCode(const std::string& value) { return codeOf(kAlgorithms, value); }

bool commandLimit(const std::string& text, unsigned char& limit) {
    // The text is read as a byte (wrapping), then held to 64.
    const unsigned char value = Common::toByte(text);
    if (value > 64)
        return false;
    limit = value;
    return true;
}

SetSSDCacheConfigBase::Payload zeroedPayload() {
    SetSSDCacheConfigBase::Payload payload;
    std::memset(&payload, 0, sizeof payload);
    return payload;
}

std::string argumentText(const Core::DeviceOperation& operation, const char* name) {
    for (Core::DeviceOperation::ArgumentList::const_iterator a = operation.beginArgument(); a != operation.endArgument(); ++a)
        if (a->second.first == name)
            return a->second.second.text();
    return std::string();
}

void readPolicyAndLimits(const Core::DeviceOperation& operation, Payload::Typed<Payload::Layout::_LU_CACHE_CREATE>& payload,
                         Core::OperationReturn& result) {
    typedef Payload::Layout::_LU_CACHE_CREATE LC;
    const char* invalid = Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID;
    if (operation.hasArgument(LD::ATTR_NAME_CACHE_WRITE_POLICY)) {
        const unsigned char code = writePolicyCode(argumentText(operation, LD::ATTR_NAME_CACHE_WRITE_POLICY));
        if (code != 0)
            payload.set(LC::bWritePolicy, code);
        else
            DeviceCommandReturn::ArgumentProblem(invalid, LD::ATTR_NAME_CACHE_WRITE_POLICY, result);
    }
    struct Limit {
        const char* name;
        const Payload::Field<LC, Payload::Kind::BYTE>& field;
    };
    const Limit limits[] = {{LD::ATTR_NAME_MAX_LU_WRITE_COMMANDS, LC::bMaxWriteCommands},
                            {LD::ATTR_NAME_MAX_LU_READ_COMMANDS, LC::bMaxReadCommands}};
    for (const Limit& l : limits) {
        unsigned char value = 0;
        if (!operation.hasArgument(l.name))
            continue;
        if (commandLimit(argumentText(operation, l.name), value))
            payload.set(l.field, value);
        else
            DeviceCommandReturn::ArgumentProblem(invalid, l.name, result);
    }
}

SetSSDCacheConfigCreate::eCachingAlgorithm defaultAlgorithm(const Common::shared_ptr<Core::Device>& controller) {
    const bool first = controller.get() != nullptr && controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_VERSION) == "1";
    return first ? SetSSDCacheConfigCreate::CACHING_ALGORITHM_HASHING : SetSSDCacheConfigCreate::CACHING_ALGORITHM_HASHING2;
}

bool isCacheableVolume(const Common::shared_ptr<Core::Device>& logicalDrive,
                       const Common::shared_ptr<Core::Device>& controller, unsigned long long largest, bool asData,
                       bool bootConnector) {
    const Core::Device& d = *logicalDrive;
    if (d.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS) ||
        !d.hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK))
        return false;
    const unsigned long long blocks = Common::toQWord(d.getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS));
    if (blocks < kSmallestVolume || blocks > largest)
        return false;
    if (asData && (!d.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE) ||
                   !d.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA) ||
                   (Common::toQWord(d.getValueFor(LD::ATTR_NAME_BLOCK_SIZE)) == 4096 &&
                    !(controller.get() != nullptr && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_4K_DATA_VOLS_SUPPORTED)))))
        return false;
    if (bootConnector) {
        const Common::shared_ptr<Core::Device> array = d.pParent();
        if (array.get() != nullptr && array->hasAttributeAndIsTrue(SA::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR))
            return false;
    }
    return true;
}

} // namespace SsdCachingArguments
