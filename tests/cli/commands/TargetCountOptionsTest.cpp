// The listing of the target counts a direct-attached cable offers, read
// from the discovery protocol operation's capability on the device.

#include <gtest/gtest.h>

#include <string>

#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;

const char kOperation[] = "OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL";
const char kProtocol[] = "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL";
const char kDirectAttach[] = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH";
const char kNone[] = "There are no options currently available.";

// A protocol class offering SGPIO and, when asked, direct attach; the
// direct-attach option's count class is returned for filling.
struct ProtocolTree {
    CapabilityPtr root = capRoot();
    CapabilityPtr counts;

    explicit ProtocolTree(bool directAttach, bool withCounts) {
        CapabilityPtr protocols = add(root, classOf(kProtocol));
        add(protocols, instance("ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_SGPIO"));
        if (!directAttach)
            return;
        CapabilityPtr direct = add(protocols, instance(kDirectAttach));
        if (withCounts)
            counts = add(direct, classOf("ATTR_NAME_TARGET_COUNT"));
    }
};

class TargetCounts : public FacadeTest {
protected:
    std::string optionsFor(const ProtocolTree& tree) {
        const DevicePtr port = device(Types::PORT, {{"ATTR_NAME_PORT_NAME", "1I"}}, root());
        ops(port).offer(kOperation, tree.root);
        return cli.ShowTargetCountOptions(port);
    }

    StorageUTILS utils{printer, false};
    StorageCLI cli{printer, &utils};
};

TEST_F(TargetCounts, WithoutDirectAttachOrItsCountsThereAreNoOptions) {
    EXPECT_EQ(kNone, optionsFor(ProtocolTree(false, false)));
    EXPECT_EQ(kNone, optionsFor(ProtocolTree(true, false)));
}

TEST_F(TargetCounts, TheOfferedCountsInTreeOrderWithTheirMarks) {
    ProtocolTree empty(true, true);
    EXPECT_EQ("\nAvailable options are:\n", optionsFor(empty));

    ProtocolTree two(true, true);
    add(two.counts, instance("ATTR_VALUE_TARGET_COUNT_1"));
    add(two.counts, instance("ATTR_VALUE_TARGET_COUNT_2", true, true));
    EXPECT_EQ("\nAvailable options are:\n   1\n   2 (current value) (default value)\n", optionsFor(two));
    // The listing prints nothing and leaves the error code alone.
    EXPECT_EQ("", printed());
    EXPECT_EQ(0, CError::errorCode());
}

} // namespace
