// The controller parameters decoder of the diagnostic read: the parameter
// block's member dump, then the meanings of its flag and value members.

#include <cstdint>

#include "command/ControllerTraits.h"
#include "command/ReaderCommands.h"
#include "diagnostics/controller/ControllerParameterMeanings.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/controller/DriveWriteCachePolicy.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "foundation/BoundedFormat.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace DA = Interface::DiagnosticMod::ArrayController;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_CONTROLLER_PARAMETERS P;
typedef Payload::Layout::_IDENTIFY_CONTROLLER ID;
// Subpage layout used only to locate its first flag byte.
typedef Payload::Layout::_SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_5_CONTROLLER_PARAMETERS E5;

const char kStructure[] = "CONTROLLER_PARAMETERS";

// One bit of a flag member: the meaning of each state (nullptr: no entry)
// and the status of a set bit.
struct Bit {
    // Counted from the lowest bit of the whole member, so it can exceed 7 in a member of several
    // bytes.
    unsigned int position;
    const char* set;
    const char* clear;
    const char* setStatus;
};

// Describes one flag member: where its bytes lie, the attribute its entries carry, and its bit
// table. The same member may appear in several descriptions with different attributes.
struct FlagMember {
    const char* member;
    std::size_t offset;
    std::size_t size;
    const char* meaning;
    const Bit* bits;
    std::size_t count;
};

const Bit kConfigurationBits[] = {
    {2, DA::ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_ENABLED,
     DA::ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_DISABLED, nullptr},
    {3, DA::ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED,
     DA::ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED, nullptr},
};
// The set state, automatic slamming enabled, is the one that gets a warning.
const Bit kSlammingBits[] = {
    {0, DA::ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_ENABLED, DA::ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_DISABLED,
     Tree::ATTR_VALUE_STATUS_WARNING},
};
// Polarity differs between rows. A set bit means enabled for bit 0 but disabled for bits 2 and 3,
// so the set and clear texts must not be swapped for uniformity. Bits 1, 4 and 5 are reported only
// when set.
const Bit kDriveConfigurationBits[] = {
    {0, DA::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_ENABLED,
     DA::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_DISABLED, Tree::ATTR_VALUE_STATUS_WARNING},
    {1, DA::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_VELM_POST_PROMPT_DISABLED, nullptr, nullptr},
    {2, DA::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_DISABLED,
     DA::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_ENABLED, nullptr},
    {3, DA::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_DISABLED,
     DA::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_ENABLED, nullptr},
    {4, DA::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIPPING_READ_BUT_NEVER_WRITTEN_REGIONS, nullptr, nullptr},
    {5, DA::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DISABLE_FIRMWARE_ENABLEMENT_OF_DRIVE_WRITE_CACHE, nullptr, nullptr},
};
// Bit 14 lies in the second byte, so the member must be read at its full size and not as a single
// byte.
const Bit kMoreNvramBits[] = {
    {14, DA::ATTR_VALUE_MORE_NVRAM_FLAGS_NOTIFY_DRIVER_FLAG_ENABLED,
     DA::ATTR_VALUE_MORE_NVRAM_FLAGS_NOTIFY_DRIVER_FLAG_DISABLED, nullptr},
};
const Bit kConnectorModeBits[] = {
    {0, DA::ATTR_VALUE_PORT_MODE_FLAGS_PORT_MODE_CHANGED_WITHOUT_USER_INPUT, nullptr,
     Tree::ATTR_VALUE_STATUS_INFORMATIONAL},
    {1, DA::ATTR_VALUE_PORT_MODE_FLAGS_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED, nullptr, Tree::ATTR_VALUE_STATUS_CRITICAL},
};
const Bit kSanitizeLockBits[] = {
    {0, DA::ATTR_VALUE_SANITIZE_LOCK_FREEZE_MODE_ENABLED, nullptr, nullptr},
    {1, DA::ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_MODE_ENABLED, nullptr, nullptr},
};
// Bits 4 and 5 of the same byte whose bits 0 and 1 hold the current lock state. A value of 0x11
// therefore produces one current and one pending freeze entry, under different attributes.
const Bit kPendingSanitizeLockBits[] = {
    {4, DA::ATTR_VALUE_PENDING_SANITIZE_LOCK_FREEZE_MODE_PENDING, nullptr, nullptr},
    {5, DA::ATTR_VALUE_PENDING_SANITIZE_LOCK_ANTIFREEZE_MODE_PENDING, nullptr, nullptr},
};

// Takes name, offset and size from a single field name so that they cannot disagree. BITS must be
// a real array, since the row count comes from sizeof and would be wrong for a pointer.
#define VEK_FLAG_MEMBER(MEMBER, MEANING, BITS) \
    {#MEMBER, P::MEMBER.offset, P::MEMBER.size, MEANING, BITS, sizeof BITS / sizeof BITS[0]}

// The flag members ahead of the drive configuration flags, and those after
// the more NVRAM flags, each in step order.
const FlagMember kEarlyFlags[] = {
    VEK_FLAG_MEMBER(bControllerConfigurationFlags, DA::ATTR_NAME_CONTROLLER_CONFIGURATION_FLAG, kConfigurationBits),
};
// This member and the next two stand outside the arrays because other members are handled between
// them, and the last depends on driver notification support.
const FlagMember kSlamming = VEK_FLAG_MEMBER(bAutomaticDriveSlamming, DA::ATTR_NAME_AUTOMATIC_DRIVE_SLAMMING, kSlammingBits);
const FlagMember kDriveConfiguration =
    VEK_FLAG_MEMBER(bDriveConfigurationFlags, DA::ATTR_NAME_DRIVE_CONFIGURATION_FLAG, kDriveConfigurationBits);
const FlagMember kMoreNvram = VEK_FLAG_MEMBER(dwMoreNVRAMFlags, DA::ATTR_NAME_MORE_NVRAM_FLAGS, kMoreNvramBits);
// bSanitizePolicy is listed twice on purpose: once for the current lock and once for the pending
// one.
const FlagMember kLateFlags[] = {
    VEK_FLAG_MEMBER(bConnectorModeFlags, DA::ATTR_NAME_PORT_MODE_FLAGS, kConnectorModeBits),
    VEK_FLAG_MEMBER(bSanitizePolicy, DA::ATTR_NAME_SANITIZE_LOCK, kSanitizeLockBits),
    VEK_FLAG_MEMBER(bSanitizePolicy, DA::ATTR_NAME_PENDING_SANITIZE_LOCK, kPendingSanitizeLockBits),
};

#undef VEK_FLAG_MEMBER

// The little-endian unsigned value of size bytes at offset.
std::uint64_t valueAt(const unsigned char* bytes, std::size_t offset, std::size_t size) {
    // Starts from the highest byte and shifts down to the lowest, so bytes 0x34 0x12 give 0x12 and
    // then 0x1234. The result holds at most eight bytes; a size of zero gives 0.
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | bytes[offset + i];
    return value;
}

// Builds the keys for one decoded value. A null status leaves the status key out entirely instead
// of storing an empty one.
DiagnosticMap meaning(const char* attribute, const std::string& value, const char* status = nullptr) {
    DiagnosticMap keys;
    keys[Tree::ATTR_NAME_META_VALUE] = metaValue(attribute, value);
    if (status != nullptr)
        keys[Tree::ATTR_NAME_STATUS] = std::string(status);
    return keys;
}

// Adds an entry under the dumped member for each table bit that has a text for its current state.
// The member is found by name, so the structure must already have been dumped.
void flagEntries(DiagnosticNode structure, const unsigned char* bytes, const FlagMember& m) {
    DiagnosticNode node = ReadDeviceDiagnosticInfo::findComposite(structure, m.member);
    const std::uint64_t value = valueAt(bytes, m.offset, m.size);
    for (std::size_t i = 0; i < m.count; ++i) {
        const Bit& b = m.bits[i];
        const bool set = (value >> b.position & 1u) != 0;
        // For slamming bit 0, a value of 1 gives the enabled text with a warning and 0 the
        // disabled text without one. A null text means this state is not worth an entry.
        const char* text = set ? b.set : b.clear;
        if (text == nullptr)
            continue;
        // The status belongs to the set state only, so a clear bit is passed none.
        DiagnosticMap keys = meaning(m.meaning, text, set ? b.setStatus : nullptr);
        keys[Tree::ATTR_NAME_VALUE] = static_cast<unsigned char>(b.position);
        node->Receive(diagnosticNode(Tree::ATTR_NAME_BIT_POSITION, std::move(keys)));
    }
}

// Automatic detection at 0 and 2 of the transfer mode, and at 0 of the
// width, is the default and carries no status.
const char* transferModeStatus(unsigned char mode) {
    // A mode of 1, for example, was forced and is marked informational.
    return mode == 0 || mode == 2 ? nullptr : Tree::ATTR_VALUE_STATUS_INFORMATIONAL;
}
const char* transferWidthStatus(unsigned char width) {
    return width == 0 ? nullptr : Tree::ATTR_VALUE_STATUS_INFORMATIONAL;
}

std::string decimal(std::uint64_t value) {
    char text[21] = {};
    // The value is narrowed to 32 bits to match %u, giving at most ten digits. The one caller
    // passes two-byte values, so nothing is lost.
    _DV_sprintf(text, sizeof text, "%u", static_cast<unsigned int>(value));
    return std::string(text);
}

// Bit 1 of the controller parameters subpage's first flag byte; a byte
// outside the buffer counts as clear.
bool driverNotificationSupported(BMICDevice& bmic, const ReadArrayControllerInfo::Identify& identify) {
    // The identify data is consulted first so that the feature pages are not requested from a
    // controller that does not support them. Each failure on the way counts as no support.
    if (!ReadArrayControllerInfo::isSenseFeatureSupported(identify))
        return false;
    GetSenseFeaturePages pages;
    if (!pages(bmic))
        return false;
    const ReadArrayControllerInfo::Features& buffer = pages.payload();
    // Page 0x0E, subpage 5. A null result means the subpage was not found in the buffer.
    const unsigned char* subpage = Schema::ArrayController::getSenseFeaturePage(buffer, 0x0E, 5);
    if (subpage == nullptr)
        return false;
    // Turns the subpage pointer into an index from the start of the buffer, so the flag byte can
    // be compared with the buffer's size before it is read.
    const std::size_t at = static_cast<std::size_t>(subpage - buffer.bytes()) + E5::bFlags1.offset;
    return at < buffer.getSize() && (buffer.bytes()[at] & 0x02) != 0;
}

} // namespace

// Identifies the controller for its logical drive count, senses the parameters, dumps them, and
// then enriches the dumped members by name. The count has to be known first because elevator sort
// and both priorities depend on it.
void ReadDeviceDiagnosticInfo::GetSenseControllerParameters(Core::Device& device, BMICDevice& bmic,
                                                            DiagnosticNode node) {
    if (!node.get())
        return;
    SenseControllerCommand<IdentifyControllerTrait> identify;
    identify(bmic);
    const Payload::Typed<ID> id(static_cast<const void*>(identify.payload().bytes()), identify.payloadSize());
    const std::uint64_t configured = id.value(ID::bConfiguredLogicalDrives);
    // 0xFF in the one-byte field says that the count is in the extended field. A value of 12 is
    // used as it is, while 255 switches to wExtendedLogicalUnitCount.
    const unsigned short count =
        static_cast<unsigned short>(configured == 0xFF ? id.value(ID::wExtendedLogicalUnitCount) : configured);

    SenseControllerCommand<SenseControllerParametersTrait> sense;
    // On failure the error is recorded on the caller's node, and no empty parameter structure is
    // left behind.
    if (!sense(bmic)) {
        ProcessCommandError(kStructure, sense, node);
        return;
    }
    DiagnosticNode structure = appendStructure(node, kStructure);
    const unsigned char* bytes = sense.payload().bytes();
    // Creates the members that the enrichMember and flagEntries calls below look up, so it must
    // come before them.
    ProcessStructure(kStructure, bytes, sense.payloadSize(), structure, deviceOf(bmic));
    // Asked once here, since it may cost another command; the answer is used only for the more
    // NVRAM flags.
    const bool notification = driverNotificationSupported(bmic, identify.payload());

    for (const FlagMember& m : kEarlyFlags)
        flagEntries(structure, bytes, m);
    const unsigned char elevator = bytes[P::bElevatorState.offset];
    // A nonzero state means disabled, but only when logical drives exist. With a count of 0 the
    // text is enabled whatever the byte holds.
    enrichMember(structure, "bElevatorState",
                 meaning(AC::ATTR_NAME_ELEVATOR_SORT, count != 0 && elevator != 0 ? AC::ATTR_VALUE_ELEVATOR_SORT_DISABLED
                                                                                  : AC::ATTR_VALUE_ELEVATOR_SORT_ENABLED));
    const unsigned char mode = bytes[P::bForcedTransferMode.offset];
    enrichMember(structure, "bForcedTransferMode",
                 meaning(AC::ATTR_NAME_FORCED_TRANSFER_MODE, Schema::ArrayController::forcedTransferMode(mode),
                         transferModeStatus(mode)));
    const unsigned char width = bytes[P::bForcedTransferWidth.offset];
    enrichMember(structure, "bForcedTransferWidth",
                 meaning(AC::ATTR_NAME_FORCED_TRANSFER_WIDTH, Schema::ArrayController::forcedTransferWidth(width),
                         transferWidthStatus(width)));
    // Support for rapid rebuild changes how the rebuild priority byte is worded, so it is passed
    // along with the drive count. The expand priority does not depend on it.
    const bool rapid =
        device.hasAttributeAndIs(AC::ATTR_NAME_RAPID_REBUILD_SUPPORTED, AC::ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE);
    enrichMember(structure, "bRebuildPriority",
                 meaning(AC::ATTR_NAME_REBUILD_PRIORITY,
                         Schema::ArrayController::rebuildPriority(rapid, count, bytes[P::bRebuildPriority.offset])));
    enrichMember(structure, "bExpandPriority",
                 meaning(AC::ATTR_NAME_EXPAND_PRIORITY,
                         Schema::ArrayController::expandPriority(count, bytes[P::bExpandPriority.offset])));
    flagEntries(structure, bytes, kSlamming);
    enrichMember(structure, "bDevicePathSelectionMethod",
                 meaning(AC::ATTR_NAME_DEVICE_PATH_SELECTION_METHOD,
                         Schema::ArrayController::devicePathSelectionMethod(bytes[P::bDevicePathSelectionMethod.offset])));
    flagEntries(structure, bytes, kDriveConfiguration);
    // Without driver notification support bit 14 says nothing useful, and even its disabled text
    // would mislead, so the member keeps just its dumped value.
    if (notification)
        flagEntries(structure, bytes, kMoreNvram);
    for (const FlagMember& m : kLateFlags)
        flagEntries(structure, bytes, m);
    driveWriteCachePolicyEntries(structure, bytes);

    // Ends the method for devices without the spinup attribute. Work that applies to every
    // controller must be placed before this test.
    if (!device.hasAttributeAndIs(AC::ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED,
                                  AC::ATTR_VALUE_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED_TRUE))
        return;
    const struct {
        const char* member;
        std::size_t offset;
        const char* attribute;
    } timings[] = {
        {"wExpanderSpinupMinDuration", P::wExpanderSpinupMinDuration.offset,
         AC::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS},
        {"wScanDevicesTimeOutPeriod", P::wScanDevicesTimeOutPeriod.offset, AC::ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS},
    };
    // Both timings are read as two-byte little-endian values and shown as plain decimal, so bytes
    // 0x2C 0x01 appear as 300.
    for (const auto& t : timings)
        enrichMember(structure, t.member, meaning(t.attribute, decimal(valueAt(bytes, t.offset, 2))));
}

} // namespace Operations
