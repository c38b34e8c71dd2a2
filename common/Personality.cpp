#include "common/Personality.h"

#include "common/DeviceNames.h"
#include "foundation/Conversion.h"
#include "storage/schema/PublishedNames.h"

namespace VEKPERSONALITY {

int GetPersonality(Common::shared_ptr<Core::Device> device) {
    if (!device)
        return 0;
    const std::string vendor =
        Common::Trim(VEKCOMMON::GetController(device)->getValueFor(Interface::StorageMod::ArrayController::ATTR_NAME_CONTROLLER_VENDOR_ID));
    return vendor == "QR" || vendor == "QRX" ? 1 : 0;
}

} // namespace VEKPERSONALITY
