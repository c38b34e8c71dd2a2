// The mode 0Eh job with the separate activation: the processor's identity
// recorded before anything is sent, the download, the mode 0Fh reset, and
// the search for the processor among the controller's enclosure processors
// after it restarted, possibly under a changed world-wide id.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "command/DeviceCommandReturn.h"
#include "command/FirmwareCommands.h"
#include "command/PhysicalDeviceIterator.h"
#include "command/payload/Structures.h"
#include "flash/FlashModNames.h"
#include "flash/FlashProductInfo.h"
#include "flash/SEPFlashThreadable.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/discovery/IdentifyPaths.h"
#include "storage/operations/ControllerInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/SEPProductIds.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SP = Interface::StorageMod::SEP;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS L;
typedef Discovery::IdentifyAnswer Answer;

const char* const kFlashError = Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR;
const std::uint32_t kTransferSize = 4096;
const unsigned char kSepCategory = 6;
const unsigned int kPaths = 8;
const std::size_t kProductOffset = 20;
const std::size_t kProductBytes = 16;

// Products whose image goes as it is; every other product takes S-record text.
const char* const kRawImageProducts[] = {
    PRODUCT_ID_PN53, PRODUCT_ID_PN12, PRODUCT_ID_PN40, PRODUCT_ID_PN32, PRODUCT_ID_PN25, PRODUCT_ID_PN31,
    PRODUCT_ID_PN28, PRODUCT_ID_PN22, PRODUCT_ID_PN23, PRODUCT_ID_PN33, PRODUCT_ID_PN34, PRODUCT_ID_PN24,
    PRODUCT_ID_PN18, PRODUCT_ID_PN36, PRODUCT_ID_PN35, PRODUCT_ID_PN01, PRODUCT_ID_PN05, PRODUCT_ID_PN49,
    PRODUCT_ID_PN54, PRODUCT_ID_PN52, PRODUCT_ID_PN09, PRODUCT_ID_PN10, PRODUCT_ID_PN41, PRODUCT_ID_GENERIC_SEP,
};

// A zero-filled identify answer, left zero when the read fails.
struct Identify {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(L::structureSize, 0);
    Core::OperationReturn result;

    Identify(Common::shared_ptr<Core::Device> system, BMICDevice& bmic, unsigned short index) {
        Schema::PhysicalDrive::StatusBuffer status;
        result = Schema::PhysicalDrive::identifyPhysicalDrive(system, bmic, index, status);
        if (result && status.get() != nullptr)
            std::memcpy(bytes.data(), status.bytes(), std::min<std::size_t>(status.getSize(), bytes.size()));
    }
    Answer answer() const { return Answer(static_cast<const void*>(bytes.data()), bytes.size()); }
    std::string text(std::size_t offset, std::size_t size) const {
        return Discovery::fieldText(bytes.data() + offset, size);
    }
    std::string port() const { return text(L::sPhysicalPort.offset, L::sPhysicalPort.size); }
    std::uint8_t box() const { return bytes[L::bPhysicalBox.offset]; }
    std::string productId() const { return text(kProductOffset, kProductBytes); }
    std::string wwid() const { return Discovery::wwidText(answer()); }
    // The active path, when its bit of the present map is set.
    bool activePath(unsigned int& path) const {
        path = bytes[L::bActivePathNumber.offset];
        return path < kPaths && (bytes[L::bRedundantPathPresentMap.offset] & (1u << path)) != 0;
    }
    std::string pathPort(unsigned int path) const { return Discovery::multiPathPort(answer(), path); }
    std::uint8_t pathBox(unsigned int path) const { return bytes[L::bMultiPathBox.offset + path]; }
};

bool usablePort(const std::string& port) { return !port.empty() && port != "  " && port != "??"; }
bool usableBox(unsigned int box) { return box >= 1 && box <= 254; }

// The WWID text with 8 added to its last byte (no carry).
std::string plusEight(const std::string& wwid) {
    if (wwid.size() != 16)
        return std::string();
    const unsigned int last = static_cast<unsigned int>(std::strtoul(wwid.substr(14).c_str(), nullptr, 16));
    return wwid.substr(0, 14) + Conversion::hexToString(static_cast<unsigned char>((last + 8) & 0xFF));
}

Common::shared_ptr<Core::Device> systemOf(const Common::shared_ptr<Core::Device>& device) {
    Common::shared_ptr<Core::Device> parent = device->pParent();
    return parent ? storageSystemFinder(parent) : Common::shared_ptr<Core::Device>();
}

} // namespace

ModeEFSEPFlashThreadable::ModeEFSEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                                                   unsigned char* image, std::uint32_t imageSize, bool behindController)
    : SEPFlashThreadable(device, productId, image, imageSize, behindController),
      m_sep(dynamic_cast<Schema::SEP*>(device.get())), m_firmwareRevision(0.0f), m_box(0), m_secondBox(0) {
    readIdentity();
}

std::uint16_t ModeEFSEPFlashThreadable::index() const { return m_sep ? m_sep->bmicIndex() : 0; }

void ModeEFSEPFlashThreadable::readIdentity() {
    Common::shared_ptr<Core::Device> system = systemOf(m_device);
    if (!m_behindController) {
        m_wwid = m_device->getValueFor(SP::ATTR_NAME_WWID);
        m_port = m_device->getValueFor(SP::ATTR_NAME_PORT);
        m_box = Common::toByte(m_device->getValueFor(SP::ATTR_NAME_BOX));
        m_firmwareRevision = firmwareNumber(m_device->getValueFor(SP::ATTR_NAME_FIRMWARE_REVISION));
        m_secondPort = m_port;
        m_secondBox = m_box;
        return;
    }
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(system.get());
    if (bmic == nullptr || m_sep == nullptr)
        return;
    const Identify id(system, *bmic, m_sep->bmicIndex());
    m_wwid = id.wwid();
    if (usablePort(id.port()))
        m_port = id.port();
    if (usableBox(id.box()))
        m_box = id.box();
    if (!m_port.empty() && m_box != 0) {
        Common::shared_ptr<Core::Device> controller =
            Schema::findFirstDown(system, Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        unsigned int path = 0;
        if (controller && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_MULTI_PATH_SUPPORTED) && id.activePath(path)) {
            if (usablePort(id.pathPort(path)))
                m_secondPort = id.pathPort(path);
            if (usableBox(id.pathBox(path)))
                m_secondBox = id.pathBox(path);
        }
    }
    if (m_productId == PRODUCT_ID_PN26)
        m_firmwareRevision = firmwareNumber(id.text(L::sDriveFirmwareRevision.offset, L::sDriveFirmwareRevision.size));
}

std::string ModeEFSEPFlashThreadable::location() const {
    const std::string port = m_port.empty() ? m_secondPort : m_port;
    const unsigned int box = m_box == 0 ? m_secondBox : m_box;
    return port + ":" + Conversion::toString(box);
}

bool ModeEFSEPFlashThreadable::resettable() const {
    return m_result || m_result.getValueFor(Status::ATTR_NAME_STATUS) == kFlashError;
}

void ModeEFSEPFlashThreadable::operator()() {
    PauseDeviceActivity();
    Flash();
}

void ModeEFSEPFlashThreadable::Flash() {
    std::uint32_t type = FlashSESFirmware::SRECORD_OFFSETS_SAVE_DEFER_ACTIVATE;
    for (const char* id : kRawImageProducts)
        if (m_productId == id)
            type = FlashSESFirmware::DOWNLOAD_OFFSETS_SAVE_DEFER_ACTIVATE;
    const std::string where = location();
    const unsigned int number = index();
    Common::DebugLogger::Log(2, "Flash started (Mode E) : SEP at %s (%u)", where.c_str(), number);
    const std::uint32_t additional = download(type, kTransferSize);
    Common::DebugLogger::Log(2, "Flash finished (Mode E) : SEP at %s (%u)", where.c_str(), number);
    if (m_result.getValueFor(Status::ATTR_NAME_STATUS) == kFlashError) {
        Publish(m_result, Core::Attribute(Interface::FlashMod::OperationReturn::ATTR_NAME_ADDITIONAL_STATUS,
                                          Core::AttributeValue(Conversion::toString(additional))),
                false);
        Common::DebugLogger::Log(2, "ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR");
    }
    if (m_result) {
        Common::DebugLogger::Log(2, "Flash succeeded (Mode E) : SEP at %s (%u)", where.c_str(), number);
        return;
    }
    publishUniqueId();
    Common::DebugLogger::Log(2, "Flash failed (Mode E) : SEP at %s (%u)", where.c_str(), number);
}

void ModeEFSEPFlashThreadable::Reset() {
    if (!resettable() || m_sep == nullptr)
        return;
    const std::string where = location();
    const unsigned int number = index();
    Core::OperationReturn reset(Status::ATTR_VALUE_STATUS_SUCCESS);
    const unsigned char bufferId = 0;
    FlashSESFirmware command(FlashSESFirmware::ACTIVATE_DEFERRED, nullptr, 0, kTransferSize, bufferId);
    Common::DebugLogger::Log(2, "Resetting SEP (Mode F) : SEP at %s (%u)", where.c_str(), number);
    DeviceCommandReturn::executeCommand(command, static_cast<ConcreteSCSIDevice&>(*m_sep), reset);
    if (m_result) {
        m_result = reset;
        publishUniqueId();
    }
    Common::DebugLogger::Log(2, reset ? "Reset succeeded (Mode F) : SEP at %s (%u)" : "Reset failed (Mode F) : SEP at %s (%u)",
                             where.c_str(), number);
}

bool ModeEFSEPFlashThreadable::Ping() {
    if (!m_behindController || !resettable())
        return false;
    Common::shared_ptr<Core::Device> system = systemOf(m_device);
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(system.get());
    ConcreteSCSIDevice* scsi = dynamic_cast<ConcreteSCSIDevice*>(system.get());
    if (bmic == nullptr || scsi == nullptr)
        return false;
    Common::DebugLogger::Log(2, "Discovering SEP after reset (%u)", static_cast<unsigned int>(index()));
    PhysicalDeviceIterator devices(*scsi);
    for (PhysicalDeviceIterator::HandleList::iterator h = devices.begin(kSepCategory); h != devices.end(kSepCategory);
         ++h) {
        const Schema::SEP candidate(*h, false, "");
        const Identify id(system, *bmic, candidate.bmicIndex());
        const std::string wwid = id.wwid();
        bool found = wwid == m_wwid;
        found = found || (isProductOneOf(m_productId, {PRODUCT_ID_PN40, PRODUCT_ID_PN32}) && id.productId() == m_productId);
        if (m_productId == PRODUCT_ID_PN26 && m_firmwareRevision > 0.0f)
            found = found || (m_firmwareRevision <= 1.42f ? wwid == plusEight(m_wwid) : m_wwid == plusEight(wwid));
        if (id.productId() == m_productId && !m_port.empty() && m_box != 0 && usableBox(id.box()) &&
            usablePort(id.port())) {
            unsigned int path = 0;
            if (!m_secondPort.empty() && m_secondBox != 0)
                found = found || (id.activePath(path) && id.pathPort(path) == m_secondPort && id.pathBox(path) == m_secondBox);
            else
                found = found || (id.port() == m_port && id.box() == m_box);
        }
        if (found)
            return true;
        if (!id.result)
            return false;
    }
    return false;
}

} // namespace Operations
