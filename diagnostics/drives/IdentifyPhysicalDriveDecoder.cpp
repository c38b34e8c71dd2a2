// The identify physical drive decoder of the diagnostic read: the drive
// status's member dump, then in a fixed order the stamp, failure reason,
// speed, interface and ZJM meanings, one index entry per PHY in the per-PHY
// arrays, the redundant-path status and the flag members' bit entries.

#include "command/ControllerTraits.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/drives/IdentifyPhysicalDriveFlags.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace Phy = Interface::StorageMod::Phy;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS P;
typedef SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> Identify;

// A drive with this device type code has its link-rate codes read with the PCIe meanings in
// linkRates.
const unsigned char kNvmeDeviceType = 9;

// One per-PHY array of link-rate codes and the meaning of its codes.
struct LinkRates {
    // The payload array, the attribute its entries are published under, and the function that
    // turns one code into text. A further per-PHY rate array needs only a new row in the table
    // below.
    Payload::Field<P, Payload::Kind::BYTE> field;
    const char* attribute;
    std::string (*meaning)(unsigned char code, bool pcie);
};
const LinkRates kLinkRates[] = {
    {P::bMaxLinkRate, "ATTR_NAME_MAX_LINK_RATE", &Schema::PhysicalDrive::maximumLinkRate},
    {P::bNegotiatedLogicalLinkRate, Phy::ATTR_NAME_NEGOTIATED_LINK_RATE, &Schema::PhysicalDrive::negotiatedLinkRate},
    {P::bNegotiatedPhysicalLinkRate, Phy::ATTR_NAME_NEGOTIATED_PHYSICAL_LINK_RATE,
     &Schema::PhysicalDrive::negotiatedPhysicalLinkRate},
};

// Adds meanings to a structure whose members have already been dumped. It keeps a reference to the
// identify command and a view of its payload, so that command must outlive it.
class DriveStatus {
public:
    DriveStatus(DiagnosticNode structure, const Identify& identify)
        : m_structure(structure), m_identify(identify),
          m_payload(static_cast<const void*>(identify.payload().bytes()), identify.payloadSize()) {
        // The arrays hold 256 PHYs each: a larger count stops at their end.
        m_phys = static_cast<unsigned int>(m_payload.value(P::wPHYCount));
        // The bound comes from the connected-device-type array but also limits the loops over the
        // attached-device and link-rate arrays, so none of those may be shorter.
        if (m_phys > P::bPHYConnectedDeviceType.count())
            m_phys = P::bPHYConnectedDeviceType.count();
    }

    // The order of the calls sets the order in which entries are appended to the tree, so moving a
    // call changes the output.
    void decode() {
        stamp();
        meaning(P::bLastFailureReason.name, PD::ATTR_NAME_LAST_FAILURE_REASON,
                Schema::PhysicalDrive::lastFailureReason(byte(P::bLastFailureReason)));
        flags(deviceFlagMembers());
        rotationalSpeed();
        // Takes the whole payload, while the per-PHY interface entries in attachedDevices are
        // worked out from a single type code.
        meaning(P::bDeviceType.name, PD::ATTR_NAME_INTERFACE,
                Schema::PhysicalDrive::interfaceTypeEx(m_identify.payload()));
        attachedDevices();
        zjmSupport();
        flags(extraDeviceFlagMembers());
        linkRates();
        redundantPaths();
        flags(lateFlagMembers());
    }

private:
    unsigned char byte(const Payload::Field<P, Payload::Kind::BYTE>& field) const {
        return static_cast<unsigned char>(m_payload.value(field));
    }
    // The status is optional: left null, the meaning is attached without a severity.
    void meaning(const char* member, const char* attribute, const Core::AttributeValue& value,
                 const char* status = nullptr) {
        enrichMember(m_structure, member, meaningKeys(attribute, value, status));
    }
    // The three flag groups are applied at separate points of decode so that their bit entries
    // keep their place among the other meanings.
    void flags(const FlagMembers& group) {
        for (std::size_t i = 0; i < group.count; ++i)
            appendFlagEntries(m_structure, m_identify.payload().bytes(), m_identify.payloadSize(), group.members[i]);
    }
    // Appends one entry holding the PHY number and one further key. The cast to unsigned short
    // loses nothing, since i stays below the clamped PHY count.
    void index(DiagnosticNode member, unsigned int i, const char* key, const Core::AttributeValue& value) {
        DiagnosticMap keys;
        keys[Tree::ATTR_NAME_VALUE] = static_cast<unsigned short>(i);
        keys[key] = value;
        member->Receive(diagnosticNode(Tree::ATTR_NAME_INDEX, std::move(keys)));
    }

    // Any nonzero byte counts as stamped; only an unstamped drive carries the warning status.
    void stamp() {
        const bool stamped = byte(P::bDriveStamped) != 0;
        meaning(P::bDriveStamped.name, PD::ATTR_NAME_STAMPED, stamped ? PD::ATTR_VALUE_STAMPED_YES : PD::ATTR_VALUE_STAMPED_NO,
                stamped ? nullptr : Tree::ATTR_VALUE_STATUS_WARNING);
    }
    void rotationalSpeed() {
        // Rounded to the nearest hundred in 32 bits; the solid-state marker 1 gives 0.
        const std::uint32_t rpm = static_cast<std::uint32_t>(m_payload.value(P::dwRPM));
        Core::AttributeValue rounded;
        // Adding 50 before the integer division makes halves round up: 10520 becomes 10570 / 100 =
        // 105, so 10500, while 10450 becomes 10500 / 100 = 105, also 10500. The marker 1 becomes
        // 51 / 100 = 0.
        rounded = static_cast<std::uint32_t>((rpm + 50u) / 100u * 100u);
        meaning(P::dwRPM.name, PD::ATTR_NAME_ROTATIONAL_SPEED, rounded);
    }
    void attachedDevices() {
        // findComposite never returns an empty node. If the dump left this member out, because it
        // is hidden or lies beyond the received bytes, the entries go to a detached node and do
        // not reach the tree, so no null check is needed.
        DiagnosticNode types = ReadDeviceDiagnosticInfo::findComposite(m_structure, P::bPHYConnectedDeviceType.name);
        for (unsigned int i = 0; i < m_phys; ++i) {
            const unsigned char code = static_cast<unsigned char>(m_payload.valueAt(P::bPHYConnectedDeviceType, i));
            index(types, i, Tree::ATTR_NAME_META_VALUE,
                  metaValue(PD::ATTR_NAME_INTERFACE, Schema::PhysicalDrive::interfaceType(code)));
        }
        // A second pass over the same PHYs, under a different member: entry i associates PHY i
        // with the device number stored at position i.
        DiagnosticNode attached = ReadDeviceDiagnosticInfo::findComposite(m_structure, P::wPHYToAttachedDeviceIndex.name);
        for (unsigned int i = 0; i < m_phys; ++i) {
            const unsigned short number = static_cast<unsigned short>(m_payload.valueAt(P::wPHYToAttachedDeviceIndex, i));
            index(attached, i, Tree::ATTR_NAME_ASSOCIATION, Core::AttributeValue(deviceNumberAssociationBig(number)));
        }
    }
    // Zero adds nothing at all; every other code gets its meaning together with a warning status.
    void zjmSupport() {
        const unsigned char code = byte(P::bZJMSupport);
        if (code != 0)
            meaning(P::bZJMSupport.name, AC::ATTR_NAME_ZJM_SUPPORT, Schema::ArrayController::zjmSupport(code),
                    Tree::ATTR_VALUE_STATUS_WARNING);
    }
    void linkRates() {
        // Decided once from the drive's own type, then passed to every meaning function, so all
        // PHYs of a drive are read by the same rule.
        const bool pcie = byte(P::bDeviceType) == kNvmeDeviceType;
        for (const LinkRates& rates : kLinkRates) {
            DiagnosticNode member = ReadDeviceDiagnosticInfo::findComposite(m_structure, rates.field.name);
            for (unsigned int i = 0; i < m_phys; ++i) {
                const unsigned char code = static_cast<unsigned char>(m_payload.valueAt(rates.field, i));
                index(member, i, Tree::ATTR_NAME_META_VALUE, metaValue(rates.attribute, rates.meaning(code, pcie)));
            }
        }
    }
    // A nonzero map marks the member itself as critical. Only the status key is added here, with
    // no text for the individual bits.
    void redundantPaths() {
        if (byte(P::bRedundantPathFailureMap) == 0)
            return;
        DiagnosticMap status;
        status[Tree::ATTR_NAME_STATUS] = std::string(Tree::ATTR_VALUE_STATUS_CRITICAL);
        enrichMember(m_structure, P::bRedundantPathFailureMap.name, status);
    }

    DiagnosticNode m_structure;
    const Identify& m_identify;
    Payload::Typed<P> m_payload;
    unsigned int m_phys;
};

} // namespace

// Clearing the cached hidden-member lists comes first, so they are dropped even when the device
// turns out to be outside the tree and nothing is read.
void ReadDeviceDiagnosticInfo::GetIdentifyPhysicalDrive(BMICDevice& device, DiagnosticNode tree,
                                                        const unsigned short& driveNumber) {
    // The hiding is decided afresh for the device of every identify.
    m_blackLists.clear();
    if (!deviceOf(device).get())
        return;
    Identify identify(driveNumber);
    // Runs the command and builds the member dump that the meanings are attached to. An empty
    // result means there is no structure to enrich, so decoding is skipped.
    DiagnosticNode structure = senseStructure(*this, identify, device, P::structureName, tree);
    // The decoder is a temporary that ends with this statement, well within the lifetime of the
    // identify command it refers to.
    if (structure.get())
        DriveStatus(structure, identify).decode();
}

} // namespace Operations
