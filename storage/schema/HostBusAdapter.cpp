#include "storage/schema/HostBusAdapter.h"

#include <zlib.h>

namespace Schema {

namespace HBA = Interface::StorageMod::HostBusAdapter;

HostBusAdapter::HostBusAdapter(const std::string& handle) : ConcreteSCSIDevice(handle) {
    publishType(HBA::ATTR_VALUE_TYPE_HBA);
}

HostBusAdapter::~HostBusAdapter() {}

std::string HostBusAdapter::toStringImpl() const {
    const std::string text = "HBA:";
    if (hasAttribute(HBA::ATTR_NAME_DEVICE_NODE_NAME)) {
        const std::string node = getValueFor(HBA::ATTR_NAME_DEVICE_NODE_NAME);
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(node.data()), static_cast<uInt>(node.size()));
        std::string id = std::to_string(static_cast<unsigned int>(crc));
        if (hasAttribute(HBA::ATTR_NAME_DEVICE_IDE_CHANNEL))
            id += ":" + getValueFor(HBA::ATTR_NAME_DEVICE_IDE_CHANNEL);
        return text + id;
    }
    if (hasAttribute(HBA::ATTR_NAME_WWN_PORT))
        return text + getValueFor(HBA::ATTR_NAME_WWN_PORT);
    if (hasAttribute(HBA::ATTR_NAME_SAS_ADDRESS)) {
        const Core::AttributeValue value = getPublicValueFor(HBA::ATTR_NAME_SAS_ADDRESS);
        const Common::list<Core::AttributeValue>* addresses = value.any().get<Common::list<Core::AttributeValue> >();
        if (addresses == nullptr || addresses->empty())
            return text;
        return text + addresses->front().text();
    }
    const char* const pci[] = {HBA::ATTR_NAME_PCI_DOMAIN, HBA::ATTR_NAME_PCI_BUS, HBA::ATTR_NAME_PCI_DEVICE,
                               HBA::ATTR_NAME_PCI_FUNCTION};
    bool anyPci = false;
    for (const char* name : pci)
        anyPci = anyPci || hasAttribute(name);
    if (anyPci) {
        std::string location;
        for (unsigned int i = 0; i < 4; ++i)
            if (hasAttribute(pci[i]))
                location += getValueFor(pci[i]) + (i < 3 ? "_" : "");
        return text + location;
    }
    const char* const others[] = {HBA::ATTR_NAME_DEVICE_ID, HBA::ATTR_NAME_SUBSYSTEM_ID, HBA::ATTR_NAME_MARKETING_NAME};
    for (const char* name : others)
        if (hasAttribute(name))
            return text + getValueFor(name);
    return text + ":Fallthru:";
}

bool HostBusAdapter::operator==(const Core::Device& other) const {
    return sameKindAndText(other);
}

} // namespace Schema
