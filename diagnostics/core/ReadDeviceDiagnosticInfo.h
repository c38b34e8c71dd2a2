#ifndef VEK_DIAGNOSTICS_CORE_READDEVICEDIAGNOSTICINFO_H
#define VEK_DIAGNOSTICS_CORE_READDEVICEDIAGNOSTICINFO_H

// The diagnostic reader: reads the diagnostic structures of one device into
// one attribute tree, published under ATTR_NAME_DIAGNOSTIC_DATA.
//
// The tree, bottom up, as the decoders build it:
//   ATTR_NAME_DIAGNOSTIC_DATA   {ATTR_NAME_TYPE, ATTR_NAME_ASSOCIATION}
//     ATTR_NAME_STRUCTURE       {ATTR_NAME_NAME, ATTR_NAME_SIZE}
//       ATTR_NAME_MEMBER        {TYPE, SIZE, OFFSET, NAME, VALUE}
//       ATTR_NAME_MEMBER_STRUCTURE {TYPE, SIZE, OFFSET, NAME}
//         ATTR_NAME_MEMBER_STRUCTURE_INSTANCE {OFFSET, SIZE}
//           (the nested structure's members)
//     ATTR_NAME_STRUCTURE       {ATTR_NAME_NAME} with ATTR_NAME_ERROR
//                               children when its read failed
// Every node's value is a DiagnosticMap.

#include <string>

#include "command/SCSIDevice.h"
#include "command/SCSIStatus.h"
#include "core/AttributeComposite.h"
#include "core/DeviceOperation.h"
#include "diagnostics/features/FeatureSubpageTable.h"
#include "foundation/CompoundList.h"
#include "foundation/Map.h"
#include "foundation/Vector.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/DriveCage.h"
#include "storage/schema/Expander.h"
#include "storage/schema/ExternalArrayController.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/NonDravinPhysicalDrive.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/SEP.h"
#include "storage/schema/StorageEnclosure.h"
#include "storage/schema/TapeDrive.h"

// The device kinds the reader visits; those whose visit is the root alone
// so far (none now), and those with a visit of their own.
#define VEK_DIAGNOSTIC_ROOT_ONLY_KINDS(X)
#define VEK_DIAGNOSTIC_OWN_KINDS(X)                                                                 \
    X(Array)                                                                                        \
    X(LogicalDrive)                                                                                 \
    X(PhysicalDrive)                                                                                \
    X(NonDravinPhysicalDrive)                                                                       \
    X(TapeDrive)                                                                                    \
    X(SEP)                                                                                          \
    X(StorageEnclosure)                                                                             \
    X(HostBusAdapter)                                                                               \
    X(ExternalArrayController)                                                                      \
    X(Expander)                                                                                     \
    X(DriveCage)
#define VEK_DIAGNOSTIC_KINDS(X) X(ArrayController) VEK_DIAGNOSTIC_OWN_KINDS(X) VEK_DIAGNOSTIC_ROOT_ONLY_KINDS(X)

namespace Operations {

// The value of every diagnostic node.
typedef Common::map<std::string, Core::AttributeValue> DiagnosticMap;
typedef Common::shared_ptr<Core::AttributeComposite> DiagnosticNode;

#define VEK_DIAGNOSTIC_VISITOR_BASE(KIND) public Schema::Visitor##KIND,

class ReadDeviceDiagnosticInfo : VEK_DIAGNOSTIC_KINDS(VEK_DIAGNOSTIC_VISITOR_BASE) public Core::DeviceOperation,
                                 public Core::AttributeCompositePublisher {
#undef VEK_DIAGNOSTIC_VISITOR_BASE
public:
    // One hidden member: structure name, member name.
    struct tBlackListType {
        std::string structureName;
        std::string memberName;
    };

    // Registers the diagnostic type proxies on the first construction.
    ReadDeviceDiagnosticInfo();
    ~ReadDeviceDiagnosticInfo() override;

    // Each visit returns the device's root node (type and unique-id
    // association); the structures of each kind are added by its driver.
#define VEK_DIAGNOSTIC_VISIT(KIND) Core::OperationReturn visit(Schema::KIND& device) override;
    VEK_DIAGNOSTIC_KINDS(VEK_DIAGNOSTIC_VISIT)
#undef VEK_DIAGNOSTIC_VISIT
    using Core::DeviceOperation::visit;

    // Decodes the first `length` bytes at `payload` as the registered
    // structure: adds ATTR_NAME_SIZE to parent's map and one node per shown
    // member below it, in registry order. Reserved and hidden members get
    // no node; neither does a member, or an instance of a nested structure,
    // that does not lie wholly inside the bytes received. An unregistered
    // name, or a nested structure of size 0, adds nothing.
    void ProcessStructure(const char* structureName, const unsigned char* payload, unsigned int length,
                          DiagnosticNode parent, Common::shared_ptr<Core::Device> device);

    // True when the member is hidden for the device. Decided per
    // controller (the one at or above the device) and kept by its unique
    // id: a controller without encryption support hides the drive status's
    // encryption fields, one without drive and carrier authentication its
    // authentication fields. The parameters' password is always hidden.
    bool IsInBlacklist(const char* structureName, const char* memberName, Common::shared_ptr<Core::Device> device);

    // The first direct child whose ATTR_NAME_NAME equals name, or a new
    // detached node (never empty).
    static DiagnosticNode findComposite(DiagnosticNode parent, const char* name);

    // The failure block of a failed read: a structure node named after the
    // structure with the low-level status, or with the five command and
    // sense statuses, as ATTR_NAME_ERROR children.
    static void ProcessCommandError(const std::string& structureName, const SCSIStatus& command, DiagnosticNode parent);

    // Reads the controller's feature pages once and hands one copy of the
    // buffer to every subpage decoder, in dispatch order; a failed read adds
    // nothing. The controller itself is not read.
    void GetFeaturePagesData(Core::Device& controller, BMICDevice& bmic, DiagnosticNode root);

    // The subpage decoders: each appends the structure composite of its
    // subpage (two for page 8) to parent when the buffer holds the subpage.
    typedef Common::copy_ptr<_SENSE_FEATURE> FeatureBuffer;
    void GetFeaturePage1Subpage1Cache(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePage1Subpage2LUCache(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePage2Subpage1RAID(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePage3Subpage1Backup(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePage4Subpage1Background(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePage4Subpage2BackgroundErase(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePage5Subpage1Connectivity(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePage6Subpage1Drive(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePage7Subpage1Encryption(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePage8SubpagesIO(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePage9Subpage1PowerManagement(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePageASubpage1SoftwareRAID(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePageBSubpage1Turmalek(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePageCSubpage1Misc(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePageDSubpage1NVMe(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePageESubpage2PerformDeviceMgmt(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePageESubpage3OutOfBandMessaging(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePageESubpage4IDController(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePageESubpage5SenseControllerParameters(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePageESubpage6OFA(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePageESubpage7BackplaneDiscoveryProtocol(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePageESubpage8ManufacturingData(const FeatureBuffer& buffer, DiagnosticNode parent);
    void GetFeaturePage10Subpage1PLDM(const FeatureBuffer& buffer, DiagnosticNode parent);
    // The controller's cache configuration status (C1h) under parent: the
    // generic members, each logical drive's accelerator state, the sizes,
    // flags, disable code, NVRAM and backup states with their severities.
    void GetSenseControllerCacheConfigStatus(BMICDevice& controller, DiagnosticNode parent);
    // The controller's surface status (70h) under parent: the generic
    // members, an index entry per present drive in the per-drive arrays and
    // the extended arrays that lie inside the received payload.
    void GetSenseSurfaceStatus(BMICDevice& controller, DiagnosticNode parent);
    // The bus parameters (65h) of the box or bus at that address under
    // parent: connection flags, SEP and expander numbers, failure maps,
    // zoned bays, module states and the extended drive maps.
    void GetSenseBusParameters(BMICDevice& device, DiagnosticNode parent, unsigned char const& addressHigh,
                               unsigned char const& addressLow);
    // The controller's monitor and performance status (72h) under parent,
    // in its generic form.
    void GetSenseMNPStatus(BMICDevice& controller, DiagnosticNode parent);
    // The controller's subsystem parameters (66h) under parent, the HBA-mode
    // firmware and option ROM revisions paired with their texts.
    void GetSenseSubsystemInformation(BMICDevice& device, DiagnosticNode parent);
    // The controller's parameter block (64h) under node: the member dump,
    // the flag members' bit entries and the value members' meanings; a
    // failed sense gives the failure block instead. The password is never
    // shown.
    void GetSenseControllerParameters(Core::Device& device, BMICDevice& bmic, DiagnosticNode node);

    // Controller status and drive identify decoders. Each appends its
    // structure node (or the failure block of its read) to the node given
    // and names the payload's codes and flag bits below the member nodes;
    // a device outside the tree, or without controller commands, gets
    // nothing.
    //
    // Which backplane discovery protocol setting a payload holds.
    enum eProtoTypes { BP_PROTOCOL_CURRENT = 0, BP_PROTOCOL_PENDING_NEXT_REBOOT = 1, BP_PROTOCOL_DEFAULT = 2 };
    // The power modes (EEh 1, then 3): mode, warning and threshold bits.
    void GetPowerModeData(BMICDevice& device, DiagnosticNode parent);
    // Online firmware activation: the validation response's failure
    // reasons (D4h 1), and the activation status (D4h 3).
    void GetOFAValidateInfo(Core::Device& device, DiagnosticNode parent);
    void GetOFAData(Core::Device& device, DiagnosticNode parent);
    // The current, pending and default backplane discovery protocols (83h
    // 0, 1, 3); after a failed read the later ones are not sent and repeat
    // its failure block.
    void GetBackplaceDiscoveryProtocol(Core::Device& device, DiagnosticNode tree);
    // One setting's structure node with its connectors decoded per port.
    void DecodeBackplaneDiscoveryProtocolStruct(DiagnosticNode node,
                                                const Common::copy_ptr<PayloadStructure::_BP_DISCOVERY_PROTOCOL_DATA>& payload,
                                                Core::Device& device, eProtoTypes selector);
    // The erase state of every physical and logical drive (E5h).
    void GetSenseEraseProgress(BMICDevice& device, DiagnosticNode tree);
    // The active and pending out-of-band interfaces and their I2C fields (80h).
    void GetOOBMessagingInterface(Core::Device& device, DiagnosticNode tree);
    // The sensor information block (78h), generic members only.
    void GetSensorInfo(BMICDevice& device, DiagnosticNode tree);
    // One drive's identify data (15h) with its meanings, PHY entries and flags.
    void GetIdentifyPhysicalDrive(BMICDevice& device, DiagnosticNode tree, const unsigned short& driveNumber);
    // A solid-state drive's wear summary from its published attributes.
    void GetWearsightWearGauge(Core::Device& drive, DiagnosticNode parent);

    // The controller's total board power (no command): one text member
    // from its power consumption attribute, none without it.
    void GetTotalBoardPowerData(Core::Device& device, DiagnosticNode parent);
    // The controller's OEM1 manufacturing data from the manufacturing-data
    // read, one text member per field it returned; nothing for another
    // format or a failed read.
    void GetManufacturingDataOEM(Core::Device& device, DiagnosticNode parent);
    // The controller's expansion ability (59h): the support flag bits and
    // the transformation capability of each listed logical drive.
    void GetSenseExpansionAbility(BMICDevice& device, DiagnosticNode parent, Common::CompoundList& logicalDrives);
    // The controller's maintenance state (17h): each device's blink and
    // load test flags, base and extended arrays.
    void GetSenseMaintenance(BMICDevice& device, DiagnosticNode parent);

    // The unit serial number page (INQUIRY VPD 80h) of the SCSI target under
    // parent: the serial number as the page gives it.
    void GetVPDPage80(SCSIDevice& device, DiagnosticNode parent);
    // The device identification page (INQUIRY VPD 83h) of the SCSI target
    // under parent: one instance per identification descriptor.
    void GetVPDPage83(SCSIDevice& device, DiagnosticNode parent);
    // The local NVRAM record of the controller's generation under root,
    // chosen by board id and firmware family, with a raw dump for the two
    // generations whose record has named fields; nothing for a controller
    // of the storage-array family.
    void GetLocalNVRAMData(Core::Device& controller, BMICDevice& bmic, unsigned int boardId, DiagnosticNode root);
    // Every current mode page of the SCSI target (MODE SENSE(10)) under
    // parent: the header with its block descriptors, then one instance per
    // page in ascending page code.
    void GetModeSense(SCSIDevice& device, DiagnosticNode parent);
    // The drive's extended data (84h) under parent, read only when its
    // controller supports it and the drive's identify names OEM id 1.
    void GetExtendedData(Schema::PhysicalDrive& drive, DiagnosticNode parent, unsigned short driveNumber);
    // The enclosure processor's subcomponent versions under parent: from
    // its vendor READ BUFFER list, or (the second form) from its SES
    // configuration and element descriptor pages.
    void GetEnclosureSubcomponentVersions(SCSIDevice& device, DiagnosticNode parent);
    void GetEnclosureSubcomponentVersions2(SCSIDevice& device, DiagnosticNode parent);


protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    typedef Common::vector<const tBlackListType*> BlackList;

    Core::OperationReturn rootOnly(Core::Device& device);
    // A new root node of the device (type and unique-id association),
    // published in result.
    static DiagnosticNode newRoot(Core::Device& device, Core::OperationReturn& result);
    const BlackList& blackListFor(Common::shared_ptr<Core::Device> device);
    // One structure and its nested ones, with the hidden members of the
    // device's controller decided once for all of them.
    void processBounded(const char* structureName, const unsigned char* payload, unsigned int length,
                        DiagnosticNode parent, const BlackList& hidden, unsigned int depth);
    // The one routine of every subpage decoder: its subpages in row order.
    void decodeFeatureSubpages(const FeatureBuffer& buffer, DiagnosticNode parent,
                               FeaturePages::Rows<FeaturePages::Subpage> subpages);
    void decodeFeatureSubpage(const FeatureBuffer& buffer, const unsigned char* subpage, DiagnosticNode parent,
                              const FeaturePages::Subpage& row);

    // The device being read, set by the visit; the member dumps hide what
    // the core hides for it.
    Common::shared_ptr<Core::Device> m_pDevice;

    // Hidden members per controller unique id.
    Common::map<std::string, BlackList> m_blackLists;
};

// A node of the diagnostic tree.
DiagnosticNode diagnosticNode(const char* name, const DiagnosticMap& map);
DiagnosticNode diagnosticNode(const char* name, DiagnosticMap&& map);
// The node's map; empty when its value holds none.
DiagnosticMap diagnosticMapOf(const Core::AttributeComposite& node);

} // namespace Operations

#endif
