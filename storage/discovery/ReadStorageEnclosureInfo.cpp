/*
 * Turns what is reported about a storage enclosure into published attributes. The backplane part
 * reads the enclosure processor types from the sense bus parameters, and these decide whether each
 * of two detail areas in the same payload is decoded. The naming part looks up the product id,
 * which must already be on the device, in a fixed table. The two parts share no changing state and
 * do not depend on each other's order.
 */
#include "storage/discovery/ReadStorageEnclosureInfo.h"

#include <cstdio>

#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"

namespace Operations {

namespace {

namespace SE = Interface::StorageMod::StorageEnclosure;
typedef Payload::Layout::_SENSE_BUS_PARAMETERS Bus;
typedef Payload::Layout::_QUIBEL_BACKPLANE_INFO Quibel;
typedef Payload::Layout::_UBM_BACKPLANE_INFO Ubm;

// By the first enclosure processor's device type; 12 and above unknown.
const char* const kBackplaneTypes[] = {
    SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_NO_MANAGEMENT,        SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_SGPIO,
    SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_SGPIO_OVER_SMP,       SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_SSP,
    SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_QRX_TRIVEXCARRIER, SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_QRX_QUIBEL,
    SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_UBM_BACKPLANE,     SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_QRX_UBM_TYPE1,
    SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_NOT_CONNECTED,         SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_MIXED,
    SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_VPP,                   SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_DIRECT_ATTACH,
};

// The maker's enclosure models by the product id their inquiry reports
// (fictitious products).
const std::pair<const char*, const char*> kMarketingNames[] = {
    {"VEK BP 8SFF     ", "VEK 8-Bay SFF Drive Backplane"},   {"VEK BP 12LFF    ", "VEK 12-Bay LFF Drive Backplane"},
    {"VEK BP 24SFF    ", "VEK 24-Bay SFF Drive Backplane"},  {"VEK BP 2NVME    ", "VEK 2-Bay NVMe Drive Backplane"},
    {"VEK BP 4LFF     ", "VEK 4-Bay LFF Drive Backplane"},   {"VEK BP 6SFF     ", "VEK 6-Bay SFF Drive Backplane"},
    {"VEK BP 10SFF    ", "VEK 10-Bay SFF Drive Backplane"},  {"VEK BP 16SFF    ", "VEK 16-Bay SFF Drive Backplane"},
    {"VEK JB 12LFF    ", "VEK J1200 12-Bay Disk Enclosure"}, {"VEK JB 24SFF    ", "VEK J2400 24-Bay Disk Enclosure"},
    {"VEK JB 48SFF    ", "VEK J4800 48-Bay Disk Enclosure"}, {"VEK JB 60LFF    ", "VEK J6000 60-Bay Disk Enclosure"},
    {"VEK JB 70LFF    ", "VEK J7000 70-Bay Disk Enclosure"}, {"VEK EX 24P      ", "VEK 24-Port Expander Card"},
    {"VEK EX 36P      ", "VEK 36-Port Expander Card"},       {"VEK EX 48P      ", "VEK 48-Port Expander Card"},
    {"VEK SB 12       ", "VEK S12 Storage Blade"},            {"VEK SB 24       ", "VEK S24 Storage Blade"},
    {"VEK SB 40       ", "VEK S40 Storage Blade"},           {"VEK-SB-06X", "VEK S6 Storage Blade"},
};

} // namespace

// With no processors, the only thing published is that no PIC is present. Otherwise the count and
// the reported type come first, then the details of each kind found. The count is published as
// reported, even when it is above the 16 entries that are searched.
void ReadStorageEnclosureInfo::publishBackplaneInfo(Core::Device& enclosure, const Common::copy_ptr<_SENSE_BUS_PARAMETERS>& payload) {
    Payload::Typed<Bus> p = Payload::typed(payload);
    const unsigned int count = static_cast<unsigned int>(p.value(Bus::bSEPCount));
    if (count == 0) {
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE);
        return;
    }
    bool quibel = false, ubm = false;
    // Looks at no more than 16 entries, whatever count the answer claims, and stops once both
    // kinds are found, since later entries could not change the result.
    for (unsigned int i = 0; i < count && i < 16 && !(quibel && ubm); ++i) {
        const unsigned int type = static_cast<unsigned int>(p.valueAt(Bus::bSEPDeviceTypes, i));
        // The numbers are positions in kBackplaneTypes: 5 is the Quibel entry, 6 and 7 are the two
        // UBM entries.
        quibel = quibel || type == 5;
        ubm = ubm || type == 6 || type == 7;
    }
    Discovery::publishText(enclosure, SE::ATTR_NAME_SEP_DEVICE_COUNT, Conversion::toString(count));
    // The first processor alone names the type, while the details follow from all the entries
    // searched: types 3 and 5 report SSP and still publish the Quibel details.
    const unsigned int first = static_cast<unsigned int>(p.valueAt(Bus::bSEPDeviceTypes, 0));
    Discovery::publishText(enclosure, SE::ATTR_NAME_SEP_REPORTED_BACKPLANE_TYPE,
                           first < sizeof kBackplaneTypes / sizeof kBackplaneTypes[0]
                               ? kBackplaneTypes[first]
                               : SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_UNKNOWN);
    if (quibel) {
        Payload::Typed<Quibel> q(payload.bytes() + Bus::quibelBackplaneInfo.offset, Bus::quibelBackplaneInfo.size);
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE);
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION,
                               Conversion::toString(static_cast<unsigned int>(q.value(Quibel::bApplicationFWVersion))));
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_BOOTLOADER_FW_VERSION,
                               Conversion::toString(static_cast<unsigned int>(q.value(Quibel::bBootloaderFWVersion))));
        // Exactly 1 counts as being in the bootloader; other values are published as false.
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER,
                               q.value(Quibel::bPICInBootloader) == 1 ? SE::ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_TRUE
                                                                      : SE::ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_FALSE);
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME, q.text(Quibel::sProductString));
    }
    // Tested apart from the Quibel case, so a box with both kinds publishes both sets. The
    // presence and the product name are then published twice, with the UBM values last.
    if (ubm) {
        const unsigned char* base = payload.bytes() + Bus::ubmBackplaneInfo.offset;
        Payload::Typed<Ubm> u(base, Bus::ubmBackplaneInfo.size);
        char version[16];
        // The minor part is padded to two digits: 1 and 5 give 1.05, which stays distinct from the
        // 1.50 of minor 50. Text beyond 15 characters would be cut to fit the buffer.
        std::snprintf(version, sizeof version, "%u.%02u", static_cast<unsigned int>(u.value(Ubm::bImageVersionMajor)),
                      static_cast<unsigned int>(u.value(Ubm::bImageVersionMinor)));
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE);
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION, version);
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PCI_VENDOR_ID,
                               Conversion::toString(static_cast<unsigned int>(u.value(Ubm::wPCIVendorID))));
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_MANAGER_DEVICE_CODE,
                               Conversion::toString(static_cast<unsigned int>(u.value(Ubm::dwManagerDeviceCode))));
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PART_NUMBER,
                               Discovery::fieldText(base + Ubm::sPartNumber.offset, Ubm::sPartNumber.size));
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME,
                               Discovery::fieldText(base + Ubm::sProductString.offset, Ubm::sProductString.size));
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_TYPE, SE::ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM);
    }
    // Covers processors that are present but show none of types 5, 6 and 7, so the presence
    // attribute is published on every path.
    if (!quibel && !ubm)
        Discovery::publishText(enclosure, SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE);
}

// A product id must equal a table entry to the last character, trailing blanks included, so an id
// trimmed beforehand would miss the padded rows and get the default name. The ids in the table all
// differ, so at most one row matches although the loop runs to the end.
void ReadStorageEnclosureInfo::publishMarketingName(Common::shared_ptr<Core::Device> enclosure) {
    std::string name = "Storage Enclosure";
    if (enclosure->hasAttribute(SE::ATTR_NAME_PRODUCT_ID)) {
        const std::string product = enclosure->getValueFor(SE::ATTR_NAME_PRODUCT_ID);
        for (const auto& row : kMarketingNames)
            if (product == row.first)
                name = row.second;
    }
    Discovery::publishValue(*enclosure, SE::ATTR_NAME_MARKETING_NAME, Core::AttributeValue(name));
}

} // namespace Operations
