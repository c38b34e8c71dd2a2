// The delete command on a hand-built controller: only the controller mode
// refuses HBA mode; a KorHBA adapter in another mode is cleared, and its
// logical drives count as deletable without their own delete operation.

#include <gtest/gtest.h>

#include <string>

#include "cli/commands/DeleteNames.h"
#include "tests/cli/EngineBench.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;

class DeleteCommand : public ::testing::Test {};

TEST_F(DeleteCommand, OnlyTheControllerModeRefusesHbaModeAndAKorHbaAdapterIsCleared) {
    const std::string notDeletable =
        "Has cached LUN or Has mounted volumes or Array status not ok.  The delete command deletes part of an "
        "existing configuration. If performing a clear configuration of the entire controller (i.e. ctrl slot=1 "
        "delete), the \"override\" option may be specified to allow mounted volumes to be removed.";
    const struct {
        const char* adapter;
        const char* mode;
        std::string printed;
        std::size_t cleared;
    } cases[] = {
        {N::ATTR_VALUE_ADAPTER_TYPE_KORHBA, "ATTR_VALUE_CONTROLLER_MODE_DRAVIN", "", 1},
        {N::ATTR_VALUE_ADAPTER_TYPE_KORHBA, N::ATTR_VALUE_CONTROLLER_MODE_HBA,
         errorBlock("This operation is not supported in HBA mode."), 0},
        // Any other adapter: the logical drive without its delete operation stops the clear.
        {"ATTR_VALUE_ADAPTER_TYPE_DRAVIN", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN", errorBlock(notDeletable), 0},
    };
    for (const auto& c : cases) {
        EngineBench b;
        set(b.controller, N::ATTR_NAME_ADAPTER_TYPE, c.adapter);
        set(b.controller, N::ATTR_NAME_CONTROLLER_MODE, c.mode);
        const RecordingPtr clear = ops(b.controller).offer(N::OPERATION_WRITE_CLEAR_CONFIGURATION);
        const DevicePtr array = device(N::ATTR_VALUE_TYPE_ARRAY, {}, b.controller);
        device(N::ATTR_VALUE_TYPE_LOGICAL_DRIVE, {{"ATTR_NAME_DRIVE_NUMBER", "1"}}, array);
        b.target(b.controller);
        b.parameter("forced", "");
        b.engine.ExecuteDeleteCommand();
        EXPECT_EQ(c.printed, b.printed()) << c.adapter << " " << c.mode;
        EXPECT_EQ(c.cleared ? 0 : 1, CError::m_nErrorCode) << c.adapter << " " << c.mode;
        EXPECT_EQ(c.cleared, clear->runs.size()) << c.adapter << " " << c.mode;
    }
}

} // namespace
