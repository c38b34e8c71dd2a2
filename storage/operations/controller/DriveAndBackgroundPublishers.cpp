// Physical-drive features and background-work features (erase, sanitize,
// parity initialisation, rebuild, rollback), then online firmware
// activation and the MNP delay.

#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"
#include "storage/operations/logical/ReadOFAStatus.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace L = Payload::Layout;
using namespace ControllerInfo;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Mask;

// Works from the OEM id attribute already stored on the controller, not from identify data, so the
// answer is only as current as that attribute.
bool isOem(const Schema::ArrayController& c, const char* oem) {
    return c.hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_OEM_ID, oem);
}

// One row of a publish table: an attribute name and the state to store under it.
// publishBackgroundInfo uses the same type for controller features, so a row does not stand for a
// physical drive.
struct Drive {
    const char* name;
    bool on;
};

} // namespace

// Takes the drive features from one of two sources. With flag false they come from flag words in
// the identify data, otherwise from feature page 6, sub-page 1. The same feature sits at different
// bits in the two: NCQ is bit 9 of an identify word but bit 0 of the page's first flag byte, so
// the two tables cannot be merged.
void ReadArrayControllerInfo::publishPhysicalDriveInfo(Schema::ArrayController& c, const Identify& identify,
                                                       const Features& sf, bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_6_DRIVE_SUB_PAGE_1 P;
    const bool qrx = isOem(c, AC::ATTR_VALUE_CONTROLLER_OEM_ID_QRX);
    if (!flag) {
        Payload::Typed<ID> id = identifyOf(identify);
        // Each of these two words is read only when its validity check passes. Otherwise it
        // becomes 0, and each feature taken from it is published as unsupported.
        const bool evenValid = isEvenMoreControllerFlagsValid(identify);
        const std::uint64_t evenMore = evenValid ? id.value(ID::dwEvenMoreControllerFlags) : 0;
        const std::uint64_t extra = isExtraControllerFlagsValid(identify) ? id.value(ID::dwExtraControllerFlags) : 0;
        // The last three rows have no identify bit and are stored as a plain false. The SED,
        // extended-data and DWC names of the page table are not written on this path.
        const Drive rows[] = {
            {AC::ATTR_NAME_NCQ_SUPPORTED, bit(id.value(ID::dwYetMoreControllerFlags), 9)},
            {AC::ATTR_NAME_GASGAUGE_SUPPORTED, bit(evenMore, 12)},
            {AC::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED, bit(evenMore, 9)},
            {AC::ATTR_NAME_HBA_MODE_LED_SUPPORT, bit(extra, 19)},
            {AC::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT, bit(evenMore, 14) && qrx},
            {AC::ATTR_NAME_BIT14_MISCFLAGS_ID_PHYS_DRIVE_SUPPORT, false},
            {AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT, false},
            {AC::ATTR_NAME_DRIVE_LONG_PRODUCT_ID_SUPPORT, false},
        };
        // The bool parameter flag hides the helper of the same name, so the helper must be called
        // with its namespace here.
        for (const Drive& d : rows)
            ControllerInfo::flag(c, d.name, d.on);
        return;
    }
    Page page(sf, 6, 1);
    // With the page absent, only these three names are written. The other names of the page table
    // are not touched by this call.
    if (!page.found()) {
        ControllerInfo::flag(c, AC::ATTR_NAME_BIT14_MISCFLAGS_ID_PHYS_DRIVE_SUPPORT, false);
        ControllerInfo::flag(c, AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT, false);
        ControllerInfo::flag(c, AC::ATTR_NAME_DRIVE_LONG_PRODUCT_ID_SUPPORT, false);
        return;
    }
    Payload::Typed<P> d = page.data<P>();
    // Each flag byte is read once and then tested bit by bit. An f2 of 0x44 has bits 2 and 6 set,
    // so the BIT14 and long-product-id rows become true and the other f2 rows false.
    const std::uint64_t f1 = d.value(P::bFlags1), f2 = d.value(P::bFlags2), f3 = d.value(P::bFlags3);
    const Drive rows[] = {
        {AC::ATTR_NAME_NCQ_SUPPORTED, bit(f1, 0)},
        {AC::ATTR_NAME_GASGAUGE_SUPPORTED, bit(f1, 1)},
        {AC::ATTR_NAME_HBA_MODE_LED_SUPPORT, bit(f2, 0)},
        {AC::ATTR_NAME_SED_INFO_SUPPORTED, bit(f2, 4)},
        {AC::ATTR_NAME_SED_REFRESH_SECURITY_STATUS_SUPPORTED, bit(f2, 5)},
        {AC::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT, bit(f3, 0) && qrx},
        {AC::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED, bit(f1, 3)},
        {AC::ATTR_NAME_EXTENDED_DRIVE_DATA_SUPPORTED, bit(f2, 7)},
        {AC::ATTR_NAME_DWC_UNCHANGED_SUPPORTED, bit(f3, 1)},
        {AC::ATTR_NAME_BIT14_MISCFLAGS_ID_PHYS_DRIVE_SUPPORT, bit(f2, 2)},
        {AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT, bit(f2, 3)},
        {AC::ATTR_NAME_DRIVE_LONG_PRODUCT_ID_SUPPORT, bit(f2, 6)},
    };
    for (const Drive& row : rows)
        ControllerInfo::flag(c, row.name, row.on);
}

// Collects the features into locals from either source and stores most of them in one table at the
// end. That table is reached only in Dravin mode; the sensor flag and the per-mode erase flags are
// stored before that check.
void ReadArrayControllerInfo::publishBackgroundInfo(Schema::ArrayController& c, const Identify& identify,
                                                    const Features& sf, bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_4_BACKGROUND_SUB_PAGE_1 B;
    typedef L::_SENSE_FEATURE_PAGE_4_BACKGROUND_SUB_PAGE_2_ERASE E;
    // All start as false, so a background page that does not count leaves every feature
    // unsupported without a branch of its own.
    bool sanitize = false, sensor = false, ldErase = false, rebuild = false, allRaid = false, rpi = false,
         enhancedRpi = false, rollback = false, rapidRebuild = false, erase = false;
    if (!flag) {
        Payload::Typed<ID> id = identifyOf(identify);
        const bool extraValid = isExtraControllerFlagsValid(identify);
        const std::uint64_t extra = extraValid ? id.value(ID::dwExtraControllerFlags) : 0;
        const std::uint64_t evenMore = isEvenMoreControllerFlagsValid(identify) ? id.value(ID::dwEvenMoreControllerFlags) : 0;
        // Support needs both the controller's bit and the global capability mask. The page path
        // applies the same mask, so clearing it turns sanitize off for either source.
        sanitize = bit(extra, 11) && Mask::m_SanitizeSupport;
        sensor = bit(extra, 17);
        // This bit is inverted: set means that logical drive erase is not available. Validity has
        // to be tested as well, because an invalid word was replaced by 0 and a clear bit 6 would
        // then read as support.
        ldErase = extraValid && !bit(extra, 6);
        rebuild = bit(extra, 10);
        allRaid = bit(extra, 18);
        rpi = bit(evenMore, 16);
        enhancedRpi = bit(evenMore, 23);
        rollback = bit(evenMore, 22);
        rapidRebuild = bit(evenMore, 29);
        erase = bit(id.valueAt(ID::pbFeaturesSupported, 0), 0);
        // Without feature pages these three are constants, stored whatever the erase bit says.
        ControllerInfo::flag(c, AC::ATTR_NAME_DRIVE_ERASE_ON_RAID, true);
        ControllerInfo::flag(c, AC::ATTR_NAME_DRIVE_ERASE_ON_HBA, false);
        ControllerInfo::flag(c, AC::ATTR_NAME_DRIVE_ERASE_ON_MIXED, false);
    } else {
        Page background(sf, 4, 1);
        if (background.counts()) {
            Payload::Typed<B> d = background.data<B>();
            const std::uint64_t f1 = d.value(B::bFlags1);
            // The page has one bit for both features, while the identify path reads them from
            // separate bits.
            rpi = enhancedRpi = bit(f1, 1);
            sanitize = bit(f1, 2) && Mask::m_SanitizeSupport;
            rebuild = bit(f1, 3);
            ldErase = bit(f1, 4);
            rapidRebuild = bit(f1, 5);
            rollback = bit(f1, 6);
            erase = bit(f1, 7);
            sensor = bit(d.value(B::bMonitoringFlags), 1);
            // The second flag byte is used only when the page is at least 4 long; a shorter page
            // falls back to rpi, which must therefore be set first. With length 3 and bFlags1 of
            // 0x02, rpi is true and so is allRaid, though the table below still asks for the QUASK
            // OEM id.
            allRaid = background.length() >= 4 ? bit(d.value(B::bFlags2), 0) : rpi;
        }
        Page erasePage(sf, 4, 2);
        // This page is looked up independently of the background page. When it is found, sanitize
        // and erase are stored here too, so they are published even for a controller that is not
        // in Dravin mode.
        if (erasePage.found()) {
            Payload::Typed<E> d = erasePage.data<E>();
            ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, sanitize);
            ControllerInfo::flag(c, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, erase);
            static const char* const eraseOn[] = {AC::ATTR_NAME_DRIVE_ERASE_ON_RAID, AC::ATTR_NAME_DRIVE_ERASE_ON_HBA,
                                                  AC::ATTR_NAME_DRIVE_ERASE_ON_MIXED};
            static const char* const sanitizeOn[] = {AC::ATTR_NAME_SANITIZE_ON_RAID, AC::ATTR_NAME_SANITIZE_ON_HBA,
                                                     AC::ATTR_NAME_SANITIZE_ON_MIXED};
            // The length does not change in the loop, so it runs three times or not at all. Bit n
            // belongs to entry n of eraseOn: a value of 5 gives RAID true, HBA false and mixed
            // true.
            for (unsigned int n = 0; n < 3 && erasePage.length() >= 1; ++n)
                ControllerInfo::flag(c, eraseOn[n], bit(d.value(E::bWriteEraseSupport), n));
            for (unsigned int n = 0; n < 3 && erasePage.length() >= 2; ++n)
                ControllerInfo::flag(c, sanitizeOn[n], bit(d.value(E::bSanitizeEraseSupport), n));
            // One bit answers for both the freeze and the antifreeze attribute.
            const bool lock = bit(d.value(E::bSanitizeLockSupport), 0);
            ControllerInfo::flag(c, AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED, lock);
            ControllerInfo::flag(c, AC::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED, lock);
        }
    }
    ControllerInfo::flag(c, AC::ATTR_NAME_BMIC_SENSOR_SUPPORTED, sensor);
    if (!c.isDravinMode())
        return;
    const Drive rows[] = {
        {AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, sanitize},
        {AC::ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED, ldErase},
        {AC::ATTR_NAME_MODIFY_REBUILD_MODE_SUPPORTED, rebuild},
        {AC::ATTR_NAME_IS_ROLLBACK_SUPPORTED, rollback},
        {AC::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED, rpi},
        {AC::ATTR_NAME_ENHANCED_RPI_SUPPORTED, enhancedRpi},
        {AC::ATTR_NAME_RAPID_REBUILD_SUPPORTED, rapidRebuild},
        {AC::ATTR_NAME_ALL_RAID_RPI_SUPPORTED, allRaid && isOem(c, AC::ATTR_VALUE_CONTROLLER_OEM_ID_QUASK)},
        {AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, erase},
    };
    for (const Drive& row : rows)
        ControllerInfo::flag(c, row.name, row.on);
}

// Publishes support first and the details only if support is there. The identify data is part of
// the signature but is not used.
void ReadArrayControllerInfo::publishOFAStatusInfo(Schema::ArrayController& c, const Identify&, const Features& sf,
                                                   bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_6_OFA P;
    // Cleared before the early return below, so a controller without support does not keep times
    // or a status from an earlier run.
    c.Clear(AC::ATTR_NAME_OFA_DELAY_TIME_SET);
    c.Clear(AC::ATTR_NAME_OFA_DELAY_TIME_REMAINING);
    c.Clear(AC::ATTR_NAME_OFA_STATUS);
    Page page(sf, 0x0E, 6);
    // Support is believed only when feature pages are in use and the page is found with a length
    // of at least 3. In all other cases the support byte is taken as 0, which publishes false and
    // ends the method.
    const bool counts = flag && page.found() && page.length() >= 3;
    const std::uint64_t support = counts ? page.data<P>().value(P::bOFASupport) : 0;
    ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED, bit(support, 0));
    if (!bit(support, 0))
        return;
    // A support byte of 0x05 gets here through bit 0 and gives enabled false and soft reset true.
    ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_OFA_ENABLED, bit(support, 1));
    ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_OFA_SOFT_RESET_SUPPORTED, bit(support, 2));
    store(c, AC::ATTR_NAME_CONTROLLER_OFA_VERSION,
          Core::AttributeValue(static_cast<std::uint8_t>(page.data<P>().value(P::bOFAVersion))));
    // The status read gets a return object of its own that is not passed on, so its outcome does
    // not reach the caller.
    Core::OperationReturn dropped(Status::ATTR_VALUE_STATUS_SUCCESS);
    ReadOFAStatus::PublishOFAAttributes(c, dropped);
}

// Publishes a delay for software RAID, or for a device whose VOD support attribute is true. For
// any other device the attribute is cleared and stays absent.
void ReadArrayControllerInfo::publishMNPStatusInfo(Core::Device& device, const Identify& identify, const MNPStatus& mnp) {
    const bool softwareRaid = device.hasAttributeAndIs(AC::ATTR_NAME_IS_SOFTWARE_RAID, AC::ATTR_VALUE_IS_SOFTWARE_RAID_TRUE);
    device.Clear(AC::ATTR_NAME_MNP_DELAY);
    if (!softwareRaid && !device.hasAttributeAndIs(AC::ATTR_NAME_VOD_SUPPORTED, AC::ATTR_VALUE_VOD_SUPPORTED_TRUE))
        return;
    Payload::Typed<ID> id = identifyOf(identify);
    const std::uint64_t configured = id.value(ID::bConfiguredLogicalDrives);
    // A count byte of 0xFF sends the question to the wider count: 0xFF with an extended count of 0
    // means no logical drives, 0xFF with 300 means there are some. For any other byte the wider
    // count is not consulted.
    const bool none = configured == 0 || (configured == 0xFF && id.value(ID::wExtendedLogicalUnitCount) == 0);
    // With no logical drives the default is published and the MNP payload is not read.
    const std::uint64_t delay = none ? MNP_DEFAULT : Payload::typed(mnp).value(L::_MNP_STATUS::wMNPDelay);
    decimal(device, AC::ATTR_NAME_MNP_DELAY, delay);
}

} // namespace Operations
