#ifndef VEK_CONFIG_CREATE_WRITECREATEARRAY_H
#define VEK_CONFIG_CREATE_WRITECREATEARRAY_H

// Groups unassigned physical drives, named by unique id, into a new array
// under their controller. Only the device tree changes: the controller
// learns of the array from its first logical drive. The static helpers serve
// every operation that builds or fills arrays.

#include <string>

#include "command/BMICDevice.h"
#include "config/change/ZeltapiCommand.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/DriveMap.h"

namespace Operations {

class WriteCreateArray : public Schema::VisitorArrayController,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher,
                         public ZeltapiCommand {
public:
    typedef Common::shared_ptr<Core::Device> DevicePtr;

    // Drives chosen by the side of the controller's boot connector.
    enum eBootConnectorFlag { eBootConnectorDrivesOnly = 0, eNonBootConnectorDrivesOnly = 1, eAnyConnectorDrives = 2 };

    WriteCreateArray();
    ~WriteCreateArray() override;
    using Core::DeviceOperation::visit;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(DevicePtr device) override;
    bool Undo() override;
    bool Redo() override;
    std::string ToString() override;
    virtual Core::OperationReturn visit(Core::Device& controller, const BMICDevice& bmicDevice);

    // Builds the array of the set drives under `parent` (not yet inserted):
    // success with `newArray` left as it was when no drive is set.
    static Core::OperationReturn CreateArray(bool isCachingArray, PhysicalDriveMap& dataDrives, std::string driveInterface,
                                             DevicePtr parent, const BMICDevice& bmicDevice, DevicePtr& newArray);
    static Core::DeviceList FindCompatibleDrives(DevicePtr array, bool matchInterface, bool matchBlockSize, bool matchSMR,
                                                 eBootConnectorFlag bootConnector);
    static Core::DeviceList FindCompatibleUnassignedDrives(DevicePtr array, bool matchInterface, bool matchBlockSize,
                                                           bool matchSMR, eBootConnectorFlag bootConnector);
    static bool PhysicalDriveHasGoodStatus(DevicePtr drive, bool rejectPredictiveFailure);
    // The same test without refusing failed drives and drives of a size not
    // valid: not unsupported, not held by an erase, not locked, and not in
    // predictive failure when that is refused.
    static bool PhysicalDriveIsUsable(const Core::Device& drive, bool rejectPredictiveFailure);
    // The eligible unassigned drives grouped by interface. Zero size or block
    // size: no limit; zero minimum: 1; zero maximum: the controller's.
    static Common::shared_ptr<Core::Capability> getCapabilityPtrEx(DevicePtr device, unsigned long long minimumSizeKiB,
                                                                   unsigned short minimumDrives,
                                                                   unsigned short maximumDrives, unsigned short blockSize,
                                                                   bool interfaceCapabilityOnly,
                                                                   eBootConnectorFlag bootConnector);
    // Whether the drive may join a new array now: unassigned, of good
    // status and of an interface group the capability offers.
    static bool isOfferedForCreation(DevicePtr drive, bool rejectPredictiveFailure);
    // The lowest array number not in use under the controller.
    static unsigned short nextArrayNumber(DevicePtr controller);
    // Whether an array of the drive's controller holds it as a data or spare
    // drive. The data drives of `except` do not count, nor its spares when
    // `exceptSparesToo`.
    static bool IsDriveOfAnArray(DevicePtr drive, const Core::Device* except = nullptr, bool exceptSparesToo = false);

    void SetupUndo(WriteCreateArray* command, bool flag, DevicePtr array, PhysicalDriveMap dataDrives,
                   std::string driveInterface, std::string text, DevicePtr controller);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    // Whether the drive may join the new array now; by default any drive
    // no array holds as a data or spare drive.
    virtual bool offersDrive(DevicePtr drive, bool rejectPredictiveFailure) const;
    // Whether the drive's interface may make the new array.
    virtual bool takesInterface(DevicePtr drive) const;

    std::string m_controllerId;
    std::string m_arrayNumber;
    PhysicalDriveMap m_dataDrives;
    std::string m_driveInterface;
    std::string m_undoText;
    bool m_undoFlag;
    bool m_isCachingArray;
};

} // namespace Operations

#endif
