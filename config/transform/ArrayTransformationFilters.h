#ifndef VEK_CONFIG_TRANSFORM_ARRAYTRANSFORMATIONFILTERS_H
#define VEK_CONFIG_TRANSFORM_ARRAYTRANSFORMATIONFILTERS_H

// Whether an array's data drives can be expanded, shrunk, mirrored, moved
// or replaced, and the searches the transformation code shares. The filters
// read published attributes and three computations of the data-drive
// management operation, handed in as DataDriveComputations.

#include <functional>
#include <string>

#include "core/DeviceFinder.h"
#include "core/Filter.h"

// Every device at or below the root matching both criteria, in tree order.
Core::DeviceList deviceListFinder2(Common::shared_ptr<Core::Device> root, const Core::Attribute& first,
                                   const Core::Attribute& second);

// Which side of the controller's boot connector a drive search keeps,
// relative to the array; ignored on controllers without boot connector.
enum BootConnectorSide { BOOT_CONNECTOR_ANY = 0, BOOT_CONNECTOR_SAME_SIDE = 1, BOOT_CONNECTOR_OTHER_SIDE = 2 };

// The computations of the data-drive management operation the filters use.
struct DataDriveComputations {
    // Fills the list with the unassigned drives compatible with the array
    // and returns their number. usedSpace judges size against the space
    // the logical drives use (else the whole usable space per drive);
    // sameInterface requires the array's interface.
    std::function<unsigned int(Common::shared_ptr<Core::Device> array, Core::DeviceList& drives, bool usedSpace,
                               bool sameInterface, BootConnectorSide side)>
        unassignedDrives;
    // The fewest drives an expansion must add; 0 with the reason when none
    // is possible.
    std::function<unsigned short(Common::shared_ptr<Core::Device> array, Common::shared_ptr<Core::Device> controller,
                                 unsigned short maxDrivesPerArray, std::string& reason)>
        minDrivesForExpansion;
    // One of the two ways of shrinking the array is possible.
    std::function<bool(Common::shared_ptr<Core::Device> array)> canShrink;

    // Stand-ins until the operation supplies its own: no candidate drive,
    // no expansion (reason unknown), no shrink, so nothing is offered.
    static DataDriveComputations standIns();
};

// The computations the filters use unless given others; the data-drive
// management operation installs its own.
const DataDriveComputations& installedDataDriveComputations();
void installDataDriveComputations(const DataDriveComputations& computations);

// A filter over an array that reads the computations.
class DataDriveFilter : public Core::Filter {
public:
    explicit DataDriveFilter(const DataDriveComputations& computations = installedDataDriveComputations());

protected:
    DataDriveComputations m_computations;
};

// Drives can be added.
class AllowExpandArrayFilter : public DataDriveFilter {
public:
    using DataDriveFilter::DataDriveFilter;

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;
};

// Drives can be removed.
class AllowShrinkArrayFilter : public DataDriveFilter {
public:
    using DataDriveFilter::DataDriveFilter;

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;
};

// A mirror copy can be built on new drives.
class AllowMirrorArrayFilter : public DataDriveFilter {
public:
    using DataDriveFilter::DataDriveFilter;

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;
};

// The whole array can be put on other drives (across the boot connector
// with the switch).
class AllowMoveArrayFilter : public DataDriveFilter {
public:
    explicit AllowMoveArrayFilter(const DataDriveComputations& computations = installedDataDriveComputations());

protected:
    AllowMoveArrayFilter(bool acrossBootConnector, const DataDriveComputations& computations);
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;

private:
    bool m_acrossBootConnector;
};

class AllowMoveArrayAcrossBootConnectorFilter : public AllowMoveArrayFilter {
public:
    explicit AllowMoveArrayAcrossBootConnectorFilter(
        const DataDriveComputations& computations = installedDataDriveComputations());
};

// The array's drives can be exchanged for drives of one interface (across
// the boot connector with the switch).
class AllowReplaceArrayFilter : public DataDriveFilter {
public:
    explicit AllowReplaceArrayFilter(const DataDriveComputations& computations = installedDataDriveComputations());

protected:
    AllowReplaceArrayFilter(bool acrossBootConnector, const DataDriveComputations& computations);
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;

private:
    bool m_acrossBootConnector;
};

class AllowReplaceArrayAcrossBootConnectorFilter : public AllowReplaceArrayFilter {
public:
    explicit AllowReplaceArrayAcrossBootConnectorFilter(
        const DataDriveComputations& computations = installedDataDriveComputations());
};

#endif
