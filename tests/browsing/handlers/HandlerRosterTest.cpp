// Which handler class the factory makes for each special operation name.

#include <gtest/gtest.h>

#include <typeinfo>

#include "browsing/handlers/SALApplicationSettingsHandler.h"
#include "browsing/handlers/SALBlinkDeviceHandler.h"
#include "browsing/handlers/SALCreateArrayOperationHandler.h"
#include "browsing/handlers/SALCreateCacheArrayHandler.h"
#include "browsing/handlers/SALCreateCacheLunHandler.h"
#include "browsing/handlers/SALCreateLogicalDriveHandler.h"
#include "browsing/handlers/SALDeleteCachingLunHandler.h"
#include "browsing/handlers/SALDeleteLogicalDriveHandler.h"
#include "browsing/handlers/SALDeleteMultipleArrayHandler.h"
#include "browsing/handlers/SALEncryptionManagePasswordHandler.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALJoinArrayOperationHandler.h"
#include "browsing/handlers/SALManageArrayAcceleratorHandler.h"
#include "browsing/handlers/SALOFAValidateHandler.h"
#include "browsing/handlers/SALShowEULAHandler.h"
#include "browsing/handlers/SALSpareManageOperationHandler.h"

namespace {

using namespace VEKSAL;

TEST(HandlerRoster, EachNameMakesItsClass) {
    struct Row {
        const char* name;
        const std::type_info& type;
    };
    const Row rows[] = {
        {"OPERATION_WRITE_CREATE_ARRAY", typeid(SALCreateArrayOperationHandler)},
        {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", typeid(SALCreateArrayOperationHandler)},
        {"OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY", typeid(SALCreateArrayOperationHandler)},
        {"OPERATION_WRITE_CREATE_LOGICAL_DRIVE", typeid(SALCreateLogicalDriveHandler)},
        {"OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE", typeid(SALCreateCacheLunHandler)},
        {"OPERATION_WRITE_MANAGE_SPARE_DRIVE", typeid(SALSpareManageOperationHandler)},
        {"OPERATION_WRITE_CREATE_CACHING_ARRAY", typeid(SALCreateCacheArrayHandler)},
        {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", typeid(SALManageArrayAcceleratorHandler)},
        {"OPERATION_WRITE_DEVICE_BLINK", typeid(SALBlinkDeviceHandler)},
        {"OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS", typeid(SALBlinkDeviceHandler)},
        {"OPERATION_WRITE_DELETE_LOGICAL_DRIVE", typeid(SALDeleteLogicalDriveHandler)},
        {"OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE", typeid(SALDeleteCachingLunHandler)},
        {"OPERATION_READ_SHOW_EULA", typeid(SALShowEULAHandler)},
        {"OPERATION_READ_SHOW_COU", typeid(SALShowEULAHandler)},
        {"OPERATION_WRITE_JOIN_ARRAY", typeid(SALJoinArrayOperationHandler)},
        {"OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE", typeid(SALOFAValidateHandler)},
        {"OPERATION_WRITE_APPLICATION_SETTINGS", typeid(SALApplicationSettingsHandler)},
        {"OPERATION_WRITE_SET_ENCRYPTION_MANAGE_PASSWORDS", typeid(SALEncryptionManagePasswordHandler)},
        {"STR_DELETE_SELECTED_ARRAYS", typeid(SALDeleteMultipleArrayHandler)},
        // Names are compared exactly; other names get the base class.
        {"operation_write_create_array", typeid(SALOperationHandler)},
        {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS", typeid(SALOperationHandler)},
        {"OPERATION_WRITE_REPLACE_ARRAY", typeid(SALOperationHandler)},
    };
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    SALOperationFactory factory;
    for (const Row& row : rows) {
        HandlerPtr handler = factory.GetOperationHandler(row.name);
        ASSERT_TRUE(handler.get()) << row.name;
        const SALOperationHandler& made = *handler;
        EXPECT_EQ(typeid(made), row.type) << row.name;
        EXPECT_EQ(handler->operationName(), row.name);
    }
}

} // namespace
