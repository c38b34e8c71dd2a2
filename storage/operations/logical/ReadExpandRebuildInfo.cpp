#include "storage/operations/logical/ReadExpandRebuildInfo.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/logical/LogicalDriveProgress.h"
#include "storage/registration/StorageModOperationNames.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace UR = Interface::ZELTMod::UnavailableOperationReason;
using LogicalDriveInfo::decimal;
using LogicalDriveInfo::fixed;

// On the drive first, then in the operation return.
struct Pending {
    std::vector<std::pair<const char*, std::string> > values;
    void add(const char* name, const std::string& text) { values.push_back(std::make_pair(name, text)); }
    void publishOn(Core::AttributeSubscriber& target) const {
        for (const auto& v : values)
            LogicalDriveInfo::publishText(target, v.first, v.second);
    }
};

std::uint64_t total(const Schema::LogicalDrive& logicalDrive, const char* name) {
    return Conversion::toNumber<unsigned long long>(logicalDrive.getValueFor(name));
}

} // namespace

ReadExpandRebuildInfo::ReadExpandRebuildInfo() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

ReadExpandRebuildInfo::~ReadExpandRebuildInfo() {}

std::string ReadExpandRebuildInfo::nameImpl() const { return LD::OPERATION_READ_EXPAND_REBUILD_INFO; }

unsigned int ReadExpandRebuildInfo::eTypeImpl() const { return TYPE_READ; }

Common::shared_ptr<Core::Filter> ReadExpandRebuildInfo::pFilterImpl() const {
    class ReadExpandRebuildInfoFilter : public Core::Filter {
    protected:
        Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
            Core::FilterReturn verdict;
            const bool applies = device && device->hasAttribute(LD::ATTR_NAME_STATUS) &&
                                 device->hasAttribute(LD::ATTR_NAME_BLOCKS_PER_DRIVE) &&
                                 device->hasAttribute(LD::ATTR_NAME_USEABLE_BLOCKS) &&
                                 (device->hasAttribute(LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND) ||
                                  device->hasAttribute(LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD));
            if (!applies)
                verdict = UR::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            return verdict;
        }
    };
    return Common::shared_ptr<Core::Filter>(new ReadExpandRebuildInfoFilter());
}

Core::OperationReturn ReadExpandRebuildInfo::visit(Schema::LogicalDrive& logicalDrive) {
    static const char* const cleared[] = {LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD,
                                          LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE, LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE,
                                          LD::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE};
    for (const char* name : cleared)
        logicalDrive.Clear(name);
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> sense(logicalDrive.logicalDriveNumber());
    sense.PassThrough(true);
    Core::OperationReturn result;
    if (!DeviceCommandReturn::executeCommand(sense, logicalDrive, result))
        return result;
    LogicalDriveInfo::publishText(logicalDrive, LD::ATTR_NAME_STATUS, Schema::LogicalDrive::volumeStatus(sense.payload()));
    const std::uint64_t left = LogicalDriveInfo::blocksLeft(sense.payload());
    const std::string state = logicalDrive.getValueFor(LD::ATTR_NAME_STATUS);

    Pending first;
    Pending rest;
    if (state == LD::ATTR_VALUE_STATUS_RECOVERING) {
        const double p = LogicalDriveInfo::progressPercent(total(logicalDrive, LD::ATTR_NAME_BLOCKS_PER_DRIVE), left);
        const unsigned short f =
            Conversion::toNumber<unsigned short>(logicalDrive.getValueFor(LD::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE));
        double tolerance = 0;
        if (LogicalDriveInfo::faultTolerancePercent(f, LogicalDriveInfo::replacementCount(logicalDrive, sense.payload()),
                                                    p, tolerance))
            first.add(LD::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE, fixed(tolerance));
        rest.add(LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE, fixed(p));
        rest.add(LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, decimal(left));
    } else if (state == LD::ATTR_VALUE_STATUS_READY_FOR_RECOVERY) {
        rest.add(LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE, fixed(0));
    } else if (state == LD::ATTR_VALUE_STATUS_EXPANDING || state == LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING ||
               state == LD::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION) {
        rest.add(LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE,
                 fixed(LogicalDriveInfo::progressPercent(total(logicalDrive, LD::ATTR_NAME_USEABLE_BLOCKS), left)));
        rest.add(LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, decimal(left));
    } else if (state == LD::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION) {
        rest.add(LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE, fixed(0));
    }
    first.publishOn(logicalDrive);
    first.publishOn(result);
    rest.publishOn(logicalDrive);
    rest.publishOn(result);
    return result;
}

} // namespace Operations
