#include "flash/FlashProductInfo.h"

#include <cstdlib>
#include <mutex>

#include "flash/FlashModNames.h"
#include "flash/WriteFlashSEPFirmware.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/SEPProductIds.h"
#include "storage/schema/SepUtils.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Operations {

namespace {

namespace Status = Interface::ZELTMod::OperationReturn;
namespace FR = Interface::FlashMod::UnavailableOperationReason;

// A version row of none: the product is flashed from any firmware.
const float kNoMinimum = -1.0f;

struct ProductRow {
    const char* productId;
    FlashProductInfo info;
    float minimumVersion;
};

const ProductRow kProductRows[] = {
    {PRODUCT_ID_PN46, {0x07, 0, 0, 0, 0x01}, 1.00f},
    {PRODUCT_ID_PN47, {0x0E, 4096, 0, 0, 0x01}, 0.02f},
    {PRODUCT_ID_PN37, {0xEF, 0, 135000, 0, 0xFF}, 1.20f},
    {PRODUCT_ID_PN38, {0xEF, 0, 135000, 0, 0xFF}, 1.20f},
    {PRODUCT_ID_PN32, {0xEF, 0, 135000, 1, 0x01}, 0.02f},
    {PRODUCT_ID_PN40, {0xEF, 0, 135000, 1, 0x01}, 0.02f},
    {PRODUCT_ID_PN20, {0xEF, 0, 255000, 1, 0x01}, 0.02f},
    {PRODUCT_ID_PN19, {0xEF, 0, 135000, 1, 0x01}, 0.02f},
    {PRODUCT_ID_PN21, {0xEF, 0, 135000, 1, 0x01}, 1.20f},
    {PRODUCT_ID_PN11, {0xEF, 0, 135000, 0, 0xFF}, 0.02f},
    {PRODUCT_ID_PN26, {0xEF, 0, 375000, 0, 0xFF}, 0.02f},
    {PRODUCT_ID_PN48, {0x0E, 256, 0, 0, 0xFF}, 0.02f},
    {PRODUCT_ID_PN39, {0x0E, 4096, 0, 0, 0xFF}, 0.02f},
    {PRODUCT_ID_PN25, {0x0E, 4096, 0, 0, 0xFF}, 0.02f},
    {PRODUCT_ID_PN53, {0xEF, 0, 135000, 0, 0xFF}, 0.02f},
    {PRODUCT_ID_PN18, {0xEF, 0, 135000, 0, 0xFF}, 0.02f},
    {PRODUCT_ID_PN31, {0xEF, 0, 135000, 0, 0xFF}, 0.02f},
    {PRODUCT_ID_PN28, {0xEF, 0, 135000, 0, 0xFF}, 0.02f},
    {PRODUCT_ID_PN22, {0xEF, 0, 135000, 1, 0xFF}, 0.02f},
    {PRODUCT_ID_PN23, {0xEF, 0, 135000, 1, 0xFF}, 0.02f},
    {PRODUCT_ID_PN33, {0xEF, 0, 135000, 1, 0xFF}, 0.02f},
    {PRODUCT_ID_PN34, {0xEF, 0, 135000, 1, 0xFF}, 0.02f},
    {PRODUCT_ID_PN36, {0xEF, 0, 135000, 1, 0xFF}, 0.02f},
    {PRODUCT_ID_PN35, {0xEF, 0, 135000, 1, 0xFF}, 0.02f},
    {PRODUCT_ID_PN24, {0xEF, 0, 135000, 1, 0xFF}, 0.02f},
    {PRODUCT_ID_PN01, {0xEF, 0, 135000, 0, 0xFF}, 0.02f},
    {PRODUCT_ID_PN05, {0xEF, 0, 135000, 0, 0xFF}, 0.02f},
    {PRODUCT_ID_PN12, {0xEF, 0, 135000, 0, 0xFF}, 0.00f},
    {PRODUCT_ID_PN49, {0xEF, 0, 135000, 0, 0xFF}, 0.01f},
    {PRODUCT_ID_PN54, {0xEF, 0, 135000, 0, 0xFF}, 0.01f},
    {PRODUCT_ID_PN52, {0xEF, 0, 135000, 0, 0xFF}, 0.01f},
    {PRODUCT_ID_PN09, {0xEF, 0, 135000, 1, 0xFF}, 0.01f},
    {PRODUCT_ID_PN41, {0xEF, 0, 135000, 0, 0xFF}, 0.01f},
    {PRODUCT_ID_GENERIC_SEP, {0xEF, 0, 135000, 0, 0xFF}, kNoMinimum},
};

Common::map<std::string, FlashProductInfo> s_FlashProductInfoMap;
Common::map<std::string, float> s_FirmwareVersionMap;
// Filling happens on the command worker before any job thread exists; the
// lock only keeps two first callers from filling at once.
std::mutex s_fillMutex;

void initializeFirmwareVersionMap() {
    std::lock_guard<std::mutex> hold(s_fillMutex);
    if (!s_FirmwareVersionMap.empty())
        return;
    for (const ProductRow& row : kProductRows)
        if (row.minimumVersion != kNoMinimum)
            s_FirmwareVersionMap[row.productId] = row.minimumVersion;
}

} // namespace

void initializeProductInfoMap() {
    std::lock_guard<std::mutex> hold(s_fillMutex);
    if (!s_FlashProductInfoMap.empty())
        return;
    for (const ProductRow& row : kProductRows)
        s_FlashProductInfoMap[row.productId] = row.info;
}

const Common::map<std::string, FlashProductInfo>& flashProductInfoMap() { return s_FlashProductInfoMap; }

const Common::map<std::string, float>& firmwareVersionMap() { return s_FirmwareVersionMap; }

float firmwareNumber(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

bool isProductOneOf(const std::string& productId, std::initializer_list<const char*> ids) {
    for (const char* id : ids)
        if (productId == id)
            return true;
    return false;
}

bool isResetCapableProduct(const std::string& productId) {
    return isProductOneOf(productId, {PRODUCT_ID_PN53, PRODUCT_ID_PN18, PRODUCT_ID_PN01, PRODUCT_ID_PN54});
}

bool canPerformReset(const FlashProductInfo& row, Core::OperationReturn outcome) {
    if (row.writeBufferMode != kSepFlashModeEF)
        return false;
    if (outcome)
        return true;
    if (row.resetAfterFlashError == 0)
        return false;
    const char* const flashError = Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR;
    if (outcome.hasAttribute(Status::ATTR_NAME_OPERATION_RETURN_LIST)) {
        const Core::OperationReturnList list = outcome.getPublicValueFor(Status::ATTR_NAME_OPERATION_RETURN_LIST);
        for (Core::OperationReturnList::const_iterator r = list.begin(); r != list.end(); ++r)
            if (r->getValueFor(Status::ATTR_NAME_STATUS) != flashError)
                return false;
        return true;
    }
    return outcome.getValueFor(Status::ATTR_NAME_STATUS) == flashError;
}

std::string WriteFlashSEPFirmware::getFlashProductID(Common::shared_ptr<Core::Device> sep) {
    const std::string productId = SepUtils::getProductId(sep);
    initializeProductInfoMap();
    if (s_FlashProductInfoMap.find(productId) != s_FlashProductInfoMap.end())
        return productId;
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash)
        return PRODUCT_ID_GENERIC_SEP;
    return productId;
}

void WriteFlashSEPFirmware::lookupFlashInfo(Common::shared_ptr<Core::Device> sep, FlashProductInfo& info) {
    Common::map<std::string, FlashProductInfo>::iterator row = s_FlashProductInfoMap.find(getFlashProductID(sep));
    if (row != s_FlashProductInfoMap.end())
        info = row->second;
}

bool WriteFlashSEPFirmware::checkIsSEPModelRegisteredForFlashing(Common::shared_ptr<Core::Device> sep) {
    const std::string productId = getFlashProductID(sep);
    return s_FlashProductInfoMap.find(productId) != s_FlashProductInfoMap.end();
}

bool WriteFlashSEPFirmware::checkSEPFWVersion(Common::shared_ptr<Core::Device> sep) {
    const std::string productId = getFlashProductID(sep);
    initializeFirmwareVersionMap();
    Common::map<std::string, float>::iterator row = s_FirmwareVersionMap.find(productId);
    if (row == s_FirmwareVersionMap.end())
        return true;
    const float minimum = row->second;
    const char* const revision = Interface::StorageMod::SEP::ATTR_NAME_FIRMWARE_REVISION;
    const float version = sep->hasAttribute(revision) ? firmwareNumber(sep->getValueFor(revision)) : 0.0f;
    // Unordered values (a NaN text) pass as well.
    return minimum == 0.0f || !(version < minimum);
}

bool WriteFlashSEPFirmware::checkIsSEPModelResetable(Common::shared_ptr<Core::Device> sep) {
    if (!checkIsSEPModelRegisteredForFlashing(sep) || !checkSEPFWVersion(sep))
        return false;
    return s_FlashProductInfoMap.find(getFlashProductID(sep))->second.writeBufferMode == kSepFlashModeEF;
}

const char* sepFlashRefusal(Common::shared_ptr<Core::Device> sep) {
    if (!WriteFlashSEPFirmware::checkIsSEPModelRegisteredForFlashing(sep))
        return FR::ATTR_VALUE_UNAVAILABLE_REASON_SEP_NOT_FLASHABLE;
    if (!WriteFlashSEPFirmware::checkSEPFWVersion(sep))
        return FR::ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION;
    return nullptr;
}

} // namespace Operations
