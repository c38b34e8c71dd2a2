#include "storage/schema/SepUtils.h"

#include <mutex>

#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/SEPProductIds.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace SepUtils {

namespace {

namespace AC = Interface::StorageMod::ArrayController;

std::mutex GPIDmutex;

// The variants of a family and the family's id, in the order they are tried.
struct Family {
    const char* variants[5];
    const char* family;
};

const Family kFamilies[] = {
    {{PRODUCT_ID_PN29, PRODUCT_ID_PN30}, PRODUCT_ID_PN31},
    {{PRODUCT_ID_PN27}, PRODUCT_ID_PN28},
    {{PRODUCT_ID_PN02, PRODUCT_ID_PN03, PRODUCT_ID_PN04}, PRODUCT_ID_PN01},
    {{PRODUCT_ID_PN06, PRODUCT_ID_PN07, PRODUCT_ID_PN08}, PRODUCT_ID_PN05},
    {{PRODUCT_ID_PN13, PRODUCT_ID_PN14, PRODUCT_ID_PN16, PRODUCT_ID_PN15, PRODUCT_ID_PN17}, PRODUCT_ID_PN12},
    {{PRODUCT_ID_PN50, PRODUCT_ID_PN51}, Interface::StorageMod::SEP::ATTR_VALUE_PRODUCT_ID_SEP06},
    {{PRODUCT_ID_PN42, PRODUCT_ID_PN44, PRODUCT_ID_PN43, PRODUCT_ID_PN45}, PRODUCT_ID_PN41},
};

const char* const INTERNAL_EXPANDER = "IE ";
const char* const EXTERNAL_EXPANDER = "EE ";

// The first device at or above this one that names its controller.
Common::shared_ptr<Core::Device> namedController(Common::shared_ptr<Core::Device> device) {
    while (device->hasParent() && !device->hasAttribute(AC::ATTR_NAME_CONTROLLER_NAME)) {
        Common::shared_ptr<Core::Device> parent = device->pParent();
        if (!parent)
            break;
        device = parent;
    }
    return device;
}

} // namespace

std::string getProductId(Common::shared_ptr<Core::Device> sep) {
    std::lock_guard<std::mutex> hold(GPIDmutex);
    if (!sep || !sep->hasAttribute(Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID))
        return std::string();
    std::string id = sep->getValueFor(Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID);
    const std::string head = id.substr(0, 3);
    if (head == INTERNAL_EXPANDER || head == EXTERNAL_EXPANDER) {
        // An expander family id already: only below a storage-array controller is it unified.
        if (namedController(sep)->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR))
            id = head == INTERNAL_EXPANDER ? PRODUCT_ID_PN31 : PRODUCT_ID_PN28;
        return id;
    }
    for (const Family& f : kFamilies)
        for (const char* variant : f.variants)
            if (variant != nullptr && id == variant)
                return f.family;
    return id;
}

} // namespace SepUtils
