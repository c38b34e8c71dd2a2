// The mode 0Eh job with the separate activation: the processor's identity
// recorded before anything is sent, the download, the mode 0Fh reset, and
// the search for the processor among the controller's enclosure processors
// after it restarted, possibly under a changed world-wide id.

#include <cstdlib>
#include <cstring>

#include "command/DeviceCommandReturn.h"
#include "command/FirmwareCommands.h"
#include "command/payload/Structures.h"
#include "flash/FlashModNames.h"
#include "flash/FlashProductInfo.h"
#include "flash/SEPFlashThreadable.h"
#include "flash/SEPIdentity.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/SEPProductIds.h"

namespace Operations {

namespace {

namespace SP = Interface::StorageMod::SEP;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS L;

const char* const kFlashError = Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR;
const std::uint32_t kTransferSize = 4096;

// Products whose image goes as it is; every other product takes S-record text.
const char* const kRawImageProducts[] = {
    PRODUCT_ID_PN53, PRODUCT_ID_PN12, PRODUCT_ID_PN40, PRODUCT_ID_PN32, PRODUCT_ID_PN25, PRODUCT_ID_PN31,
    PRODUCT_ID_PN28, PRODUCT_ID_PN22, PRODUCT_ID_PN23, PRODUCT_ID_PN33, PRODUCT_ID_PN34, PRODUCT_ID_PN24,
    PRODUCT_ID_PN18, PRODUCT_ID_PN36, PRODUCT_ID_PN35, PRODUCT_ID_PN01, PRODUCT_ID_PN05, PRODUCT_ID_PN49,
    PRODUCT_ID_PN54, PRODUCT_ID_PN52, PRODUCT_ID_PN09, PRODUCT_ID_PN10, PRODUCT_ID_PN41, PRODUCT_ID_GENERIC_SEP,
};

// The WWID text with 8 added to its last byte (no carry).
std::string plusEight(const std::string& wwid) {
    if (wwid.size() != 16)
        return std::string();
    const unsigned int last = static_cast<unsigned int>(std::strtoul(wwid.substr(14).c_str(), nullptr, 16));
    return wwid.substr(0, 14) + Conversion::hexToString(static_cast<unsigned char>((last + 8) & 0xFF));
}

} // namespace

ModeEFSEPFlashThreadable::ModeEFSEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                                                   unsigned char* image, std::uint32_t imageSize, bool behindController)
    : SEPFlashThreadable(device, productId, image, imageSize, behindController),
      m_sep(dynamic_cast<Schema::SEP*>(device.get())), m_firmwareRevision(0.0f) {
    readIdentity();
}

std::uint16_t ModeEFSEPFlashThreadable::index() const { return m_sep ? m_sep->bmicIndex() : 0; }

void ModeEFSEPFlashThreadable::readIdentity() {
    Common::shared_ptr<Core::Device> system = sepStorageSystem(m_device);
    if (!m_behindController) {
        m_identity.wwid = m_device->getValueFor(SP::ATTR_NAME_WWID);
        m_identity.port = m_device->getValueFor(SP::ATTR_NAME_PORT);
        m_identity.box = Common::toByte(m_device->getValueFor(SP::ATTR_NAME_BOX));
        m_firmwareRevision = firmwareNumber(m_device->getValueFor(SP::ATTR_NAME_FIRMWARE_REVISION));
        m_identity.secondPort = m_identity.port;
        m_identity.secondBox = m_identity.box;
        return;
    }
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(system.get());
    if (bmic == nullptr || m_sep == nullptr)
        return;
    const SEPIdentify id(system, *bmic, m_sep->bmicIndex());
    m_identity.record(system, id);
    if (m_productId == PRODUCT_ID_PN26)
        m_firmwareRevision = firmwareNumber(id.text(L::sDriveFirmwareRevision.offset, L::sDriveFirmwareRevision.size));
}

std::string ModeEFSEPFlashThreadable::location() const {
    const std::string port = m_identity.port.empty() ? m_identity.secondPort : m_identity.port;
    const unsigned int box = m_identity.box == 0 ? m_identity.secondBox : m_identity.box;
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
    Common::DebugLogger::Log(2, "Discovering SEP after reset (%u)", static_cast<unsigned int>(index()));
    const std::string& recorded = m_identity.wwid;
    return searchSEPs(sepStorageSystem(m_device), [&](const SEPIdentify& id) {
        const std::string wwid = id.wwid();
        bool found = wwid == recorded;
        found = found || (isProductOneOf(m_productId, {PRODUCT_ID_PN40, PRODUCT_ID_PN32}) && id.productId() == m_productId);
        if (m_productId == PRODUCT_ID_PN26 && m_firmwareRevision > 0.0f)
            found = found || (m_firmwareRevision <= 1.42f ? wwid == plusEight(recorded) : recorded == plusEight(wwid));
        return found || (id.productId() == m_productId && m_identity.sameLocation(id));
    });
}

} // namespace Operations
