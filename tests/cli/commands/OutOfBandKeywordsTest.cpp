// The out-of-band message interface keywords on a hand-built controller
// whose capability tree offers the interface but no node for its settings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/commands/ModifyKeywordHandlers.h"
#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;

const char kOperation[] = "OPERATION_WRITE_SET_OUT_OF_BAND_MESSAGE_INTERFACE";
const char kInterface[] = "ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE";

class OutOfBandKeywords : public FacadeTest {
protected:
    void run(const std::vector<std::pair<std::string, std::string> >& parameters) {
        utils.m_paramList.clear();
        for (const auto& p : parameters)
            utils.m_paramList.push_back(Common::pair<std::string, std::string>(p.first, p.second));
        ModifyKeywords::outOfBand(cli, utils, parameters.front().first, false);
    }

    StorageUTILS utils{printer, false};
    StorageCLI cli{printer, &utils};
};

TEST_F(OutOfBandKeywords, ASettingWithoutANodeInTheTreeEndsSilently) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string> > parameters;
    } cases[] = {
        {"query of a setting", {{"outofband", "mctp"}, {"smbustype", "?"}}},
        {"change of the running interface", {{"outofband", "mctp"}, {"smbustype", "arp"}}},
        {"switch with every setting", {{"outofband", "pbsi"}, {"clockspeed", "100khz"}, {"clockstretching", "enable"},
                                       {"i2caddress", "0x20"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = printed();
        CError::m_nErrorCode = 0;
        const DevicePtr controller =
            device(Types::CONTROLLER, {{"ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_MCTP"}});
        CapabilityPtr tree = capRoot();
        CapabilityPtr interfaces = add(tree, classOf(kInterface));
        add(interfaces, instance("ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_MCTP"));
        add(interfaces, instance("ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_PBSI"));
        const RecordingPtr operation = ops(controller).offer(kOperation, tree);
        utils.m_targetList.clear();
        utils.m_targetList.push_back(StorageUTILS::Target(controller, false));
        run(c.parameters);
        EXPECT_EQ(before, printed());
        EXPECT_EQ(0, CError::m_nErrorCode);
        EXPECT_TRUE(operation->runs.empty());
    }
}

} // namespace
