#include "diagnostics/core/DiagnosticDecoderHelpers.h"

#include <vector>

#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/DiagnosticTypeProxies.h"
#include "foundation/Pair.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

void DriveNumberSet::add(const std::string& number) { m_numbers.Add(number); }

bool DriveNumberSet::has(unsigned int number) const { return m_numbers.contains(Conversion::toString(number)); }

DriveNumberSet driveNumbersBelow(Common::shared_ptr<Core::Device> device, const char* type, const char* numberName) {
    DriveNumberSet numbers;
    Common::shared_ptr<Core::Device> system = device.get() ? storageSystemFinder(device) : device;
    if (!system.get())
        return numbers;
    Core::DeviceFinder finder(system);
    finder.AddAttribute(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE, std::string(type)));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    for (const Common::shared_ptr<Core::Device>& d : found)
        numbers.add(d->getValueFor(numberName));
    return numbers;
}

DriveNumberSet logicalDriveSet(Common::shared_ptr<Core::Device> device) {
    return driveNumbersBelow(device, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                             Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER);
}

DriveNumberSet physicalDriveSet(Common::shared_ptr<Core::Device> device) {
    return driveNumbersBelow(device, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                             Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER);
}

Common::shared_ptr<Core::Device> deviceOf(BMICDevice& controller) {
    Core::Device* device = dynamic_cast<Core::Device*>(&controller);
    return device ? device->getDevicePtr() : Common::shared_ptr<Core::Device>();
}

DiagnosticNode appendStructure(DiagnosticNode parent, const char* name) {
    DiagnosticMap named;
    named[Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_NAME] = std::string(name);
    DiagnosticNode structure = diagnosticNode(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_STRUCTURE, std::move(named));
    parent->Receive(structure);
    return structure;
}

DiagnosticNode enrichMember(DiagnosticNode structure, const char* member, const DiagnosticMap& keys) {
    DiagnosticNode node = ReadDeviceDiagnosticInfo::findComposite(structure, member);
    // The node's own map gains the keys in place.
    DiagnosticMap* map = node->second.mutableAny().get<DiagnosticMap>();
    if (map == nullptr) {
        node->second = Core::AttributeValue(DiagnosticMap());
        map = node->second.mutableAny().get<DiagnosticMap>();
    }
    for (DiagnosticMap::const_iterator k = keys.begin(); k != keys.end(); ++k)
        (*map)[k->first] = k->second;
    return node;
}

bool insideReceived(std::uint64_t offset, std::uint64_t count, std::uint64_t width, std::uint64_t received) {
    // Counts and widths are at most 32 bits each: no product wraps.
    return offset <= received && count * width <= received - offset;
}

namespace {
DiagnosticNode extendedNode(DiagnosticNode structure, const char* name, const char* type,
                            const Core::AttributeValue& size, const Core::AttributeValue& offset,
                            const std::string& value) {
    namespace Tree = Interface::DiagnosticMod::AttributeComposite;
    DiagnosticMap keys;
    keys[Tree::ATTR_NAME_TYPE] = std::string(type);
    keys[Tree::ATTR_NAME_SIZE] = size;
    keys[Tree::ATTR_NAME_OFFSET] = offset;
    keys[Tree::ATTR_NAME_NAME] = std::string(name);
    keys[Tree::ATTR_NAME_VALUE] = value;
    DiagnosticNode member = diagnosticNode(Tree::ATTR_NAME_MEMBER, std::move(keys));
    structure->Receive(member);
    return member;
}
} // namespace

DiagnosticNode extendedMember(DiagnosticNode structure, const char* name, const Core::AttributeValue& size,
                              const Core::AttributeValue& offset, const unsigned char* at, unsigned int bytes) {
    return extendedNode(structure, name, "BYTE []", size, offset, toNumberTypeProxyWithSize(at, bytes));
}

DiagnosticNode extendedWordMember(DiagnosticNode structure, const char* name, const Core::AttributeValue& size,
                                  const Core::AttributeValue& offset, const unsigned char* at, unsigned int bytes) {
    std::vector<unsigned short> words(bytes / 2);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<unsigned short>(at[2 * i] | at[2 * i + 1] << 8);
    return extendedNode(structure, name, "WORD []", size, offset,
                        toNumberTypeProxyWithSize<unsigned short>(words.data(), static_cast<unsigned int>(2 * words.size())));
}

void handMember(DiagnosticNode parent, const char* name, const char* type, unsigned char size,
                const std::string& value) {
    namespace Tree = Interface::DiagnosticMod::AttributeComposite;
    DiagnosticMap keys;
    keys[Tree::ATTR_NAME_TYPE] = std::string(type);
    keys[Tree::ATTR_NAME_SIZE] = size;
    keys[Tree::ATTR_NAME_NAME] = std::string(name);
    keys[Tree::ATTR_NAME_VALUE] = value;
    parent->Receive(diagnosticNode(Tree::ATTR_NAME_MEMBER, std::move(keys)));
}

void textMember(DiagnosticNode structure, const char* label, const std::string& text) {
    namespace Tree = Interface::DiagnosticMod::AttributeComposite;
    DiagnosticMap keys;
    keys[Tree::ATTR_NAME_NAME] = std::string(label);
    keys[Tree::ATTR_NAME_SIZE] = static_cast<unsigned int>(text.size());
    keys[Tree::ATTR_NAME_TYPE] = std::string("char []");
    keys[Tree::ATTR_NAME_VALUE] = text;
    structure->Receive(diagnosticNode(Tree::ATTR_NAME_MEMBER, std::move(keys)));
}

Core::AttributeValue metaValue(const char* attribute, const Core::AttributeValue& meaning) {
    return Core::AttributeValue(
        Common::pair<std::string, Core::AttributeValue>(std::string(attribute), Core::AttributeValue(meaning)));
}

DiagnosticMap meaningKeys(const char* attribute, const Core::AttributeValue& value, const char* status) {
    DiagnosticMap keys;
    keys[Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_META_VALUE] = metaValue(attribute, value);
    if (status != nullptr)
        keys[Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_STATUS] = std::string(status);
    return keys;
}

DiagnosticNode bitNode(const Core::AttributeValue& bit, DiagnosticMap keys) {
    keys[Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_VALUE] = bit;
    return diagnosticNode(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_BIT_POSITION, std::move(keys));
}

} // namespace Operations
