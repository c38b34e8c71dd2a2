#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "command/ReadCommandCache.h"
#include "command/SCSIStatus.h"
#include "command/StorageAdapterIterator.h"
#include "common/ControllerSupport.h"
#include "common/OperationRegistration.h"
#include "config/ConfigModule.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "diagnostics/DiagnosticModule.h"
#include "flash/FlashModule.h"
#include "sim/host/Host.h"
#include "storage/operations/root/WriteAllowedControllerDiscovery.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/registration/StorageModule.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/ModRoot.h"

namespace {

namespace SM = Interface::StorageMod;
namespace MR = Interface::StorageMod::ModRoot;
namespace AC = Interface::StorageMod::ArrayController;

// Stands in for an operation class that is not built yet: it bears the
// row's name, takes part in no pass and does nothing when performed.
class StandIn : public Core::DeviceOperation {
public:
    // Name and type belong to the object and not to the class, so this one class can stand for any
    // row.
    StandIn(const std::string& name, unsigned int type) : Core::DeviceOperation(TYPE_MODIFIER_NONE), m_name(name), m_type(type) {}
    Core::OperationReturn visit(Core::Device&) override { return Core::OperationReturn(); }

protected:
    std::string nameImpl() const override { return m_name; }
    unsigned int eTypeImpl() const override { return m_type; }

private:
    std::string m_name;
    unsigned int m_type;
};

// Makes a new StandIn on each call. All it knows is the operation name, so it works out the
// operation type from the name's prefix.
class StandInCreator : public DeviceOperationCreatorBase {
public:
    explicit StandInCreator(const std::string& name) : m_name(name) {}
    Common::shared_ptr<Core::DeviceOperation> createOperationPtr() override {
        // 19 and 22 are the lengths of the two prefixes and must change with them. A name with
        // neither prefix counts as a write, and that includes the reads: OPERATION_READ_ARRAY_INFO
        // becomes TYPE_WRITE.
        const bool discover = m_name.compare(0, 19, "OPERATION_DISCOVER_") == 0;
        const bool associate = m_name.compare(0, 22, "OPERATION_ASSOCIATION_") == 0;
        return Common::shared_ptr<Core::DeviceOperation>(new StandIn(
            m_name, discover ? Core::DeviceOperation::TYPE_DISCOVER
                             : associate ? Core::DeviceOperation::TYPE_ASSOCIATE : Core::DeviceOperation::TYPE_WRITE));
    }

private:
    std::string m_name;
};

Registration::CreatorPtr standIn(const Registration::Row& row) {
    return Registration::CreatorPtr(new StandInCreator(row.operation));
}

// Copies the names of one kind's list in list order, which is the order the tests compare. A kind
// without a list gives the same empty result as a kind whose list is empty.
std::vector<std::string> listed(const std::string& type) {
    std::vector<std::string> names;
    Core::OperationList* list = Registration::kindList(type);
    if (list == nullptr)
        return names;
    for (Core::OperationList::iterator o = list->begin(); o != list->end(); ++o)
        names.push_back((*o)->name());
    return names;
}

// Each kind's list after the console's start, in the order of the
// configuration, diagnostics and storage lists around the storage
// module's attached operations.
const std::pair<const char*, std::vector<std::string> > kGolden[] = {
    {"ATTR_VALUE_TYPE_ARRAY",
     {"OPERATION_WRITE_ALIGN_LOGICAL_DRIVES",
      "OPERATION_WRITE_REMOVE_ARRAY_GAPS",
      "OPERATION_WRITE_CREATE_LOGICAL_DRIVE",
      "OPERATION_WRITE_MANAGE_DATA_DRIVES",
      "OPERATION_WRITE_EXPAND_ARRAY",
      "OPERATION_WRITE_MANAGE_SPARE_DRIVE",
      "OPERATION_WRITE_SHRINK_ARRAY",
      "OPERATION_WRITE_MOVE_ARRAY",
      "OPERATION_WRITE_MOVE_ARRAY_ACROSS_BOOT_CONNECTOR",
      "OPERATION_WRITE_REPLACE_ARRAY",
      "OPERATION_WRITE_SPLIT_ARRAY",
      "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE",
      "OPERATION_WRITE_JOIN_ARRAY",
      "OPERATION_WRITE_DELETE_ARRAY",
      "OPERATION_WRITE_HEAL_ARRAY",
      "OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP",
      "OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP",
      "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION",
      "OPERATION_WRITE_SET_ENCRYPTION_ENCODE",
      "OPERATION_WRITE_SET_ENCRYPTION_REKEY",
      "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
      "OPERATION_WRITE_REFRESH_LOGICAL_DRIVES",
      "OPERATION_READ_ARRAY_INFO",
      "OPERATION_DISCOVER_LOGICAL_DRIVES",
      "OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE",
      "OPERATION_WRITE_DEVICE_BLINK"}},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER",
     {"OPERATION_WRITE_CREATE_ARRAY",
      "OPERATION_WRITE_CREATE_ARRAY_AND_RAID0",
      "OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY",
      "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS",
      "OPERATION_WRITE_SET_SANITIZE_LOCK",
      "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS",
      "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR",
      "OPERATION_WRITE_SET_SPARE_MODE",
      "OPERATION_WRITE_CREATE_CACHING_ARRAY",
      "OPERATION_WRITE_INJECT_FAULT",
      "OPERATION_WRITE_CLEAR_CONFIGURATION",
      "OPERATION_WRITE_SET_HBA_MODE",
      "OPERATION_WRITE_SET_POWER_MODE",
      "OPERATION_WRITE_RESET_CONTROLLER",
      "OPERATION_WRITE_SET_I2C",
      "OPERATION_WRITE_SET_MCTP",
      "OPERATION_WRITE_SET_OUT_OF_BAND_MESSAGE_INTERFACE",
      "OPERATION_WRITE_SET_PORT_PHY_LIMIT",
      "OPERATION_WRITE_MANAGE_DRIVE_WRITE_CACHE_POLICY",
      "OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL",
      "OPERATION_WRITE_MANAGE_EXPANDER_MINIMUM_SCAN_DURATION",
      "OPERATION_READ_REFRESH_SED_SECURITY_STATUS",
      "OPERATION_WRITE_SET_ENCRYPTION_LOGIN",
      "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT",
      "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS",
      "OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD",
      "OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS",
      "OPERATION_WRITE_SET_ENCRYPTION_MODE",
      "OPERATION_WRITE_SET_ENCRYPTION_KEK",
      "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD",
      "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE",
      "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE",
      "OPERATION_WRITE_SET_ENCRYPTION_REKEY",
      "OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS",
      "OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK",
      "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES",
      "OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE",
      "OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT",
      "OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE",
      "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER",
      "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME",
      "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE",
      "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS",
      "OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP",
      "OPERATION_WRITE_FLUSH_DISABLE_CACHE",
      "OPERATION_WRITE_SET_BOOT_CONTROLLER",
      "OPERATION_WRITE_SET_BOOT_VOLUME",
      "OPERATION_WRITE_SET_SPLIT_READCACHE",
      "OPERATION_WRITE_CLEAR_RIS",
      "OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC",
      "OPERATION_WRITE_SET_PORT_MODE",
      "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
      "OPERATION_READ_CONFIGURATION_DATA",
      "OPERATION_READ_DEBUG_LOG",
      "OPERATION_READ_PMS_DATA",
      "OPERATION_WRITE_SET_PMS_STATE",
      "OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES",
      "OPERATION_WRITE_RECOVER_CACHE_MODULE",
      "OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA",
      "OPERATION_READ_ARRAY_CONTROLLER_INFO",
      "OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS",
      "OPERATION_DISCOVER_PORTS",
      "OPERATION_DISCOVER_SENSORS",
      "OPERATION_DISCOVER_ARRAYS",
      "OPERATION_DISCOVER_STORAGE_ENCLOSURES",
      "OPERATION_DISCOVER_PHYSICAL_DRIVES",
      "OPERATION_DISCOVER_TAPE_DRIVES",
      "OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS",
      "OPERATION_DISCOVER_REMOTE_VOLUMES",
      "OPERATION_DISCOVER_STORAGE_VOLUMES",
      "OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE",
      "OPERATION_DISCOVER_SEPS",
      "OPERATION_DISCOVER_EXPANDERS",
      "OPERATION_WRITE_DEVICE_BLINK",
      "OPERATION_READ_DEVICE_LED_INFO",
      "OPERATION_WRITE_CACHE_SETTINGS",
      "OPERATION_READ_CONTROLLER_OFA_STATUS",
      "OPERATION_WRITE_BMIC_COMMAND",
      "OPERATION_READ_SCSI_COMMAND"}},
    {"ATTR_VALUE_TYPE_DRIVE_CAGE",
     {"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
      "OPERATION_DISCOVER_PHYSICAL_DRIVES",
      "OPERATION_DISCOVER_TAPE_DRIVES",
      "OPERATION_WRITE_DEVICE_BLINK"}},
    {"ATTR_VALUE_TYPE_EXPANDER",
     {"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"}},
    {"ATTR_VALUE_TYPE_HBA",
     {"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
      "OPERATION_DISCOVER_STORAGE_ENCLOSURES",
      "OPERATION_DISCOVER_NON_DRAVIN_PHYSICAL_DRIVES",
      "OPERATION_DISCOVER_STORAGE_VOLUMES"}},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE",
     {"OPERATION_WRITE_REORDER_LOGICAL_DRIVE",
      "OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE",
      "OPERATION_WRITE_EXTEND_LOGICAL_DRIVE",
      "OPERATION_WRITE_MOVE_LOGICAL_DRIVE",
      "OPERATION_WRITE_DELETE_LOGICAL_DRIVE",
      "OPERATION_WRITE_REENABLE_LOGICAL_DRIVE",
      "OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME",
      "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE",
      "OPERATION_WRITE_SET_ENCRYPTION_REKEY",
      "OPERATION_WRITE_SET_ENCRYPTION_ENCODE",
      "OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE",
      "OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS",
      "OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS",
      "OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION",
      "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
      "OPERATION_READ_SSD_CACHE_STATS",
      "OPERATION_READ_LOGICAL_DRIVE_INFO",
      "OPERATION_READ_EXPAND_REBUILD_INFO",
      "OPERATION_DISCOVER_MIRROR_GROUPS",
      "OPERATION_DISCOVER_PARITY_GROUPS",
      "OPERATION_READ_SCSI_COMMAND",
      "OPERATION_WRITE_DEVICE_BLINK"}},
    {"ATTR_VALUE_TYPE_MIRROR_GROUP",
     {"OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE"}},
    {"ATTR_VALUE_TYPE_MOD_ROOT",
     {"OPERATION_DISCOVER_ARRAY_CONTROLLERS",
      "OPERATION_DISCOVER_HOST_BUS_ADAPTERS",
      "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY",
      "OPERATION_WRITE_BUS_RESCAN_TYPE",
      "OPERATION_WRITE_SET_CAPABILITY_MASK",
      "OPERATION_WRITE_CACHE_SETTINGS"}},
    {"ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE",
     {"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
      "OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO",
      "OPERATION_READ_EXTENDED_INFO"}},
    {"ATTR_VALUE_TYPE_PARITY_GROUP",
     {"OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE"}},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE",
     {"OPERATION_WRITE_ENABLE_ERASED_DRIVE",
      "OPERATION_WRITE_ERASE_DRIVE",
      "OPERATION_WRITE_STOP_DRIVE_ERASE",
      "OPERATION_READ_REFRESH_SED_SECURITY_STATUS",
      "OPERATION_WRITE_CLEAR_RIS",
      "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
      "OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO",
      "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE",
      "OPERATION_READ_PHYSICAL_DRIVE_INFO",
      "OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE",
      "OPERATION_READ_SCSI_COMMAND",
      "OPERATION_DISCOVER_PHYS",
      "OPERATION_WRITE_DEVICE_BLINK",
      "OPERATION_WRITE_SCSI_COMMAND",
      "OPERATION_SEND_ATA_COMMAND"}},
    {"ATTR_VALUE_TYPE_PORT",
     {"OPERATION_WRITE_SET_PORT_MODE",
      "OPERATION_WRITE_SET_PORT_PHY_LIMIT",
      "OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL",
      "OPERATION_ASSOCIATION_PORT_DEVICE",
      "OPERATION_READ_PORT_INFO"}},
    {"ATTR_VALUE_TYPE_REMOTE_VOLUME",
     {"OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER"}},
    {"ATTR_VALUE_TYPE_SEP",
     {"OPERATION_READ_SEP_CONFIGURATION_MODE",
      "OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE",
      "OPERATION_READ_SEP_ZONING",
      "OPERATION_WRITE_SET_SEP_ZONING",
      "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
      "OPERATION_READ_SEP_INFO",
      "OPERATION_READ_SCSI_COMMAND"}},
    {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE",
     {"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
      "OPERATION_DISCOVER_DRIVE_CAGES",
      "OPERATION_DISCOVER_NON_DRAVIN_PHYSICAL_DRIVES",
      "OPERATION_ASSOCIATION_STORAGE_ENCLOSURE_PORT",
      "OPERATION_DISCOVER_SEPS",
      "OPERATION_DISCOVER_EXPANDERS",
      "OPERATION_READ_STORAGE_ENCLOSURE_INFO",
      "OPERATION_WRITE_DEVICE_BLINK"}},
    {"ATTR_VALUE_TYPE_STORAGE_VOLUME",
     {"OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE",
      "OPERATION_DISCOVER_DISK_EXTENTS"}},
    {"ATTR_VALUE_TYPE_TAPE_DRIVE",
     {"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
      "OPERATION_READ_SCSI_COMMAND",
      "OPERATION_DISCOVER_PHYS"}},    {"ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER", {}},
    {"ATTR_VALUE_TYPE_SERVER", {}},
    {"ATTR_VALUE_TYPE_TASK", {}},
};

void consoleStart() {
    Registration::SetStandInMaker(standIn);
    VEKCOMMON::RegisterOperationsFor("vekcli", false);
}

// Takes the lists in the order of kGolden, so index k of the result belongs to kGolden[k].
// SecondCallsChangeNothing depends on that match.
std::vector<std::vector<std::string> > allLists() {
    std::vector<std::vector<std::string> > lists;
    for (const auto& kind : kGolden)
        lists.push_back(listed(kind.first));
    return lists;
}

} // namespace

// Registration cannot be undone: each of these runs in a child process.
TEST(RegistrationDeathTest, OtherApplicationNamesRunOnlyTheStorageList) {
    // The application name must match exactly: another case or a trailing blank makes it a
    // different application. Such a name gets the storage list alone, even with true as second
    // argument: 20 operations on a controller, starting with OPERATION_READ_ARRAY_CONTROLLER_INFO,
    // and none of the names that mark the configuration, diagnostics and flash lists.
    for (const char* name : {"VEKCLI", "vekcli ", "reports"}) {
        // The block runs in a child process, so its registrations never reach this one. The
        // verdict comes back only as the exit code, 0 or 1, so the block must end in std::exit on
        // its own, and a failure does not say which condition was missed.
        EXPECT_EXIT(
            {
                Registration::SetStandInMaker(standIn);
                VEKCOMMON::RegisterOperationsFor(name, true);
                const std::vector<std::string> controller = listed(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
                const bool storageFirst = !controller.empty() && controller.front() == "OPERATION_READ_ARRAY_CONTROLLER_INFO";
                bool none = true;
                for (const std::string& op : controller)
                    none = none && op != "OPERATION_WRITE_CREATE_ARRAY" && op != "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO" &&
                           op != "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE";
                std::exit(storageFirst && none && controller.size() == 20u ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << name;
    }
}

// The order here is the reverse of the console's, where the diagnostics operations stand before
// the storage ones. The 20 storage operations fill indexes 0 to 19, the first diagnostics one is
// at index 20, and 8 of them make 28 in all.
TEST(RegistrationDeathTest, TheReportLibraryAloneRunsStorageThenDiagnostics) {
    // A child process is needed because after a console start in the same process
    // RegisterReportOperations would change nothing.
    EXPECT_EXIT(
        {
            Registration::SetStandInMaker(standIn);
            VEKCOMMON::RegisterReportOperations();
            const std::vector<std::string> controller = listed(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
            const bool ok = controller.size() == 28u && controller.front() == "OPERATION_READ_ARRAY_CONTROLLER_INFO" &&
                            controller[20] == "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RegistrationDeathTest, WithoutStandInsOnlyBuiltClassesStandOnDevices) {
    // The comparisons are joined by &&, so the first list that differs ends the check and the
    // parent sees only exit code 1. To find the kind at fault, compare with the result of the
    // golden order test, which names it.
    EXPECT_EXIT(
        {
            VEKCOMMON::RegisterOperationsFor("vekcli", false);
            const bool ok =
                listed(Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT) ==
                    std::vector<std::string>({"OPERATION_DISCOVER_ARRAY_CONTROLLERS",
                                              "OPERATION_DISCOVER_HOST_BUS_ADAPTERS",
                                              "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY",
                                              "OPERATION_WRITE_BUS_RESCAN_TYPE",
                                              "OPERATION_WRITE_SET_CAPABILITY_MASK",
                                              "OPERATION_WRITE_CACHE_SETTINGS"}) &&
                listed(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ==
                    std::vector<std::string>({"OPERATION_WRITE_CREATE_ARRAY",
                                              "OPERATION_WRITE_CREATE_ARRAY_AND_RAID0",
                                              "OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY",
                                              "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS",
                                              "OPERATION_WRITE_SET_SANITIZE_LOCK",
                                              "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS",
                                              "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR",
                                              "OPERATION_WRITE_SET_SPARE_MODE",
                                              "OPERATION_WRITE_CREATE_CACHING_ARRAY",
                                              "OPERATION_WRITE_INJECT_FAULT",
                                              "OPERATION_WRITE_CLEAR_CONFIGURATION",
                                              "OPERATION_WRITE_SET_HBA_MODE",
                                              "OPERATION_WRITE_SET_POWER_MODE",
                                              "OPERATION_WRITE_RESET_CONTROLLER",
                                              "OPERATION_WRITE_SET_I2C",
                                              "OPERATION_WRITE_SET_MCTP",
                                              "OPERATION_WRITE_SET_OUT_OF_BAND_MESSAGE_INTERFACE",
                                              "OPERATION_WRITE_SET_PORT_PHY_LIMIT",
                                              "OPERATION_WRITE_MANAGE_DRIVE_WRITE_CACHE_POLICY",
                                              "OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL",
                                              "OPERATION_WRITE_MANAGE_EXPANDER_MINIMUM_SCAN_DURATION",
                                              "OPERATION_READ_REFRESH_SED_SECURITY_STATUS",
                                              "OPERATION_WRITE_SET_ENCRYPTION_LOGIN",
                                              "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT",
                                              "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS",
                                              "OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD",
                                              "OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS",
                                              "OPERATION_WRITE_SET_ENCRYPTION_MODE",
                                              "OPERATION_WRITE_SET_ENCRYPTION_KEK",
                                              "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD",
                                              "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE",
                                              "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE",
                                              "OPERATION_WRITE_SET_ENCRYPTION_REKEY",
                                              "OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS",
                                              "OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK",
                                              "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES",
                                              "OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE",
                                              "OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT",
                                              "OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE",
                                              "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER",
                                              "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME",
                                              "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE",
                                              "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS",
                                              "OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP",
                                              "OPERATION_WRITE_FLUSH_DISABLE_CACHE",
                                              "OPERATION_WRITE_SET_BOOT_CONTROLLER",
                                              "OPERATION_WRITE_SET_BOOT_VOLUME",
                                              "OPERATION_WRITE_SET_SPLIT_READCACHE",
                                              "OPERATION_WRITE_CLEAR_RIS",
                                              "OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC",
                                              "OPERATION_WRITE_SET_PORT_MODE",
                                              "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
                                              "OPERATION_READ_CONFIGURATION_DATA",
                                              "OPERATION_READ_DEBUG_LOG",
                                              "OPERATION_READ_PMS_DATA",
                                              "OPERATION_WRITE_SET_PMS_STATE",
                                              "OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES",
                                              "OPERATION_WRITE_RECOVER_CACHE_MODULE",
                                              "OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA",
                                              "OPERATION_READ_ARRAY_CONTROLLER_INFO",
                                              "OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS",
                                              "OPERATION_DISCOVER_PORTS",
                                              "OPERATION_DISCOVER_SENSORS",
                                              "OPERATION_DISCOVER_ARRAYS",
                                              "OPERATION_DISCOVER_STORAGE_ENCLOSURES",
                                              "OPERATION_DISCOVER_PHYSICAL_DRIVES",
                                              "OPERATION_DISCOVER_TAPE_DRIVES",
                                              "OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS",
                                              "OPERATION_DISCOVER_REMOTE_VOLUMES",
                                              "OPERATION_DISCOVER_STORAGE_VOLUMES",
                                              "OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE",
                                              "OPERATION_DISCOVER_SEPS",
                                              "OPERATION_DISCOVER_EXPANDERS",
                                              "OPERATION_WRITE_DEVICE_BLINK",
                                              "OPERATION_READ_DEVICE_LED_INFO",
                                              "OPERATION_WRITE_CACHE_SETTINGS",
                                              "OPERATION_READ_CONTROLLER_OFA_STATUS",
                                              "OPERATION_WRITE_BMIC_COMMAND",
                                              "OPERATION_READ_SCSI_COMMAND"}) &&
                listed(SM::Array::ATTR_VALUE_TYPE_ARRAY) ==
                    std::vector<std::string>({"OPERATION_WRITE_ALIGN_LOGICAL_DRIVES",
                                              "OPERATION_WRITE_REMOVE_ARRAY_GAPS",
                                              "OPERATION_WRITE_CREATE_LOGICAL_DRIVE",
                                              "OPERATION_WRITE_MANAGE_DATA_DRIVES",
                                              "OPERATION_WRITE_EXPAND_ARRAY",
                                              "OPERATION_WRITE_MANAGE_SPARE_DRIVE",
                                              "OPERATION_WRITE_SHRINK_ARRAY",
                                              "OPERATION_WRITE_MOVE_ARRAY",
                                              "OPERATION_WRITE_MOVE_ARRAY_ACROSS_BOOT_CONNECTOR",
                                              "OPERATION_WRITE_REPLACE_ARRAY",
                                              "OPERATION_WRITE_SPLIT_ARRAY",
                                              "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE",
                                              "OPERATION_WRITE_JOIN_ARRAY",
                                              "OPERATION_WRITE_DELETE_ARRAY",
                                              "OPERATION_WRITE_HEAL_ARRAY",
                                              "OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP",
                                              "OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP",
                                              "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION",
                                              "OPERATION_WRITE_SET_ENCRYPTION_ENCODE",
                                              "OPERATION_WRITE_SET_ENCRYPTION_REKEY",
                                              "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
                                              "OPERATION_WRITE_REFRESH_LOGICAL_DRIVES",
                                              "OPERATION_READ_ARRAY_INFO",
                                              "OPERATION_DISCOVER_LOGICAL_DRIVES",
                                              "OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE",
                                              "OPERATION_WRITE_DEVICE_BLINK"}) &&
                listed(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) ==
                    std::vector<std::string>({"OPERATION_WRITE_ENABLE_ERASED_DRIVE",
                                              "OPERATION_WRITE_ERASE_DRIVE",
                                              "OPERATION_WRITE_STOP_DRIVE_ERASE",
                                              "OPERATION_READ_REFRESH_SED_SECURITY_STATUS",
                                              "OPERATION_WRITE_CLEAR_RIS",
                                              "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
                                              "OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO",
                                              "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE",
                                              "OPERATION_READ_PHYSICAL_DRIVE_INFO",
                                              "OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE",
                                              "OPERATION_READ_SCSI_COMMAND",
                                              "OPERATION_DISCOVER_PHYS",
                                              "OPERATION_WRITE_DEVICE_BLINK",
                                              "OPERATION_WRITE_SCSI_COMMAND",
                                              "OPERATION_SEND_ATA_COMMAND"}) &&
                listed(SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA) ==
                    std::vector<std::string>({"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
                                              "OPERATION_DISCOVER_STORAGE_ENCLOSURES",
                                              "OPERATION_DISCOVER_NON_DRAVIN_PHYSICAL_DRIVES",
                                              "OPERATION_DISCOVER_STORAGE_VOLUMES"}) &&
                listed(SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) ==
                    std::vector<std::string>({"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
                                              "OPERATION_DISCOVER_DRIVE_CAGES",
                                              "OPERATION_DISCOVER_NON_DRAVIN_PHYSICAL_DRIVES",
                                              "OPERATION_ASSOCIATION_STORAGE_ENCLOSURE_PORT",
                                              "OPERATION_DISCOVER_SEPS",
                                              "OPERATION_DISCOVER_EXPANDERS",
                                              "OPERATION_READ_STORAGE_ENCLOSURE_INFO",
                                              "OPERATION_WRITE_DEVICE_BLINK"}) &&
                listed(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE) ==
                    std::vector<std::string>({"OPERATION_WRITE_REORDER_LOGICAL_DRIVE",
                                              "OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE",
                                              "OPERATION_WRITE_EXTEND_LOGICAL_DRIVE",
                                              "OPERATION_WRITE_MOVE_LOGICAL_DRIVE",
                                              "OPERATION_WRITE_DELETE_LOGICAL_DRIVE",
                                              "OPERATION_WRITE_REENABLE_LOGICAL_DRIVE",
                                              "OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME",
                                              "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE",
                                              "OPERATION_WRITE_SET_ENCRYPTION_REKEY",
                                              "OPERATION_WRITE_SET_ENCRYPTION_ENCODE",
                                              "OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE",
                                              "OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS",
                                              "OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS",
                                              "OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION",
                                              "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
                                              "OPERATION_READ_SSD_CACHE_STATS",
                                              "OPERATION_READ_LOGICAL_DRIVE_INFO",
                                              "OPERATION_READ_EXPAND_REBUILD_INFO",
                                              "OPERATION_DISCOVER_MIRROR_GROUPS",
                                              "OPERATION_DISCOVER_PARITY_GROUPS",
                                              "OPERATION_READ_SCSI_COMMAND",
                                              "OPERATION_WRITE_DEVICE_BLINK"});
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Compares whole lists, so a missing, extra or moved operation fails. It has to come before
// SecondCallsChangeNothing in the same process, because that test adds a flash operation to the
// controllers which kGolden does not list.
TEST(Registration, TheConsoleStartLeavesEveryKindInTheGoldenOrder) {
    consoleStart();
    // The kinds at the end of kGolden with an empty list are checked too: they must have no
    // operation at all.
    for (const auto& kind : kGolden)
        EXPECT_EQ(listed(kind.first), kind.second) << kind.first;
}

// Runs the other ways into registration after a console start: the same name with the other flag,
// another name, the report library and each module's own initializer. Apart from the flash
// operation on controllers, each list must come out as it was before.
TEST(Registration, SecondCallsChangeNothing) {
    consoleStart();
    // Taken after the console start and before the repeated calls, so the comparison below shows
    // the effect of those calls alone.
    const std::vector<std::vector<std::string> > before = allLists();
    VEKCOMMON::RegisterOperationsFor("vekcli", true);
    VEKCOMMON::RegisterOperationsFor("vek", true);
    VEKCOMMON::RegisterReportOperations();
    Interface::StorageMod::InitializeModule();
    Interface::ConfigMod::InitializeModule();
    Interface::DiagnosticMod::InitializeModule();
    Interface::FlashMod::InitializeModule();
    Interface::FlashMod::InitializeModule2();
    // The flash list runs on every call; its one pair stands on controllers
    // from then on.
    std::vector<std::vector<std::string> > after = allLists();
    for (std::size_t k = 0; k < after.size(); ++k) {
        // Making a std::string of one side compares the characters and not two addresses.
        if (std::string(kGolden[k].first) == AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
            // Checked with ASSERT before the removal, so that only the flash operation can be
            // taken off. Exactly one entry is removed: had the repeated flash calls added it
            // twice, the list would still be one longer than before and fail the comparison below.
            ASSERT_EQ(after[k].back(), "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE");
            after[k].pop_back();
        }
        EXPECT_EQ(after[k], before[k]) << kGolden[k].first;
    }
}

// Collects the rows of all four modules and compares them with the core's fixed table sizes, then
// asks the core whether each pair was taken. A new device kind or operation row that no longer
// fits shows up here.
TEST(Registration, TheModulesStayWithinTheCoreTables) {
    // Sets count a device kind once even if several modules have rows for it, and likewise a pair
    // that is declared more than once.
    std::set<std::string> kinds;
    std::set<std::pair<std::string, std::string> > pairs;
    for (const Registration::RowTable& table :
         {Interface::StorageMod::registrationRows(), Interface::ConfigMod::registrationRows(),
          Interface::DiagnosticMod::registrationRows(), Interface::FlashMod::registrationRows()})
        for (const Registration::Row& row : table) {
            kinds.insert(row.type);
            // The pair counts and not the operation: OPERATION_WRITE_DEVICE_BLINK on arrays and on
            // controllers makes two pairs.
            pairs.insert(std::make_pair(std::string(row.type), std::string(row.operation)));
        }
    EXPECT_LE(kinds.size(), Core::Registry::MAX_TYPES);
    EXPECT_LE(pairs.size(), Core::Registry::MAX_DEPENDENCIES);
    // Every declared pair made it into the core's table.
    consoleStart();
    // Asked pair by pair, so a failure names the kind and operation that did not get in, which the
    // counts above cannot do.
    for (const auto& pair : pairs)
        EXPECT_TRUE(Core::Registry::isDeclared(pair.first, pair.second)) << pair.first << " " << pair.second;
}

// The passes an operation takes part in: the information readers of
// controllers, arrays and logical drives and the activation status reader
// run bottom-up as well (15); the on-demand reads and pass-through commands
// run in no pass (0), so no rescan sends them; every other class takes 7.
TEST(Registration, EveryDeclaredClassCarriesTheTypeModifierOfItsPasses) {
    // Holds only the exceptions. A class whose name is not in here must carry 7, so a new
    // operation with another modifier has to be entered. 15 is 7 with the bit of value 8 added,
    // which is the bottom-up pass.
    std::map<std::string, unsigned int> expected;
    for (const char* name : {"OPERATION_READ_ARRAY_CONTROLLER_INFO", "OPERATION_READ_ARRAY_INFO",
                             "OPERATION_READ_LOGICAL_DRIVE_INFO", "OPERATION_READ_CONTROLLER_OFA_STATUS"})
        expected[name] = 15;
    for (const char* name :
         {"OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA", "OPERATION_READ_CONFIGURATION_DATA",
          "OPERATION_READ_DEBUG_LOG", "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO", "OPERATION_READ_LINK_ERRORS",
          "OPERATION_READ_PMS_DATA", "OPERATION_READ_SSD_CACHE_STATS", "OPERATION_READ_SEP_CONFIGURATION_MODE",
          "OPERATION_READ_SEP_ZONING", "OPERATION_READ_BMIC_COMMAND", "OPERATION_READ_EXPAND_REBUILD_INFO",
          "OPERATION_READ_SCSI_COMMAND", "OPERATION_SEND_ATA_COMMAND", "OPERATION_SEND_SMP_COMMAND"})
        expected[name] = 0;
    // Remembers which names were really met. Without it an exception that is misspelt, or whose
    // row has gone, would pass unnoticed because nothing would look it up.
    std::set<std::string> seen;
    for (const Registration::RowTable& table :
         {Interface::StorageMod::registrationRows(), Interface::ConfigMod::registrationRows(),
          Interface::DiagnosticMod::registrationRows(), Interface::FlashMod::registrationRows()})
        for (const Registration::Row& row : table) {
            // ASSERT, because the next statement calls through the creator and cannot go on
            // without one.
            ASSERT_TRUE(row.creator != nullptr) << row.type << " " << row.operation;
            // The object comes from the creator in the row itself, and the lookup uses the name
            // the object gives and not the one in the row. What is tested is therefore the built
            // class. An operation that stands on several kinds is created and checked once for
            // each row.
            const Common::shared_ptr<Core::DeviceOperation> op = row.creator()->createOperationPtr();
            const std::map<std::string, unsigned int>::const_iterator special = expected.find(op->name());
            const unsigned int modifier = special != expected.end() ? special->second : 7u;
            EXPECT_EQ(static_cast<unsigned int>(op->typeModifier()), modifier) << op->name();
            seen.insert(op->name());
        }
    // A set counts a name as 0 or 1, so 1 means that at least one row created an operation with
    // that name.
    for (const auto& special : expected)
        EXPECT_EQ(seen.count(special.first), 1u) << special.first;
}

namespace {

// A finished command's status with chosen values, so that the description lookup can be tested
// without sending a command. SCSI status 0x02 is a check condition and sense key 0x05 an illegal
// request; both stay fixed, and the cases vary the command status and the two additional sense
// bytes.
class Outcome : public SCSIStatus {
public:
    Outcome(std::uint16_t command, std::uint8_t asc, std::uint8_t ascq) {
        // Comes first: it gives the fields not set here a defined state, and run later it would
        // undo the values below.
        ResetStatus();
        m_commandStatus = command;
        m_scsiStatus = 0x02;
        m_senseKey = 0x05;
        m_asc = asc;
        m_ascq = ascq;
    }
};

} // namespace

// A special text needs command status 0x00FF together with a known first sense byte. The second
// byte does not matter: 0x24 gives the same text with 0x00 and with 0x01. An unknown first byte
// such as 0x25, or command status 0x00FE, falls back to the default failure text.
TEST(Registration, TheModulesDescribeIllegalRequests) {
    // The descriptions come from the modules, so they have to be registered before a status is
    // asked for its text.
    consoleStart();
    struct Case {
        std::uint16_t command;
        std::uint8_t asc, ascq;
        const char* description;
    } cases[] = {
        {0x00FF, 0x24, 0x00, "ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB"},
        {0x00FF, 0x24, 0x01, "ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB"},
        {0x00FF, 0x26, 0x7F, "ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST"},
        {0x00FF, 0x2C, 0x00, "ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR"},
        {0x00FF, 0x2C, 0x05, "ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR"},
        {0x00FF, 0x25, 0x00, SCSIStatus::DEFAULT_FAILURE},
        {0x00FE, 0x24, 0x00, SCSIStatus::DEFAULT_FAILURE},
        {0x00FE, 0x2C, 0x00, SCSIStatus::DEFAULT_FAILURE},
    };
    // The texts are C strings, so EXPECT_STREQ compares their characters. In the message the two
    // sense bytes are cast to int, as they would otherwise be printed as characters.
    for (const Case& c : cases)
        EXPECT_STREQ(Outcome(c.command, c.asc, c.ascq).statusDescription(), c.description)
            << std::hex << c.command << " " << int(c.asc) << " " << int(c.ascq);
    // The flash module's entry stands once in the list, at its end.
    int flashEntries = 0;
    // Each match adds 1, so the sum is the number of entries. Other tests in this process may have
    // run the flash module's initializers again, and even then there must be a single entry.
    for (StatusDescriptionList::iterator d = getStatusDescriptionList().begin(); d != getStatusDescriptionList().end(); ++d)
        flashEntries += std::string(d->description) == "ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR";
    EXPECT_EQ(flashEntries, 1);
}

// Both operations are asked for with ASSERT first, because the lines after that use what
// getOperation returns without a further check.
TEST(Registration, TheRootOffersTheCapabilityMaskAndCacheSettings) {
    consoleStart();
    Schema::DevicePtr root = Schema::ModRoot::Create();
    // The tests refresh a device before they ask what it offers; the checks below look at the
    // state after that.
    root->Refresh();
    ASSERT_TRUE(root->hasOperation(MR::OPERATION_WRITE_SET_CAPABILITY_MASK));
    ASSERT_TRUE(root->hasOperation(MR::OPERATION_WRITE_CACHE_SETTINGS));
    // The capability has one child for each mask that can be set, 16 in all, so a mask added or
    // dropped changes this number. The cache settings below offer a single child, the command
    // cache.
    EXPECT_EQ(root->getOperation(MR::OPERATION_WRITE_SET_CAPABILITY_MASK)->getCapabilityPtr(root)->size(), 16u);
    Common::shared_ptr<Core::Capability> cache = root->getOperation(MR::OPERATION_WRITE_CACHE_SETTINGS)->getCapabilityPtr(root);
    ASSERT_EQ(cache->size(), 1u);
    EXPECT_TRUE(cache->findChildCapabilityClass(MR::ATTR_NAME_COMMAND_CACHE, false).get());
}

// The root's allowed-controller and capability-mask operations are the real
// ones: the supported list replaces the admission mask, and the generic
// switch set through the root names an adapter that no source knows.
TEST(Registration, TheRootsAdmissionOperationsReachControllerAdmission) {
    consoleStart();
    Schema::DevicePtr root = Schema::ModRoot::Create();
    root->Refresh();
    ASSERT_TRUE(root->hasOperation(MR::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY));
    EXPECT_TRUE(dynamic_cast<Operations::WriteAllowedControllerDiscovery*>(
        root->getOperation(MR::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY).get()));
    // Works through the root's operation but ends in the static members of ControllerAdmission,
    // where the next lines read the result: an enabling mask with one entry for each supported
    // controller. The generic name is not among them and so is not admitted.
    VEKCOMMON::EnableSupportedControllers(root);
    EXPECT_EQ(Operations::ControllerAdmission::s_maskType, MR::ATTR_VALUE_MASK_TYPE_ENABLED);
    EXPECT_EQ(Operations::ControllerAdmission::s_controllerMaskList.size(), VEKCOMMON::SupportedControllerCount);
    EXPECT_FALSE(Operations::ControllerAdmission::isControllerEnabled("ATTR_VALUE_CONTROLLER_NAME_GENERIC"));

    Common::shared_ptr<Core::DeviceOperation> mask = root->getOperation(MR::OPERATION_WRITE_SET_CAPABILITY_MASK);
    // The same operation object is used in both rounds, so the second value must take the place of
    // the first. Enabling comes first and disabling last, which also leaves the generic switch off
    // when the loop ends.
    for (const char* value : {MR::ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_ENABLE,
                              MR::ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_DISABLE}) {
        mask->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(MR::ATTR_NAME_CAPABILITY_MASK_GENERIC_CONTROLLER,
                                              Core::AttributeValue(std::string(value)))));
        EXPECT_TRUE(root->perform(mask));
        const bool on = value == MR::ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_ENABLE;
        // No source knows the adapter "1", "1", so its name depends on the switch alone: the
        // generic name while it is on, an empty string while it is off.
        EXPECT_EQ(Operations::ControllerAdmission::controllerIDTostring("1", "1"),
                  on ? "ATTR_VALUE_CONTROLLER_NAME_GENERIC" : "")
            << value;
    }
    // The mask is static and outlives this test. Left as it was, the list of supported controllers
    // would go on deciding admission in later tests of this process, such as the one that
    // discovers a simulated controller.
    Operations::ControllerAdmission::SetMask(MR::ATTR_VALUE_MASK_TYPE_DISABLED, {});
}

namespace {

// A native-driver controller the adapter discovery finds.
const char* const kNative = R"({"controllers": [{"serial": "NQ00", "productId": "VEK RAID 8i", "driver": "nqrdv",
    "pci": {"vendor": "0xFE59", "device": "0x028f", "subvendor": "0xFE5A", "subdevice": "0x0600",
            "address": "0000:03:00.0"},
    "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 100000}]}]})";

// Turns the text above into a scenario. If it cannot be parsed, the test is marked as failed with
// the parser's message, but the scenario is returned all the same, since a function with a return
// value cannot use ASSERT.
Sim::Scenario nativeScenario() {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Parse(kNative, s, error)) << error;
    return s;
}

// Sets all the given attributes on the root's cache operation and then performs it once, so that
// they take effect together. The root must have been refreshed and must offer the operation, as
// the pointer is used without a check.
void performOnRoot(Schema::DevicePtr root, std::initializer_list<std::pair<const char*, const char*> > arguments) {
    Common::shared_ptr<Core::DeviceOperation> op = root->getOperation(MR::OPERATION_WRITE_CACHE_SETTINGS);
    for (const auto& a : arguments)
        op->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(a.first, Core::AttributeValue(std::string(a.second)))));
    EXPECT_TRUE(root->perform(op));
}

} // namespace

// Follows one controller through three states: cached with its cache operation on offer, not yet
// cached after the clear, and still so after a further adapter iteration. The first state is the
// proof that the operation disappears because of the clear and was not missing from the start.
TEST(Registration, ControllersAreNotCachedAgainAfterTheRootIsCleared) {
    consoleStart();
    Sim::Host sim(nativeScenario());
    // The simulated host has to be in place before the first adapter iteration, so that the
    // iteration finds the controller of the scenario.
    sim.Install();
    // Earlier tests in this process may have left device lists behind. Clearing them makes the
    // first iteration below a new discovery.
    ClearModRootCache();
    Schema::DevicePtr root = Schema::ModRoot::Create();
    root->Refresh();
    // Both settings are on before the first iteration, so that the controller gets its cache state
    // when it is discovered. The same switches after discovery do not have this effect, as the end
    // of the test shows.
    performOnRoot(root, {{MR::ATTR_NAME_COMMAND_CACHE, MR::ATTR_VALUE_COMMAND_CACHE_ENABLED},
                         {MR::ATTR_NAME_DEVICE_CACHE_DEFAULT, MR::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED}});
    StorageAdapterIterator first;
    // ASSERT, because front() below needs at least one element; the scenario describes exactly one
    // controller.
    ASSERT_EQ(first.m_controllers.size(), 1u);
    // The device is built by hand around the handle that the iteration found, with the serial
    // number from the scenario.
    Schema::DevicePtr controller(new Schema::ArrayController(first.m_controllers.front(), false, 32, 128, "NQ00"));
    // Puts the controller below the root before it is refreshed, so that it is part of the tree
    // when its operations are worked out.
    root->receive(controller);
    controller->Refresh();
    ASSERT_TRUE(controller->hasOperation(AC::OPERATION_WRITE_CACHE_SETTINGS));

    // The clear: the command cache off, then on again with caching by default.
    VEKCOMMON::ClearCommandCache(root);
    // Both flags are on again after the clear. The operation missing below is therefore due to the
    // controller's own lost state and not to caching being switched off.
    EXPECT_TRUE(GetCommandCacheState());
    EXPECT_TRUE(GetDefaultCacheFlag());
    // The refresh works out anew what the controller offers; the checks before the clear say
    // nothing about the state after it.
    controller->Refresh();
    EXPECT_FALSE(controller->hasOperation(AC::OPERATION_WRITE_CACHE_SETTINGS));
    // An operation that is not on offer leaves a reason behind. ASSERT guards the next statement,
    // which follows the pointer to that reason.
    ASSERT_TRUE(controller->hasUnavailableOperationReason(AC::OPERATION_WRITE_CACHE_SETTINGS));
    EXPECT_EQ(controller->getUnavailableOperationReason(AC::OPERATION_WRITE_CACHE_SETTINGS)
                  ->getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
              SM::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_DEVICE_NOT_YET_CACHED);

    // Later adapter iterations serve the lists first discovered and give the
    // controller no state again: it stays not yet cached.
    StorageAdapterIterator again;
    EXPECT_EQ(again.m_controllers.size(), 1u);
    // Refreshed once more, so that an effect of the second iteration would show if it had one.
    controller->Refresh();
    EXPECT_FALSE(controller->hasOperation(AC::OPERATION_WRITE_CACHE_SETTINGS));
    // The first iterator still holds the handle from before the clear, but the handle no longer
    // counts as valid. This is why a refresh cannot bring the operation back.
    EXPECT_FALSE(IsValidDeviceHandle(first.m_controllers.front()));
    // The cache switch and the stored lists belong to the process, while the simulated host ends
    // with this test. Both are reset so that a later test is not served the controller of a host
    // that is gone.
    SetCommandCacheState(false);
    ClearModRootCache();
}
