// Where the enclosure processor flash is offered: on a processor the model
// and firmware checks decide, on a controller or adapter at least one
// processor below must pass them; the storage system above is judged
// first, and a controller's own firmware level last.

#include "core/Filter.h"
#include "flash/EnclosureFlashChecks.h"
#include "flash/FlashModNames.h"
#include "flash/WriteFlashSEPFirmware.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace HBA = Interface::StorageMod::HostBusAdapter;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const SEP_TYPE = Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP;

class WriteFlashSEPFirmwareFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        const DevicePtr system = storageSystemFinder(device);
        const bool isAdapter = isAdapterSystem(system);
        const std::string type = device->getValueFor(TYPE);
        if (!judgeEnclosureSystem(system, verdict))
            return verdict;
        if (type == SEP_TYPE) {
            if (const char* reason = sepFlashRefusal(device))
                verdict = reason;
        } else if (type == AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER || type == HBA::ATTR_VALUE_TYPE_HBA) {
            Core::DeviceList seps;
            Schema::findDown(device, TYPE, SEP_TYPE, seps);
            bool flashable = false;
            for (Core::DeviceList::iterator s = seps.begin(); s != seps.end() && !flashable; ++s)
                flashable = sepFlashRefusal(*s) == nullptr;
            if (!flashable)
                verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION;
        } else {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            return verdict;
        }
        if (isAdapter || !verdict)
            return verdict;
        judgeControllerFirmware(system, kEnclosureFlashFirmwareRules, kEnclosureFlashFirmwareRuleCount, verdict);
        return verdict;
    }
};

} // namespace

Common::shared_ptr<Core::Filter> makeWriteFlashSEPFirmwareFilter() {
    return Common::shared_ptr<Core::Filter>(new WriteFlashSEPFirmwareFilter());
}

} // namespace Operations
