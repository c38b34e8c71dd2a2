#ifndef VEK_STORAGE_DISCOVERY_DISCOVERARRAY_H
#define VEK_STORAGE_DISCOVERY_DISCOVERARRAY_H

// The arrays of a controller: its configured logical drives grouped by
// shared data drives, with the arrays of the tree that hold no logical drive
// yet kept, numbered in the order their groups were made.

#include <string>

#include "command/BMICDevice.h"
#include "command/SCSIDevice.h"
#include "core/DeviceOperation.h"
#include "foundation/Containers.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class DiscoverArray : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    // One array being formed.
    struct _ArrayInfo {
        LogicalDriveMap logicalDriveMap;
        PhysicalDriveMap dataDriveList;
        PhysicalDriveMap transientDataDriveList;
        PhysicalDriveMap spareDriveList;
        PhysicalDriveMap activeSpareList;
        PhysicalDriveMap failedDriveList;
        Schema::Array::LogicalDriveDetailsList logicalDriveDetails;
        Schema::Array::ArraySpareType spareType;
        bool acceleratedIOMode;

        // Maps sized for the controller, all zero; the default one (which
        // the list needs) holds empty maps.
        explicit _ArrayInfo(const BMICDevice& controller);
        _ArrayInfo();
    };
    typedef Common::list<_ArrayInfo> ArrayInfoList;

    DiscoverArray();
    ~DiscoverArray() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    // Succeeds unless a command failed; then no array is handed over.
    Core::OperationReturn visit(Core::Device& controller, ConcreteBMICDevice& bmic, ConcreteSCSIDevice& scsi);

    // The element that stands for `info` now: the first one sharing a data
    // drive (merged into, unless keepExisting), else a new one at the end.
    static ArrayInfoList::iterator AddArrayInfoToList(const _ArrayInfo& info, ArrayInfoList& list, const bool& keepExisting);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
