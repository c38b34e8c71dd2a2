#ifndef VEK_TESTS_STORAGE_SCHEMASIMFIXTURE_H
#define VEK_TESTS_STORAGE_SCHEMASIMFIXTURE_H

// A simulated host with one emulated controller behind /dev/ciss0 and
// handles that address it and the devices behind it.

#include <string>

#include "tests/command/CissSimHost.h"

namespace SchemaTest {

inline std::string Handle(const std::string& address, const std::string& type) {
    return CissSim::Handle("KEY-SC1", address, type);
}

using CissSim::ScenarioOf;

class SchemaSim : public CissSim::Test {
public:
    explicit SchemaSim(const std::string& json) : CissSim::Test(ScenarioOf(json)) {}

    const std::string controllerHandle = Handle("CISS:0000000000000000", "ARRAY_CONTROLLER");
};

} // namespace SchemaTest

#endif
