// The encryption manager pseudo device: which controllers get a cache or an
// encryption manager, its listing under the selection and its page.

#include <gtest/gtest.h>

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/status/SALEncryptionManager.h"
#include "storage/schema/PublishedNames.h"
#include "tests/browsing/DetailPageFixture.h"
#include "tests/browsing/FilterText.h"

namespace {

using namespace BrowsingTree;
using DeviceFixtures::Attributes;
namespace SAL = VEKSAL_PRIVATE;

const char* const SUPPORTED = "ATTR_NAME_ENCRYPTION_SUPPORTED";
const char* const SUPPORTED_TRUE = "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE";
const char* const HBA_ENCRYPTION = "ATTR_NAME_HBA_ENCRYPTION_SUPPORTED";
const char* const HBA_ENCRYPTION_TRUE = "ATTR_VALUE_HBA_ENCRYPTION_SUPPORTED_TRUE";
const char* const MIXED = "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED";
const char* const MIXED_TRUE = "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE";
const char* const MODE = "ATTR_NAME_CONTROLLER_MODE";
const char* const MODE_HBA = "ATTR_VALUE_CONTROLLER_MODE_HBA";

DevicePtr controllerWith(const Attributes& attributes) {
    return DeviceFixtures::make(DeviceFixtures::Types::CONTROLLER, attributes, DeviceFixtures::root());
}

void addPort(const DevicePtr& controller, const Attributes& attributes) {
    DeviceFixtures::make(DeviceFixtures::Types::PORT, attributes, controller);
}

TEST(ShowManager, EncryptionAndCacheByModeFamilyAndSupport) {
    const struct {
        Attributes attributes;
        bool encryption;
        bool cache;
    } cases[] = {
        {{}, false, true},
        {{{SUPPORTED, SUPPORTED_TRUE}}, true, true},
        {{{SUPPORTED, SUPPORTED_TRUE}, {MODE, MODE_HBA}}, false, false},
        {{{SUPPORTED, SUPPORTED_TRUE}, {MODE, MODE_HBA}, {HBA_ENCRYPTION, HBA_ENCRYPTION_TRUE}}, true, false},
        {{{SUPPORTED, SUPPORTED_TRUE}, {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}}, false, false},
        {{{SUPPORTED, SUPPORTED_TRUE}, {"ATTR_NAME_ADAPTER_TYPE", Interface::StorageMod::ArrayController::ATTR_VALUE_ADAPTER_TYPE_KORHBA}}, true, false},
        {{{"ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE"}}, false, false},
        {{{"ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE"}}, false, true},
        // Mixed mode without ports: HBA mode, enabled.
        {{{SUPPORTED, SUPPORTED_TRUE}, {MIXED, MIXED_TRUE}}, false, false},
    };
    for (const auto& c : cases) {
        const DevicePtr controller = controllerWith(c.attributes);
        EXPECT_EQ(c.encryption, SAL::_SALShowManager(controller, "encryption")) << c.attributes.size();
        EXPECT_EQ(c.cache, SAL::_SALShowManager(controller, "cache")) << c.attributes.size();
        EXPECT_TRUE(SAL::_SALShowManager(controller, "other"));
    }
}

TEST(ShowManager, MixedModeReadsThePorts) {
    // One HBA port and one without a mode count as HBA mode; one port
    // without a pending HBA mode keeps HBA mode from being enabled.
    const DevicePtr mixed = controllerWith({{SUPPORTED, SUPPORTED_TRUE}, {MIXED, MIXED_TRUE}, {MODE, "ATTR_VALUE_CONTROLLER_MODE_RAID"}});
    addPort(mixed, {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"},
                    {"ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_HBA"}});
    addPort(mixed, {});
    EXPECT_FALSE(SAL::_SALShowManager(mixed, "encryption"));
    EXPECT_FALSE(SAL::_SALShowManager(mixed, "cache"));
    DeviceFixtures::set(mixed, HBA_ENCRYPTION, HBA_ENCRYPTION_TRUE);
    EXPECT_TRUE(SAL::_SALShowManager(mixed, "encryption"));
    // A RAID port ends HBA mode: the pending modes no longer matter for the cache.
    const DevicePtr raid = controllerWith({{SUPPORTED, SUPPORTED_TRUE}, {MIXED, MIXED_TRUE}});
    addPort(raid, {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_RAID"}});
    EXPECT_TRUE(SAL::_SALShowManager(raid, "encryption"));
    EXPECT_TRUE(SAL::_SALShowManager(raid, "cache"));
}

class EncryptionManagers : public Tree {
protected:
    void TearDown() override {
        SALGlobals.m_selectedDeviceIds.clear();
        Tree::TearDown();
    }
    static void select(const std::vector<std::string>& ids) {
        SALGlobals.m_selectedDeviceIds.clear();
        for (const std::string& selected : ids)
            SALGlobals.m_selectedDeviceIds.push_back(selected);
    }
    static std::string listed() { return FilterText::idsText(VEKSAL::SALEnumerateDevices("TypeEncryptionManager")); }
};

TEST_F(EncryptionManagers, OneSelectedControllerWithEncryptionListsItsManager) {
    a->Receive(Core::Attribute(SUPPORTED, Core::AttributeValue(std::string(SUPPORTED_TRUE))));
    const std::string x = id(a);
    select({x});
    EXPECT_EQ(x + ":EM", listed());
    EXPECT_EQ(a.get(), manager().GetDevicePtr(x + ":EM").get());
    select({x + ":EM"});
    EXPECT_EQ(x + ":EM", listed()) << "no second suffix";
    select({x, id(b)});
    EXPECT_EQ("", listed());
    select({});
    EXPECT_EQ("", listed());
    select({id(b)});
    EXPECT_EQ("", listed()) << "no encryption support";
    select({"AC:unknown"});
    EXPECT_EQ("", listed());
}

std::string pageOf(const DevicePtr& controller) { return FilterText::pageText(SAL::_SALGetEncryptionDetails(controller, 0)); }

std::string base(const char* state, const char* enabled) {
    return std::string("L0\n  LABEL = STR_ENCRYPTION_MANAGER\n  LOGGED_IN = ") + state + "\n  ENCRYPTION_STATUS = " + enabled +
           "\n  ICON = ICON_ENCRYPTION_MANAGER\n  DEVICE_TYPE = TypeEncryptionManager\n";
}

TEST(EncryptionManagerPage, LoginStateAndItsOperation) {
    const char* const login = "ATTR_NAME_ENCRYPTION_LOGIN_STATUS";
    const char* const officer = "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET";
    const struct {
        Attributes attributes;
        const char* state;
        const char* operation;
    } cases[] = {
        {{{login, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"}, {officer, "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"}},
         "STR_ENCRYPTION_LOGGED_IN_AS_CRYPTO", "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT"},
        {{{login, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER"}}, "STR_ENCRYPTION_LOGGED_IN_AS_USER",
         "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT"},
        {{{officer, "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"}}, "STR_ENCRYPTION_NOT_SET",
         "OPERATION_WRITE_SET_ENCRYPTION_MODE"},
        {{{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}},
         "STR_ENCRYPTION_ONE_BUTTON_MODE", "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT"},
        {{}, "STR_ENCRYPTION_NOT_LOGGED_IN", "OPERATION_WRITE_SET_ENCRYPTION_LOGIN"},
    };
    for (const auto& c : cases) {
        DevicePtr controller = controllerWith(c.attributes);
        EXPECT_TRUE(SAL::_SALGetEncryptionDetails(controller, -1).empty());
        EXPECT_EQ(base(c.state, ""), pageOf(controller)) << "nothing offered, nothing held";
        DeviceFixtures::stand(controller).offer(c.operation);
        EXPECT_EQ(base(c.state, "") + "  LOGIN_OPERATION = " + c.operation + "\n", pageOf(controller));
    }
}

TEST(EncryptionManagerPage, OnlyAnActiveFirmwareActivationExplainsAMissingOperation) {
    const char* const logout = "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT";
    DevicePtr controller = controllerWith({{"ATTR_NAME_ENCRYPTION_LOGIN_STATUS", "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER"},
                                           {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}});
    const std::string rows = base("STR_ENCRYPTION_LOGGED_IN_AS_USER", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
    DeviceFixtures::stand(controller).refuse(logout, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
    EXPECT_EQ(rows, pageOf(controller));
    DeviceFixtures::stand(controller).refuse(logout, "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE");
    EXPECT_EQ(rows + "  LOGIN_OPERATION = " + logout + "\n  UNAVAILABLE_REASON = ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE\n",
              pageOf(controller));
    EXPECT_EQ(pageOf(controller), FilterText::pageText(SAL::_SALGetEncryptionDetails(controller, 7)));
}

} // namespace
