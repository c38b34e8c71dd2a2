#ifndef VEK_TESTS_CLI_ENGINEBENCH_H
#define VEK_TESTS_CLI_ENGINEBENCH_H

// A command engine over a printer into a buffer, with a controller below a
// schema root for a hand-built tree, its targets and parameters; the
// command's error code is 0 before and after.

#include <string>

#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"
#include "tests/cli/OperationFixtures.h"

namespace OperationFixtures {

struct EngineBench {
    // Without a controller given, a stand-in one.
    explicit EngineBench(DevicePtr board = DevicePtr())
        : controller(board ? board : device(FacadeNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)), printer(&out),
          utils(printer, false), engine(printer, &utils) {
        CError::m_nErrorCode = 0;
        set(controller, "ATTR_NAME_CONTROLLER_NAME", "Stand-in RAID");
        root->receive(controller);
    }
    ~EngineBench() { CError::m_nErrorCode = 0; }
    EngineBench(const EngineBench&) = delete;
    EngineBench& operator=(const EngineBench&) = delete;

    void target(const DevicePtr& device) { utils.m_targetList.push_back(StorageUTILS::Target(device, false)); }
    void parameter(const std::string& name, const std::string& value) {
        utils.m_paramList.push_back(Common::pair<std::string, std::string>(name, value));
    }
    std::string printed() { return *out.buffer(); }

    DevicePtr root = DeviceFixtures::root();
    DevicePtr controller;
    Common::OutputStreamToBuffer out;
    CLIPrinter printer;
    StorageUTILS utils;
    StorageCLI engine;
};

} // namespace OperationFixtures

#endif
