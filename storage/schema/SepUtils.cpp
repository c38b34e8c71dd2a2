#include "storage/schema/SepUtils.h"

#include <mutex>

#include "storage/schema/StorageModDeviceNames.h"

namespace SepUtils {

namespace {
std::mutex GPIDmutex;
}

std::string getProductId(Common::shared_ptr<Core::Device> sep) {
    std::lock_guard<std::mutex> hold(GPIDmutex);
    if (!sep)
        return std::string();
    return sep->getValueFor(Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID);
}

} // namespace SepUtils
