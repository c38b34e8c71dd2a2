#ifndef VEK_CONFIG_TRANSFORM_WRITEMANAGEDATADRIVES_H
#define VEK_CONFIG_TRANSFORM_WRITEMANAGEDATADRIVES_H

// The one entry through which an array's data drives change: expand,
// shrink, move, replace or mirror, chosen by the transformation type. The
// capability offers each transformation its allow filter passes, with the
// drives and counts its planning allows; the visit checks the chosen
// drives itself and refuses drives in use or failed after those checks.

#include <cstdint>

#include "config/transform/ArrayTransformationFilters.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/Array.h"

// How many drives an expansion may add, for each kind of parity-group change.
struct ExpansionParams {
    bool ndpgPossible = false;
    bool ndpgLimitReached = false;
    bool noRoom = false;
    std::uint32_t ndpgStep = 0;
    std::uint32_t ndpgMaximum = 0;
    bool npgPossible = false;
    bool npgLimitReached = false;
    std::uint32_t npgMaximum = 0;
    std::uint32_t npgStep = 0;
    bool hasParityGroups = false;
};

// How far an array may shrink, for each kind of parity-group change.
struct ShrinkParams {
    bool ndpgPossible = false;
    std::uint32_t ndpgMinimum = 0;
    std::uint32_t ndpgStep = 0;
    bool npgPossible = false;
    std::uint32_t npgMinimum = 0;
    std::uint32_t npgStep = 0;
    bool hasParityGroups = false;
};

// The shrink plan of the array; the data-drive count goes to dataDriveCount.
ShrinkParams GetShrinkParams(Common::shared_ptr<Core::Device> array, unsigned short& dataDriveCount);

namespace Operations {

class WriteManageDataDrives : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    typedef Common::shared_ptr<Core::Device> DevicePtr;
    typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
    typedef BootConnectorSide eBootConnectorFlag;

    WriteManageDataDrives();
    ~WriteManageDataDrives() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;
    CapabilityPtr getCapabilityPtr(DevicePtr array) override;

    // The drives of the array's controller that could take part, whatever
    // their role, in search order.
    static void GetCompatibleDriveList(DevicePtr array, Core::DeviceList& drives, bool sizeByLogicalDrives, bool sameInterface,
                                       bool arrayOnBootConnector, eBootConnectorFlag selector);
    // Appends the unassigned ones and returns their number.
    static unsigned int GetUnassignedDriveList(DevicePtr array, Core::DeviceList& drives, bool sizeByLogicalDrives,
                                               bool sameInterface, eBootConnectorFlag selector);
    static ExpansionParams GetExpansionParams(DevicePtr array, DevicePtr controller, unsigned short maxDrivesPerArray);
    // The fewest drives an expansion needs; 0 with the reason when none.
    static std::uint32_t GetMinDrivesRequiredForExpansion(DevicePtr array, DevicePtr controller, unsigned short maxDrivesPerArray,
                                                          const char*& reason);
    // The planning the transformation availability filters use.
    static DataDriveComputations computations();

    void MoveArray(Schema::Array* array, DevicePtr arrayDevice, bool arrayOnBootConnector, bool acrossBootConnector,
                   CapabilityPtr typeInstance, CapabilityPtr typeClass);
    void ShrinkArray(DevicePtr arrayDevice, Schema::Array* array, bool arrayOnBootConnector, bool expandAvailable,
                     bool moveAvailable, CapabilityPtr typeClass);
    void replaceArray(Schema::Array* array, DevicePtr arrayDevice, CapabilityPtr typeInstance, bool acrossBootConnector,
                      CapabilityPtr typeClass);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // The families of the visit, each on the resolved drives.
    struct Chosen;
    Core::OperationReturn expand(Schema::Array& array, Chosen& chosen, bool parityGroups);
    Core::OperationReturn shrink(Schema::Array& array, Chosen& chosen, bool parityGroups);
    Core::OperationReturn move(Schema::Array& array, Chosen& chosen);
    Core::OperationReturn replace(Schema::Array& array, Chosen& chosen);
    Core::OperationReturn mirror(Schema::Array& array, Chosen& chosen);
};

} // namespace Operations

#endif
