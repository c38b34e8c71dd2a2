/*
 * Turns the replies of one array controller into its attributes. visit sends the identify command,
 * then the feature-page command if the identify data announce it, and copies both replies into
 * fixed-size buffers that the publishers share. A bottom-up re-enumeration stops after a few
 * attributes; otherwise readTopDown resets the status, derives family and adapter type from the
 * name, scans the logical drives and runs the table of feature publishers. readStatusCarrying then
 * sends the commands whose failure decides the operation's result. The order matters because
 * several steps read attributes back from the controller, such as firmware version and controller
 * mode.
 */
#include "storage/operations/controller/ReadArrayControllerInfo.h"

#include <algorithm>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/ReaderCommands.h"
#include "core/Filter.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/root/WriteAllowedControllerDiscovery.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/Array.h"
#include "storage/schema/WriteBusRescanType.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace ControllerInfo;

// Sets no condition on the device: whatever it is given, the answer is a default-constructed
// FilterReturn.
class ReadArrayControllerInfoFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(); }
};

// Compared as text with the family string. It selects the generic adapter type in adapterType and
// makes readTopDown skip the family-dependent block.
const char* const kUnknownFamily = AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN;

// Family and controller names that make a KorHBA adapter.
struct KorHbaModels {
    const char* family;
    // Must end with nullptr, because adapterType walks the list until it meets that entry and no
    // length is stored.
    const char* const* names;
};
// These are the name values spelled out as literals, and they are matched as whole strings. A
// misspelt entry raises no error; its controller simply gets the DRAVIN adapter type.
const char* const kCranethKorHba[] = {"ATTR_VALUE_CONTROLLER_NAME_MDL080", "ATTR_VALUE_CONTROLLER_NAME_MDL081",
    "ATTR_VALUE_CONTROLLER_NAME_MDL082", "ATTR_VALUE_CONTROLLER_NAME_MDL083", "ATTR_VALUE_CONTROLLER_NAME_MDL084",
    "ATTR_VALUE_CONTROLLER_NAME_MDL085", "ATTR_VALUE_CONTROLLER_NAME_MDL093", "ATTR_VALUE_CONTROLLER_NAME_MDL094",
    "ATTR_VALUE_CONTROLLER_NAME_MDL095", "ATTR_VALUE_CONTROLLER_NAME_MDL096", "ATTR_VALUE_CONTROLLER_NAME_MDL097",
    "ATTR_VALUE_CONTROLLER_NAME_MDL098", "ATTR_VALUE_CONTROLLER_NAME_VOSK_02", "ATTR_VALUE_CONTROLLER_NAME_VOSK_03",
    "ATTR_VALUE_CONTROLLER_NAME_VOSK_04", "ATTR_VALUE_CONTROLLER_NAME_VOSK_05", "ATTR_VALUE_CONTROLLER_NAME_VOSK_06",
    "ATTR_VALUE_CONTROLLER_NAME_VOSK_07", "ATTR_VALUE_CONTROLLER_NAME_VOSK_08", "ATTR_VALUE_CONTROLLER_NAME_VOSK_09",
    nullptr};
// Consulted only when the family is TEVRIN, so a name that moves to another family has to move to
// that family's list as well.
const char* const kTevrinKorHba[] = {"ATTR_VALUE_CONTROLLER_NAME_MDL118", "ATTR_VALUE_CONTROLLER_NAME_MDL119",
    "ATTR_VALUE_CONTROLLER_NAME_MDL121", "ATTR_VALUE_CONTROLLER_NAME_MDL124", "ATTR_VALUE_CONTROLLER_NAME_MDL130",
    "ATTR_VALUE_CONTROLLER_NAME_MDL159", "ATTR_VALUE_CONTROLLER_NAME_MDL160", "ATTR_VALUE_CONTROLLER_NAME_MDL161",
    "ATTR_VALUE_CONTROLLER_NAME_MDL162", "ATTR_VALUE_CONTROLLER_NAME_MDL163", "ATTR_VALUE_CONTROLLER_NAME_MDL164",
    "ATTR_VALUE_CONTROLLER_NAME_MDL165", "ATTR_VALUE_CONTROLLER_NAME_MDL166", "ATTR_VALUE_CONTROLLER_NAME_MDL172",
    "ATTR_VALUE_CONTROLLER_NAME_MDL173", "ATTR_VALUE_CONTROLLER_NAME_MDL174", "ATTR_VALUE_CONTROLLER_NAME_MDL175",
    "ATTR_VALUE_CONTROLLER_NAME_MDL176", "ATTR_VALUE_CONTROLLER_NAME_MDL187", "ATTR_VALUE_CONTROLLER_NAME_MDL188",
    "ATTR_VALUE_CONTROLLER_NAME_MDL189", "ATTR_VALUE_CONTROLLER_NAME_MDL190", "ATTR_VALUE_CONTROLLER_NAME_MDL191",
    "ATTR_VALUE_CONTROLLER_NAME_MDL221", "ATTR_VALUE_CONTROLLER_NAME_MDL224", "ATTR_VALUE_CONTROLLER_NAME_MDL227",
    "ATTR_VALUE_CONTROLLER_NAME_MDL230", "ATTR_VALUE_CONTROLLER_NAME_MDL246", "ATTR_VALUE_CONTROLLER_NAME_MDL248",
    "ATTR_VALUE_CONTROLLER_NAME_MDL267", "ATTR_VALUE_CONTROLLER_NAME_MDL268", "ATTR_VALUE_CONTROLLER_NAME_MDL269",
    "ATTR_VALUE_CONTROLLER_NAME_MDL270", "ATTR_VALUE_CONTROLLER_NAME_MDL272", "ATTR_VALUE_CONTROLLER_NAME_MDL273",
    "ATTR_VALUE_CONTROLLER_NAME_MDL316", nullptr};
// Consulted only for the SORVANI family; new names go before the closing nullptr.
const char* const kSorvaniKorHba[] = {"ATTR_VALUE_CONTROLLER_NAME_MDL127", "ATTR_VALUE_CONTROLLER_NAME_MDL128",
    "ATTR_VALUE_CONTROLLER_NAME_MDL129", "ATTR_VALUE_CONTROLLER_NAME_MDL238", "ATTR_VALUE_CONTROLLER_NAME_MDL239",
    "ATTR_VALUE_CONTROLLER_NAME_MDL274", "ATTR_VALUE_CONTROLLER_NAME_MDL275", "ATTR_VALUE_CONTROLLER_NAME_MDL276",
    "ATTR_VALUE_CONTROLLER_NAME_MDL277", "ATTR_VALUE_CONTROLLER_NAME_MDL278", "ATTR_VALUE_CONTROLLER_NAME_MDL279",
    "ATTR_VALUE_CONTROLLER_NAME_MDL283", "ATTR_VALUE_CONTROLLER_NAME_MDL284", "ATTR_VALUE_CONTROLLER_NAME_MDL285",
    "ATTR_VALUE_CONTROLLER_NAME_MDL309", "ATTR_VALUE_CONTROLLER_NAME_MDL310", "ATTR_VALUE_CONTROLLER_NAME_MDL322",
    "ATTR_VALUE_CONTROLLER_NAME_MDL323", nullptr};
// Even a list of one name needs the closing nullptr, since the same loop walks it.
const char* const kOem1KorHba[] = {"ATTR_VALUE_CONTROLLER_NAME_MDL296", nullptr};
const KorHbaModels kKorHba[] = {
    {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH, kCranethKorHba},
    {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, kTevrinKorHba},
    {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI, kSorvaniKorHba},
    {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1, kOem1KorHba},
};

// Needs family and name to match together. CRANETH with MDL080 gives KORHBA, while CRANETH with
// MDL118 gives DRAVIN, because MDL118 stands only in the TEVRIN list.
std::string adapterType(const std::string& family, const std::string& name) {
    // Settled before the table is searched, since a family without a row would otherwise fall
    // through to DRAVIN.
    if (family == kUnknownFamily)
        return AC::ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER;
    for (const KorHbaModels& row : kKorHba) {
        if (family != row.family)
            continue;
        for (const char* const* n = row.names; *n != nullptr; ++n)
            if (name == *n)
                return AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA;
    }
    // Reached in two cases: the family has no row in kKorHba, or it has one but the name is not in
    // its list.
    return AC::ATTR_VALUE_ADAPTER_TYPE_DRAVIN;
}

// These models are reported as needing an upgrade only when their firmware version is 2.04 as
// well; readTopDown tests both.
const char* const kUpgradeModels[] = {AC::ATTR_VALUE_CONTROLLER_NAME_MDL030, AC::ATTR_VALUE_CONTROLLER_NAME_MDL015,
                                      AC::ATTR_VALUE_CONTROLLER_NAME_MDL028};

struct ExpansionFlag {
    const char* name;
    // Bit number within dwSupportFlags of the expansion ability reply.
    unsigned int bit;
};
// One row for each attribute that mirrors a single support bit. Bit 5 of the same word is not
// listed because readExpansionAbility hands it to a setter on the controller instead.
const ExpansionFlag kExpansion[] = {
    {AC::ATTR_NAME_SENSE_SUPPORT_VOLUME_EXPANSION, 0},
    {AC::ATTR_NAME_SENSE_SUPPORT_STRIPE_MIGRATION, 1},
    {AC::ATTR_NAME_SENSE_SUPPORT_RAID_MIGRATION, 2},
    {AC::ATTR_NAME_SENSE_SUPPORT_VOLUME_EXTENSION, 3},
};

// The byte field holds the count itself unless it is 0xFF, which marks that the count is in the
// wider extended field. A value of 12 gives 12; 0xFF with an extended count of 300 gives 300.
unsigned short logicalDriveCount(const Payload::Typed<ID>& id) {
    const std::uint64_t configured = id.value(ID::bConfiguredLogicalDrives);
    return static_cast<unsigned short>(configured == 0xFF ? id.value(ID::wExtendedLogicalUnitCount) : configured);
}

// Decides whether the expansion ability command may be sent. The answer comes from exactly one
// source: the identify flags on controllers without feature pages, the background feature page on
// the others. The two are not combined.
bool expansionSensable(const Payload::Typed<ID>& id, const ReadArrayControllerInfo::Features& features,
                       bool supported) {
    // Without feature pages the features buffer was never filled, so the identify word has to
    // answer.
    if (!supported)
        return bit(id.value(ID::dwYetMoreControllerFlags), 22);
    // bFlags1 counts only when the page's length reaches it.
    Page page(features, 4, 1);
    // The found() test comes first so that the page data are read only when the page is there; a
    // missing page counts as not sensable.
    return page.found() &&
           bit(page.data<Payload::Layout::_SENSE_FEATURE_PAGE_4_BACKGROUND_SUB_PAGE_1>().value(
                   Payload::Layout::_SENSE_FEATURE_PAGE_4_BACKGROUND_SUB_PAGE_1::bFlags1),
               0);
}

// Stores the expansion abilities on the controller. The command is run directly, without an
// OperationReturn, so its failure does not reach the result of the operation.
void readExpansionAbility(Schema::ArrayController& controller) {
    typedef Payload::Layout::_SENSE_EXPANSION_ABILITY E;
    SenseControllerCommand<SenseExpansionAbilityTrait> sense;
    // On failure nothing is written, so the expansion values keep whatever the controller held
    // before.
    if (!sense(controller))
        return;
    Payload::Typed<E> reply = Payload::typed(sense.payload());
    const std::uint64_t flags = reply.value(E::dwSupportFlags);
    // This value and the memory size below are what isATransformer later reads, so its answer is
    // current only after this function has run.
    controller.setPowerlessTransformSupport(bit(flags, 5));
    controller.setTransformationMemorySize(static_cast<unsigned int>(reply.value(E::dwExpansionMemorySize)));
    // Publishes a value for clear bits as well as set ones, so an ability that is gone replaces an
    // earlier value instead of leaving it in place.
    for (const ExpansionFlag& f : kExpansion)
        Core::AttributePublisher::Publish(controller, f.name, flagValue(f.name, bit(flags, f.bit)));
}

// Walks the logical drive numbers until as many configured drives as the
// identify data counts are seen; false when one was written by a newer
// storage module.
bool scanLogicalDrives(Schema::ArrayController& controller, unsigned short count) {
    typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG LDC;
    unsigned short found = 0;
    // Drive numbers may have gaps, so the loop counts the drives it finds and not the numbers it
    // tries. With a count of 2 and drives at 0 and 3, numbers 1 and 2 are passed over and the loop
    // ends after 3. A count of 0 sends no command, and maxLogicalUnits bounds the search when
    // fewer drives answer than were counted.
    for (unsigned short number = 0; number < controller.maxLogicalUnits() && found < count; ++number) {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
        // A number that cannot be sensed is treated as a gap; it is neither counted nor reported
        // as an error.
        if (!sense(controller))
            continue;
        Payload::Typed<LDC> config = Payload::typed(sense.payload());
        // A reply with no assigned drives describes an unconfigured number, so it must not use up
        // the count.
        if (config.value(LDC::wAssignedDrives) == 0)
            continue;
        ++found;
        // Major version 20 is still accepted and 21 is not. The first drive above the limit ends
        // the scan, and readTopDown then leaves out the identify, feature and status attributes.
        if (config.value(LDC::bVEKScratchPadConfigModMajorVer) > 20) {
            controller.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION);
            return false;
        }
    }
    // Also reached when the drive numbers run out before the count is met; that alone is not a
    // failure.
    return true;
}

// Works from the caching attributes already on the controller, so whatever sets them has to run
// earlier. Nothing is published unless caching is marked as enabled.
void publishSSDCachingLimits(Schema::ArrayController& controller) {
    if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_ENABLED))
        return;
    // The attribute value and the algorithm number are different scales: the text "1" selects
    // algorithm 2, and other text selects algorithm 1.
    const unsigned int algorithm = controller.getValueFor(AC::ATTR_NAME_SSD_CACHING_VERSION) == "1" ? 2u : 1u;
    const unsigned long long blocks =
        Schema::Array::MaxDataVolumePossibleIn512BlocksByAlgo(controller.getDevicePtr(), algorithm);
    // The limit arrives in blocks of 512 bytes, so halving it gives kilobytes: 2097152 blocks
    // become 1048576 KB. An odd block count rounds down.
    store(controller, AC::ATTR_NAME_SSD_CACHING_MAX_CACHEABLE_DATA_VOLUME_SIZE_KB,
          Core::AttributeValue(static_cast<std::uint64_t>(blocks / 2)));
    // A fixed lower limit of 16 GB, written in kilobytes (16 * 1024 * 1024); it does not depend on
    // the algorithm.
    store(controller, AC::ATTR_NAME_SSD_CACHING_MIN_CACHEABLE_DATA_VOLUME_SIZE_KB,
          Core::AttributeValue(static_cast<std::uint64_t>(16777216)));
}

} // namespace

// The position of an entry is its code, so entries must not be removed, reordered or inserted in
// the middle. The repeated UNKNOWN_OR_DEPRECATED entries at 11, 15 and 16 hold their places so
// that the following ones, such as 17 for unrecoverable ECC read errors, stay aligned. The last
// entry, at index 34, is an ordinary string and not a null pointer, so a loop that looks for
// nullptr would run past the end.
const char* const ReadArrayControllerInfo::cacheDisableCodeString[35] = {
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_WRONG_BOARD",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_LOW_BATTERIES",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_BY_COMMAND_0XC2",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_LOW_RESOURCES",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_ACCEL_BOARD_NOT_ATTACHED",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_EXPAND_IN_PROGRESS",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_GB_FW_VERSION_MISMATCH",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NO_RESPONSE_REQUIRES_REBOOT",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CACHE_SIZE_MISMATCH_REDUNDANT_ENV",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CACHE_FAILURE_OTHER_CONTROLLER_ERROR",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_RQX_ENABLER_MISSING",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_CAPACITOR_CHARGE_IS_LOW",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_FLASH_MEMORY_ERASING",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_FAILURE_CLEARED_REQUIRES_REBOOT",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNRECOVERABLE_ECC_READ_ERRORS",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_DATA_NOT_WRITTEN_TO_CACHE",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_SET_CONFIG_ISSUED",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_EXCESSIVE_ECC_ERRORS",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_EXCESSIVE_ECC_ERRORS_AT_POST",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_BATTERY_HOT_REMOVED",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOT_ENOUGH_BATTERIES",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_INCOMPATIBLE_CACHE_MODULE_FW",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_WRONG_BACKUP_SOURCE",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_CAPACITOR_NOT_ATTACHED",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_BACKUP_OPERATION_FAILED",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_RESTORE_OPERATION_FAILED",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_HARDWARE_FAILURE",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_NOBRISK_CAPACITOR_CHARGE_FAILED",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_INCOMPATIBLE_CACHE_MODULE",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CHARGER_FAILED",
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CABLE_TO_BACKUP_SOURCE_ERROR",
    "SENTINAL_DO_NOT_REMOVE",
};

ReadArrayControllerInfo::ReadArrayControllerInfo()
    : Core::DeviceOperation(TYPE_MODIFIER_ALL) {}

ReadArrayControllerInfo::~ReadArrayControllerInfo() {}

std::string ReadArrayControllerInfo::nameImpl() const { return AC::OPERATION_READ_ARRAY_CONTROLLER_INFO; }

unsigned int ReadArrayControllerInfo::eTypeImpl() const { return 0; }

// Creates a new filter for each call; the returned pointer owns it.
Common::shared_ptr<Core::Filter> ReadArrayControllerInfo::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadArrayControllerInfoFilter());
}

// The word counts only if the controller sets the announcing bit and its structure is long enough
// to hold it: a length of 268 fails and 269 passes. Identify data left at zero after a failed
// command fail both tests.
bool ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(Identify identify) {
    Payload::Typed<ID> id = identifyOf(identify);
    return bit(id.value(ID::dwYetMoreControllerFlags), 20) && id.value(ID::dwFixedStructureLength) > 268;
}

// Uses the same announcing bit with a higher length limit, so true here implies true for the
// even-more flags. A length of 280 makes the earlier word valid but not this one.
bool ReadArrayControllerInfo::isExtraControllerFlagsValid(Identify identify) {
    Payload::Typed<ID> id = identifyOf(identify);
    return bit(id.value(ID::dwYetMoreControllerFlags), 20) && id.value(ID::dwFixedStructureLength) > 286;
}

// Validity is tested first because bit 31 means nothing in a word the controller did not supply.
// After a failed identify this is false, so visit sends no feature-page command.
bool ReadArrayControllerInfo::isSenseFeatureSupported(Identify identify) {
    return isEvenMoreControllerFlagsValid(identify) &&
           bit(identifyOf(identify).value(ID::dwEvenMoreControllerFlags), 31);
}

// Asks the sources in order of preference and lets the first one that applies decide: feature
// page, extra identify flags, then the cache status.
bool ReadArrayControllerInfo::areCacheOperationsSupported(const Identify& identify, const CacheStatus& cacheStatus,
                                                          const Features& features, bool senseFeaturesSupported) {
    typedef Payload::Layout::_SENSE_FEATURE_PAGE_1_CACHE_SUB_PAGE_1 P;
    if (senseFeaturesSupported) {
        // Once feature pages are supported there is no fallback; a page that does not count means
        // the operations are unsupported.
        Page page(features, 1, 1);
        return page.counts() && bit(page.data<P>().value(P::bFlags), 2);
    }
    // The sense of this bit is inverted: bit 7 set means that cache operations are not available.
    if (isExtraControllerFlagsValid(identify))
        return !bit(identifyOf(identify).value(ID::dwExtraControllerFlags), 7);
    // Used when neither newer source exists; the presence of the cache board then stands in for
    // support.
    return Payload::typed(cacheStatus).value(Payload::Layout::_CACHE_CONFIG_STATUS::bBoardPresent) != 0;
}

// Either transformation memory or powerless transform support is enough. Both are values stored on
// the controller, and no command is sent here.
bool ReadArrayControllerInfo::isATransformer(Schema::ArrayController& controller) {
    return controller.getTransformationMemorySize() != 0 || controller.getPowerlessTransformSupport();
}

// Prepares the data both passes need, then chooses the pass. The returned result reports only the
// status commands run under readTopDown; a failed identify or feature-page command is absorbed
// here.
Core::OperationReturn ReadArrayControllerInfo::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<IdentifyControllerTrait> identifyCommand;
    // Kept apart from result so that a failed identify neither ends the read nor marks the
    // operation as failed.
    Core::OperationReturn identifyReturn(Status::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::executeCommand(identifyCommand, controller, identifyReturn);
    // A failed identify leaves zeros, which the publishers read as such.
    Identify identify = ControllerCommandDetail::sized<_IDENTIFY_CONTROLLER>(1024);
    // Copies no more than the smaller of the two sizes. A 512-byte reply would leave bytes 512 to
    // 1023 at zero, so the length tests and flag reads on them see zeros; a longer reply is cut at
    // the buffer's end.
    if (static_cast<bool>(identifyReturn))
        std::copy(identifyCommand.payload().bytes(),
                  identifyCommand.payload().bytes() + std::min(identifyCommand.payloadSize(), identify.getSize()),
                  identify.bytes());
    // Taken once, before the mode information is published, so the whole read works with one
    // answer.
    const bool raidMode = controller.isDravinMode();
    // Checks for the attribute first and goes on with an empty name when the controller has none.
    const std::string name =
        controller.hasAttribute(AC::ATTR_NAME_CONTROLLER_NAME) ? controller.getValueFor(AC::ATTR_NAME_CONTROLLER_NAME) : "";
    // Comes before the split because both passes need it, and because readTopDown later reads the
    // firmware version attribute back for its upgrade check.
    publishFirmwareVersion(controller, name, identify);
    const bool supported = isSenseFeatureSupported(identify);
    Features features = ControllerCommandDetail::sized<_SENSE_FEATURE>(512);
    // Sent only to controllers that announce feature pages. If the command fails, features stays
    // as allocated while supported remains true, so the publishers must still check that a page is
    // there.
    if (supported) {
        GetSenseFeaturePages pages;
        Core::OperationReturn pagesReturn(Status::ATTR_VALUE_STATUS_SUCCESS);
        DeviceCommandReturn::executeCommand(pages, controller, pagesReturn);
        if (static_cast<bool>(pagesReturn))
            std::copy(pages.payload().bytes(), pages.payload().bytes() + std::min(pages.payloadSize(), features.getSize()),
                      features.bytes());
    }
    Common::shared_ptr<Core::OperationContext> context = getOperationContext();
    // Without a context the read is treated as top-down. In the bottom-up pass only the firmware
    // version, the reboot status and, in RAID mode, the drive type counts are refreshed, and the
    // result is success.
    if (context.get() != nullptr && context->isBottomUpReenumerateContext()) {
        if (raidMode)
            publishDriveTypeCounts(controller);
        publishRebootStatus(controller, identify);
        return result;
    }
    return readTopDown(controller, identify, features, supported, raidMode, name);
}

Core::OperationReturn ReadArrayControllerInfo::readTopDown(Schema::ArrayController& controller,
                                                           const Identify& identify, const Features& features,
                                                           bool supported, bool raidMode, const std::string& name) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    Payload::Typed<ID> id = identifyOf(identify);
    // Both permissions are required, and the rescan comes before the rest of the pass reads from
    // the controller.
    if (WriteBusRescanType::isBusScanAllowed() && WriteBusRescanType::isDiscoveryBusScanAllowed())
        controller.rescanScsiBus();
    // Status and state start afresh here, ahead of the checks that call SetControllerStatusNotOk.
    // Moved further down, these two lines would wipe out findings made in this pass.
    publishText(controller, AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_OK);
    controller.Clear(AC::ATTR_NAME_CONTROLLER_STATE);
    // The family comes from the name alone, and it steers the adapter type, the block below and
    // the last status command.
    const std::string family = WriteAllowedControllerDiscovery::controllerNameToFamilyString(name);
    store(controller, AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Core::AttributeValue(family));
    store(controller, AC::ATTR_NAME_CONTROLLER_OEM_ID,
          Core::AttributeValue(WriteAllowedControllerDiscovery::controllerNameToOEMIDString(name)));
    store(controller, AC::ATTR_NAME_ADAPTER_TYPE, Core::AttributeValue(adapterType(family, name)));
    const std::string version = controller.getValueFor(AC::ATTR_NAME_FIRMWARE_VERSION);
    // The version is compared as text, so only exactly "2.04" matches; the model must be in the
    // list too.
    const bool needsUpgrade =
        version == "2.04" && std::find(std::begin(kUpgradeModels), std::end(kUpgradeModels), name) != std::end(kUpgradeModels);
    if (needsUpgrade)
        controller.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_WENDRAKE_204_FIRMWARE_NEEDS_UPGRADE);
    else if (name == AC::ATTR_VALUE_CONTROLLER_NAME_GENERIC)
        controller.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED);
    if (bit(id.value(ID::dwExtraControllerFlags), 28))
        controller.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_DIRTY_CACHE_NEEDS_FIRMWARE_DOWNGRADE);

    // A controller of unknown family gets none of this block, status commands included, so its
    // result stays success. It still receives its marketing name and reboot status further down.
    if (family != kUnknownFamily) {
        if (expansionSensable(id, features, supported))
            readExpansionAbility(controller);
        // The attribute is cleared first and published only as true, so its absence means no
        // lockout was seen in this pass.
        if (name == AC::ATTR_VALUE_CONTROLLER_NAME_MDL054) {
            controller.Clear(AC::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT);
            if (!bit(id.value(ID::dwEncryptionStatus), 0))
                publishText(controller, AC::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT, AC::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE);
        }
        // The validity test has to come first, as the word may lie beyond what the controller
        // supplied.
        if (isEvenMoreControllerFlagsValid(identify) && bit(id.value(ID::dwEvenMoreControllerFlags), 8))
            controller.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE);
        flag(controller, AC::ATTR_NAME_PMS_RUNNING, bit(id.value(ID::wTaskFlags), 10));
        // Has to run before the controller mode is tested below, since that test reads an
        // attribute and not the payload.
        publishControllerAndHBAModeInfo(controller, identify, features, supported);
        if (raidMode)
            publishDisabledConfigInfo(controller, identify);
        const unsigned short count = logicalDriveCount(id);
        // With an unknown mode the logical drives are not examined and the status commands are not
        // sent; only the out-of-band information of this block still follows.
        if (controller.hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_UNKNOWN)) {
            controller.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE);
        } else {
            checkForAbnormalLogicalDriveStatus(controller, identify, count);
            // A drive written by a newer storage module stops the detailed publishing, because its
            // configuration may not be readable with this version's rules.
            if (scanLogicalDrives(controller, count)) {
                publishIdentifyInfo(controller, identify, features, supported);
                publishControllerFeatureInfo(controller, identify, features, supported);
                publishMinStripSize(controller, identify);
                // Reads an attribute back, so it must stay behind the publishers above.
                if (controller.hasAttributeAndIsTrue(AC::ATTR_NAME_FAMILY_ID_SUPPORTED))
                    publishText(controller, AC::ATTR_NAME_FAMILY_ID, id.text(ID::sFamilyID));
                if (raidMode)
                    publishSSDCachingLimits(controller);
                // The one call that can turn result into a failure. It stands last so that a
                // failing command does not hold back the attributes published before it.
                readStatusCarrying(controller, identify, features, supported, raidMode, family, result);
            }
        }
        publishOOBInfo(controller);
    }
    // The structure must reach past 208 before its vendor and product texts are read; a length
    // left at zero by a failed identify skips them.
    if (id.value(ID::dwTotalStructureLength) > 208) {
        publishText(controller, AC::ATTR_NAME_CONTROLLER_VENDOR_ID, id.text(ID::sVendorID));
        publishText(controller, AC::ATTR_NAME_CONTROLLER_PRODUCT_ID, id.text(ID::sProductID));
    }
    publishText(controller, AC::ATTR_NAME_MARKETING_NAME, ArrayControllerMarketingNameFor(&controller));
    // Reflects a failure in readStatusCarrying only, and comes after the reset of the status at
    // the start of the pass.
    if (!static_cast<bool>(result))
        controller.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR);
    publishRebootStatus(controller, identify);
    return result;
}

// Runs a chain of commands that stops at the first failure. What was published before that point
// stays, the later commands are not sent, and result carries the failure to readTopDown. Ending
// early for a mode or family leaves result a success.
void ReadArrayControllerInfo::readStatusCarrying(Schema::ArrayController& controller, const Identify& identify,
                                                 const Features& features, bool supported, bool raidMode,
                                                 const std::string& family, Core::OperationReturn& result) {
    // Filled once and then shared by the subsystem, accelerator and parameter publishers, which is
    // why this command comes first.
    Subsystem subsystem = ControllerCommandDetail::sized<PayloadStructure::_SUBSYSTEM_PARAMETERS>(2048);
    SenseControllerCommand<SenseSubsystemInformationTrait> subsystemSense;
    if (!DeviceCommandReturn::executeCommand(subsystemSense, controller, result) || !static_cast<bool>(result))
        return;
    std::copy(subsystemSense.payload().bytes(),
              subsystemSense.payload().bytes() + std::min(subsystemSense.payloadSize(), subsystem.getSize()),
              subsystem.bytes());
    publishSubsystemSystemInfo(controller, subsystem);
    // The power reading is published only for controllers whose identify data are long enough for
    // the extra flags; the others get no value instead of a misleading one.
    if (isExtraControllerFlagsValid(identify))
        store(controller, AC::ATTR_NAME_CONTROLLER_CURRENT_POWER_MW,
              Core::AttributeValue(static_cast<std::uint32_t>(Payload::typed(subsystem).value(
                  Payload::Layout::_SUBSYSTEM_PARAMETERS::dwCurrentControllerPowermW))));

    SenseCacheConfigStatus cacheSense;
    if (!DeviceCommandReturn::executeCommand(cacheSense, controller, result) || !static_cast<bool>(result))
        return;
    // Refers to the payload only while cacheSense is in scope, so it must not be kept beyond this
    // function.
    const CacheStatus& cacheStatus = cacheSense.payload();
    flag(controller, AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED,
         areCacheOperationsSupported(identify, cacheStatus, features, supported));
    publishAcceleratorInfo(controller, cacheStatus, identify, subsystem, features, supported);
    publishGreenBackupInfo(controller, cacheStatus);

    SenseControllerCommand<SenseControllerParametersTrait> parameters;
    if (!DeviceCommandReturn::executeCommand(parameters, controller, result) || !static_cast<bool>(result))
        return;
    publishParameterInfo(controller, identify, parameters.payload(), subsystem, "", features, supported);

    // Surface and MNP status are read in RAID mode only; leaving here is a normal end.
    if (!raidMode)
        return;
    SenseSurfaceStatus surface;
    if (!DeviceCommandReturn::executeCommand(surface, controller, result) || !static_cast<bool>(result))
        return;
    publishSurfaceStatusInfo(controller, identify, surface.payload());
    // This family is not sent the MNP command, so the read ends here with success.
    if (family == AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR)
        return;
    SenseControllerCommand<SenseMNPStatusTrait> mnp;
    if (!DeviceCommandReturn::executeCommand(mnp, controller, result) || !static_cast<bool>(result))
        return;
    publishMNPStatusInfo(controller, identify, mnp.payload());
}

// Calls the table's publishers one after another with the same arguments. The flag is the
// feature-page support found in visit. A new publisher needs exactly this signature and has to be
// static, as the table holds plain function pointers.
void ReadArrayControllerInfo::publishControllerFeatureInfo(Schema::ArrayController& c, const Identify& id,
                                                           const Features& sf, bool flag) {
    typedef void (*Publisher)(Schema::ArrayController&, const Identify&, const Features&, bool);
    // The order of the entries is the order of the calls, read row by row from left to right; a
    // publisher that reads another's attribute must stand behind it.
    static const Publisher publishers[] = {
        publishCacheInfo,           publishLUCacheSupport,
        publishSoftwareRAIDInfo,    publishRAIDSupport,
        publishControllerBackupInfo, publishControllerConnectivityInfo,
        publishControllerIOInfo,    publishPowerMode,
        publishTurmalekInfo,        publishPhysicalDriveInfo,
        publishBackgroundInfo,      publishControllerMiscInfo,
        publishCommandInfo,         publishOOBSupport,
        publishIdentifyControllerSupportInfo, publishControllerParamsInfo,
        publishOFAStatusInfo,       publishNVMEInfo,
        publishBackplaneDiscoveryProtocolInfo, publishManufacturingDataInfo,
    };
    for (Publisher p : publishers)
        p(c, id, sf, flag);
}

} // namespace Operations
