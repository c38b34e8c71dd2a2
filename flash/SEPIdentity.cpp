#include "flash/SEPIdentity.h"

#include <algorithm>
#include <cstring>

#include "command/PhysicalDeviceIterator.h"
#include "command/SCSIDevice.h"
#include "command/payload/Structures.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/discovery/IdentifyPaths.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/SEP.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS L;

const unsigned char kSepCategory = 6;
const unsigned int kPaths = 8;
const std::size_t kProductOffset = 20;
const std::size_t kProductBytes = 16;

} // namespace

SEPIdentify::SEPIdentify(Common::shared_ptr<Core::Device> system, BMICDevice& bmic, unsigned short index)
    : m_bytes(L::structureSize, 0) {
    Schema::PhysicalDrive::StatusBuffer status;
    m_result = Schema::PhysicalDrive::identifyPhysicalDrive(system, bmic, index, status);
    if (m_result && status.get() != nullptr)
        std::memcpy(m_bytes.data(), status.bytes(), std::min<std::size_t>(status.getSize(), m_bytes.size()));
}

std::string SEPIdentify::text(std::size_t offset, std::size_t size) const {
    return Discovery::fieldText(m_bytes.data() + offset, size);
}

std::string SEPIdentify::port() const { return text(L::sPhysicalPort.offset, L::sPhysicalPort.size); }

std::uint8_t SEPIdentify::box() const { return m_bytes[L::bPhysicalBox.offset]; }

std::string SEPIdentify::productId() const { return text(kProductOffset, kProductBytes); }

std::string SEPIdentify::wwid() const {
    return Discovery::wwidText(Discovery::IdentifyAnswer(static_cast<const void*>(m_bytes.data()), m_bytes.size()));
}

bool SEPIdentify::activePath(unsigned int& path) const {
    path = m_bytes[L::bActivePathNumber.offset];
    return path < kPaths && (m_bytes[L::bRedundantPathPresentMap.offset] & (1u << path)) != 0;
}

std::string SEPIdentify::pathPort(unsigned int path) const {
    return Discovery::multiPathPort(Discovery::IdentifyAnswer(static_cast<const void*>(m_bytes.data()), m_bytes.size()),
                                    path);
}

std::uint8_t SEPIdentify::pathBox(unsigned int path) const { return m_bytes[L::bMultiPathBox.offset + path]; }

bool usableSEPPort(const std::string& port) { return !port.empty() && port != "  " && port != "??"; }

bool usableSEPBox(unsigned int box) { return box >= 1 && box <= 254; }

Common::shared_ptr<Core::Device> sepStorageSystem(const Common::shared_ptr<Core::Device>& sep) {
    Common::shared_ptr<Core::Device> parent = sep->pParent();
    return parent ? storageSystemFinder(parent) : Common::shared_ptr<Core::Device>();
}

void SEPIdentity::record(const Common::shared_ptr<Core::Device>& system, const SEPIdentify& id) {
    wwid = id.wwid();
    if (usableSEPPort(id.port()))
        port = id.port();
    if (usableSEPBox(id.box()))
        box = id.box();
    if (!locationKnown())
        return;
    Common::shared_ptr<Core::Device> controller =
        Schema::findFirstDown(system, Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    unsigned int path = 0;
    if (controller && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_MULTI_PATH_SUPPORTED) && id.activePath(path)) {
        if (usableSEPPort(id.pathPort(path)))
            secondPort = id.pathPort(path);
        if (usableSEPBox(id.pathBox(path)))
            secondBox = id.pathBox(path);
    }
}

bool SEPIdentity::sameLocation(const SEPIdentify& id) const {
    if (!locationKnown() || !usableSEPBox(id.box()) || !usableSEPPort(id.port()))
        return false;
    unsigned int path = 0;
    if (!secondPort.empty() && secondBox != 0)
        return id.activePath(path) && id.pathPort(path) == secondPort && id.pathBox(path) == secondBox;
    return id.port() == port && id.box() == box;
}

bool searchSEPs(const Common::shared_ptr<Core::Device>& system, const std::function<bool(const SEPIdentify&)>& isIt) {
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(system.get());
    ConcreteSCSIDevice* scsi = dynamic_cast<ConcreteSCSIDevice*>(system.get());
    if (bmic == nullptr || scsi == nullptr)
        return false;
    PhysicalDeviceIterator devices(*scsi);
    for (PhysicalDeviceIterator::HandleList::iterator h = devices.begin(kSepCategory); h != devices.end(kSepCategory);
         ++h) {
        const Schema::SEP candidate(*h, false, "");
        const SEPIdentify id(system, *bmic, candidate.bmicIndex());
        if (isIt(id))
            return true;
        if (!id.result())
            return false;
    }
    return false;
}

} // namespace Operations
