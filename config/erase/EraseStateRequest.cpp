#include "config/erase/EraseStateRequest.h"

#include <cstring>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/SCSIDevice.h"
#include "command/payload/Structures.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/WriteBusRescanType.h"

namespace Operations {

namespace {

typedef Payload::Layout::_ERASE_STATE E;

} // namespace

EraseStateEntries::EraseStateEntries(const Common::copy_ptr<PayloadStructure::_ERASE_STATE>& payload, Layout layout)
    : m_payload(payload) {
    const Payload::Typed<E> t = Payload::typed(m_payload);
    const unsigned long long fixed = t.value(E::dwFixedStructureLength);
    const bool views = layout == kFixedLengthViews;
    m_physical = locate(t.value(E::wOffsetToPhysicalDriveEraseState), t.value(E::wMaximumPhysicalDevicesSupported),
                        !views || fixed != 0, views);
    m_logical = locate(t.value(E::wOffsetToLogicalDriveEraseState), t.value(E::wMaximumLogicalDevicesSupported),
                       !views || fixed > 4, views);
}

EraseStateEntries::Entries EraseStateEntries::locate(unsigned long long offset, unsigned long long count, bool present,
                                                     bool zeroIsAbsent) const {
    Entries entries;
    const unsigned long long size = m_payload.get() == nullptr ? 0 : m_payload.getSize();
    if (!present || (zeroIsAbsent && offset == 0) || offset > size || count > (size - offset) / 2)
        return entries;
    entries.offset = static_cast<unsigned int>(offset);
    entries.count = static_cast<unsigned int>(count);
    return entries;
}

void EraseStateEntries::zero(const Entries& entries) {
    if (entries.count != 0)
        std::memset(m_payload.bytes() + entries.offset, 0, 2u * entries.count);
}

bool EraseStateEntries::place(bool logical, unsigned short n, unsigned short value) {
    const Entries& target = logical ? m_logical : m_physical;
    if (n >= target.count)
        return false;
    zero(m_physical);
    zero(m_logical);
    unsigned char* at = m_payload.bytes() + target.offset + 2u * n;
    at[0] = static_cast<unsigned char>(value & 0xFF);
    at[1] = static_cast<unsigned char>(value >> 8);
    return true;
}

namespace {

void sendEntry(BMICDevice& bmic, EraseStateEntries& entries, bool logical, unsigned short number, unsigned short value,
               Core::OperationReturn& result) {
    if (!entries.place(logical, number, value)) {
        result = Core::OperationReturn(kEraseStatusFailed);
        return;
    }
    SetControllerCommand<EraseDriveTrait> erase;
    erase.payload() = entries.payload();
    DeviceCommandReturn::executeCommand(erase, bmic, result);
}

} // namespace

void requestErase(BMICDevice& bmic, bool logical, unsigned short number, unsigned short value,
                  Core::OperationReturn& result) {
    SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
    sense.NoCache(true);
    // The read's outcome is not examined: the header it leaves places the entry.
    static_cast<void>(sense(bmic));
    // An earlier failure stands and nothing more is sent.
    if (!static_cast<bool>(result))
        return;
    EraseStateEntries entries(sense.payload(), EraseStateEntries::kHeaderFields);
    sendEntry(bmic, entries, logical, number, value, result);
}

void requestStop(BMICDevice& bmic, bool logical, unsigned short number, unsigned short value,
                 Core::OperationReturn& result) {
    SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
    sense.NoCache(true);
    DeviceCommandReturn::executeCommand(sense, bmic, result);
    if (!static_cast<bool>(result))
        return;
    EraseStateEntries entries(sense.payload(), EraseStateEntries::kFixedLengthViews);
    sendEntry(bmic, entries, logical, number, value, result);
}

void emptySpareMap(const BMICDevice& bmic, Common::copy_ptr<PayloadStructure::_LOGICAL_DRIVE_CONFIG>& config) {
    LogicalDriveConfigSpareDriveMap spares(bmic, config);
    spares.clear();
    spares.WriteTo(config);
}

void rescanAfterChange(Common::shared_ptr<Core::Device> storageSystem) {
    if (!WriteBusRescanType::isBusScanAllowed())
        return;
    const SCSIDevice* scsi = dynamic_cast<const SCSIDevice*>(storageSystem.get());
    if (scsi != nullptr)
        scsi->rescanScsiBus();
}

} // namespace Operations
