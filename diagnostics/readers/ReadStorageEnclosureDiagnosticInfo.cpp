// The diagnostic read of a storage enclosure: the bus parameters at each
// place discovery found it, then, for the known enclosure models, the
// subcomponent versions its first enclosure processor reports.

#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"
#include "storage/schema/SEPProductIds.h"
#include "storage/schema/SepUtils.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

typedef void (ReadDeviceDiagnosticInfo::*VersionsReader)(SCSIDevice&, DiagnosticNode);

// The models that report their versions, by the trimmed product id of the
// first enclosure processor, compared exactly.
struct VersionsModel {
    const char* productId;
    VersionsReader reader;
};
const VersionsModel kVersionsModels[] = {
    {"KLV31", &ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions},
    {"KLV51", &ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions},
    {"TRQ815", &ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions},
    {PRODUCT_ID_PN12, &ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions2},
};

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::StorageEnclosure& enclosure) {
    // Held only while the visit runs: the operation lives on the device.
    m_pDevice = enclosure.getDevicePtr();
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DiagnosticNode root = newRoot(enclosure, result);
    BMICDevice& bmic = enclosure;
    // Each place as discovery read it: the low byte first.
    for (const Schema::StorageEnclosure::LocationList::value_type& place : enclosure.driveCageLocationList())
        GetSenseBusParameters(bmic, root, place.second, place.first);

    Core::DeviceList seps;
    if (m_pDevice.get())
        Schema::findDown(m_pDevice, Interface::ZELTMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP,
                         seps);
    Common::shared_ptr<Core::Device> sep = seps.empty() ? Common::shared_ptr<Core::Device>() : seps.front();
    SCSIDevice* scsi = sep.get() ? dynamic_cast<SCSIDevice*>(sep.get()) : nullptr;
    if (scsi != nullptr && sep->hasAttribute("ATTR_NAME_PRODUCT_ID")) {
        const std::string productId = Common::Trim(SepUtils::getProductId(sep));
        for (const VersionsModel& model : kVersionsModels)
            if (productId == model.productId) {
                (this->*model.reader)(*scsi, root);
                break;
            }
    }
    m_pDevice = Common::shared_ptr<Core::Device>();
    return result;
}

} // namespace Operations
