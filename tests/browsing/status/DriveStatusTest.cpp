// The browsing layer's status rules of logical drives, drives behind a
// controller and drives the operating system sees, and the port lookup the
// RAID or HBA step uses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsing/status/SALDeviceStatus.h"
#include "browsing/details/SALDrivePort.h"
#include "browsing/core/SALGlobals.h"
#include "config/TransformationNames.h"
#include "core/DeviceAssociation.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/registration/StorageModOperationNames.h"
#include "tests/common/DeviceFixtures.h"

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace ND = Interface::StorageMod::NonDravinPhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace PT = Interface::StorageMod::Port;
namespace Dev = Interface::ZELTMod::Device;
namespace SAL = VEKSAL_PRIVATE;
using DeviceFixtures::Attributes;
using DeviceFixtures::make;
typedef Common::shared_ptr<Core::Device> DevicePtr;

// The messages as "key level code", in the order added.
std::vector<std::string> evaluate(const DevicePtr& device, const std::string& id = "D") {
    SAL::_DeviceStatus status;
    SAL::SALDeviceStatus(id, device, status, false);
    std::vector<std::string> found;
    for (const SAL::_StatusMessage& m : status.messages())
        if (m.key != "STR_MSG_CONTROLLER_IS_LOCKED")
            found.push_back(m.key + " " + std::to_string(m.level) + " " + std::to_string(m.number));
    return found;
}

struct Case {
    const char* what;
    Attributes attributes;
    std::vector<std::string> messages;
};

void expectCases(const char* type, const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(c.messages, evaluate(make(type, c.attributes))) << c.what;
}

class DriveStatus : public ::testing::Test {
protected:
    // No controller in HBA mode decides the RAID notices of these drives.
    void SetUp() override { SAL::SALGlobals.m_deviceManager.ClearMasterDevice(); }
};

TEST_F(DriveStatus, LogicalDriveRulesInTheirOrderAndExclusions) {
    expectCases(DeviceFixtures::Types::LOGICAL_DRIVE, {
        {"nothing beyond its type", {}, {}},
        {"rapid parity initialization hides the parity state",
         {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS},
          {LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS, LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS}},
         {"STR_MSG_LD_PARITY_RPI 1 807"}},
        {"parity not started", {{LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS, LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED}},
         {"STR_MSG_PARITY_INITIALIZATION_NOT_COMPLETE 0 786"}},
        {"expanding with rekey and encode running",
         {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_EXPANDING},
          {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING_TRUE},
          {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING_TRUE}},
         {"STR_MSG_ENCRYPTED_LDRIVE_REKEY_RUNNING 0 944", "STR_MSG_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING 0 930",
          "STR_MSG_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING 0 932"}},
        {"expanding alone", {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_EXPANDING}}, {"STR_MSG_LDRIVE_EXPANDING 0 777"}},
        {"erasing and hidden",
         {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS}, {LD::ATTR_NAME_IS_VOLUME_HIDDEN, LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE}},
         {"STR_MSG_LDRIVE_ERASING 2 326"}},
        {"hidden", {{LD::ATTR_NAME_IS_VOLUME_HIDDEN, LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE}}, {"STR_MSG_LDRIVE_IS_HIDDEN_FROM_OS 0 806"}},
        {"completed erase on a logical drive", {{LD::ATTR_NAME_ERASE_STATUS, LD::ATTR_VALUE_ERASE_STATUS_COMPLETED}},
         {"STR_MSG_PDRIVE_ERASING 0 326"}},
        {"a failed cache drive is neither hidden nor unaligned",
         {{LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE}, {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED},
          {LD::ATTR_NAME_IS_VOLUME_HIDDEN, LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE}, {LD::ATTR_NAME_ALIGNED, LD::ATTR_VALUE_ALIGNED_FALSE}},
         {"STR_MSG_LDRIVE_FAILED 2 271", "STR_MSG_CACHORA_NOT_LAST 0 811"}},
        {"unaligned plain drive", {{LD::ATTR_NAME_ALIGNED, LD::ATTR_VALUE_ALIGNED_FALSE}}, {"STR_LDRIVE_IS_NOT_ALIGNED 1 854"}},
        {"degraded cache lun without the cache accelerator",
         {{LD::ATTR_NAME_CACHE_WRITE_POLICY_STATUS, LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_CACHE_LUN_DEGRADED}}, {}},
        {"good cache state", {{LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_GOOD}}, {}},
        {"flushing", {{LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_FLUSHING}}, {"STR_MSG_LU_CACHE_STATE_FLUSHING 1 818"}},
        {"unrecoverable read errors of the previous pass",
         {{LD::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS}},
         {"STR_WARNING_LD_URE 1 966"}},
        {"failed before its plaintext notice",
         {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED}, {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF}},
         {"STR_MSG_LDRIVE_FAILED 2 271", "STR_MSG_DRIVE_ENCRYPTION_OFF 0 933"}},
        {"states only this list knows",
         {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_SED_LOCKED},
          {LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM, LD::ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE}},
         {"STR_MSG_LDRIVE_SED_LOCKED 1 974", "STR_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM 0 963"}},
        {"qualification failed", {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_SED_QUAL_FAILED}}, {"STR_MSG_SED_QUAL_FAILED 2 700"}},
        {"encrypted without key", {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY}},
         {"STR_MSG_ENCRYPTED_VOLUME_WITHOUT_KEY 0 961"}},
    });
}

TEST_F(DriveStatus, ControllerDriveRulesInTheirOrderAndExclusions) {
    const char* PHYSICAL = DeviceFixtures::Types::PHYSICAL_DRIVE;
    expectCases(PHYSICAL, {
        {"nothing beyond its type", {}, {}},
        {"queued erase of an unassigned drive",
         {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE}, {PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}},
         {"STR_MSG_PDRIVE_ERASING 0 327"}},
        {"queued erase without a type", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE}}, {"STR_MSG_PDRIVE_ERASING 1 327"}},
        {"erasing and completed",
         {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS}, {PD::ATTR_NAME_ERASE_STATUS, PD::ATTR_VALUE_ERASE_STATUS_COMPLETED}},
         {"STR_MSG_PDRIVE_ERASING 1 327", "STR_MSG_PDRIVE_ERASING 1 327"}},
        {"a sanitize pattern replaces the erase messages",
         {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS}, {PD::ATTR_NAME_ERASE_STATUS, PD::ATTR_VALUE_ERASE_STATUS_COMPLETED},
          {PD::ATTR_NAME_ERASE_PATTERN, PD::ATTR_VALUE_ERASE_PATTERN_OVERWRITE}},
         {"STR_MSG_PDRIVE_SANITIZING 0 354"}},
        {"another pattern keeps them",
         {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS}, {PD::ATTR_NAME_ERASE_PATTERN, "ATTR_VALUE_ERASE_PATTERN_ZERO"}},
         {"STR_MSG_PDRIVE_ERASING 1 327"}},
        {"unsupported for RAID, exposed",
         {{PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID}, {PD::ATTR_NAME_DRIVE_EXPOSED_TO_OS, PD::ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE}},
         {"STR_MSG_UNSUPPORTED_FOR_RAID 1 348"}},
        {"unsupported for RAID, hidden, with an unsupported reason",
         {{PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID}, {PD::ATTR_NAME_DRIVE_UNSUPPORTED_REASON, ""}},
         {"STR_MSG_UNSUPPORTED_FOR_RAID_NOT_EXPOSED_TO_OS 1 360", "STR_MSG_UNSUPPORTED_DRIVE 1 348"}},
        {"carrier failure under a controller of another maker",
         {{PD::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, PD::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL}}, {}},
        {"firmware update with a model", {{PD::ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE, PD::ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE}, {PD::ATTR_NAME_DRIVE_MODEL, "VK600SAS"}},
         {"STR_MSG_DRIVE_REQUIRES_FIRMWARE_UPDATE|VK600SAS 1 284"}},
        {"firmware update with an empty model", {{PD::ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE, PD::ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE}, {PD::ATTR_NAME_DRIVE_MODEL, ""}},
         {"STR_MSG_DRIVE_REQUIRES_FIRMWARE_UPDATE| 1 284"}},
        {"firmware update without a model", {{PD::ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE, PD::ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE}},
         {"STR_MSG_DRIVE_REQUIRES_FIRMWARE_UPDATE_NO_MODEL 1 284"}},
        {"two percent only", {{PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT}},
         {"STR_MSG_PDRIVE_2PERCENT_LIFE_REMAINING 0 279"}},
        {"failed before its bad key",
         {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED}, {PD::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY, PD::ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY_TRUE}},
         {"STR_MSG_PDRIVE_FAILED 2 274", "STR_MSG_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY 2 936"}},
        {"sanitize lock and qualification, codes out of row order",
         {{PD::ATTR_NAME_SANITIZE_LOCK_FREEZE_ERROR, PD::ATTR_VALUE_SANITIZE_LOCK_FREEZE_ERROR_TRUE},
          {PD::ATTR_NAME_DRIVE_SED_QUAL, PD::ATTR_VALUE_DRIVE_SED_QUAL_FAILED_LOCKING_ENABLED}},
         {"STR_MSG_SANITIZE_LOCK_FREEZE_ERROR 1 966", "STR_MSG_PD_SED_QUAL_LOCKING_ENABLED 0 702"}},
    });
}

TEST_F(DriveStatus, DrivesTheSystemSeesGetFailureWearAndNvmeWarningsOnly) {
    const char* ADAPTER = DeviceFixtures::Types::ADAPTER_DRIVE;
    expectCases(ADAPTER, {
        {"size not valid", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_SIZE_NOT_VALID}}, {}},
        {"erasing", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS}}, {}},
        {"five NVMe warnings",
         {{ND::ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD, ND::ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_TRUE},
          {ND::ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD, ND::ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_TRUE},
          {ND::ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED, ND::ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE},
          {ND::ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE, ND::ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE},
          {ND::ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED, ND::ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_TRUE},
          {PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}},
         {"STR_MSG_PREDICITIVE_FAILURE 1 341", "STR_MSG_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_TRUE 1 355",
          "STR_MSG_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_TRUE 1 356", "STR_MSG_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE 1 357",
          "STR_MSG_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE 1 358", "STR_MSG_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_TRUE 1 359"}},
    });
}

// A drive holds one association of a name; a drive on two paths lists both
// ports in it.
void associate(const DevicePtr& drive, const std::vector<DevicePtr>& ports) {
    Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation(PT::ASSOCIATION_PORT_DEVICE));
    for (const DevicePtr& port : ports)
        link->receive(port);
    drive->receive(link);
}

TEST_F(DriveStatus, PortByAssociationWhenNoNameMatches) {
    DevicePtr drive = make(DeviceFixtures::Types::PHYSICAL_DRIVE, {{PD::ATTR_NAME_PORT, "9Z"}});
    EXPECT_EQ("STR_UNKNOWN", SAL::_GetPhysicalDrivePort(drive));
    DevicePtr first = make(DeviceFixtures::Types::PORT, {{Dev::ATTR_NAME_UNIQUE_ID, "P1"}, {PT::ATTR_NAME_PORT_CONNECTION_NUMBER, "4"}});
    DevicePtr second = make(DeviceFixtures::Types::PORT, {{Dev::ATTR_NAME_UNIQUE_ID, "P2"}, {PT::ATTR_NAME_PORT_CONNECTION_NUMBER, "5"}});
    associate(drive, {first, second});
    EXPECT_EQ("P1", SAL::_GetPhysicalDrivePort(drive)) << "the association's first port";
    drive->Receive(Core::Attribute(PD::ATTR_NAME_MULTI_DOMAIN_PATH_ACTIVE_PATH, Core::AttributeValue(std::string("1"))));
    drive->Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_CONNECTOR_PHY1, Core::AttributeValue(std::string("5"))));
    EXPECT_EQ("P1", SAL::_GetPhysicalDrivePort(drive)) << "only the first device of the association is compared";
    associate(drive, {second, first});
    EXPECT_EQ("P2", SAL::_GetPhysicalDrivePort(drive)) << "the active path's connector matches it";
}

} // namespace
