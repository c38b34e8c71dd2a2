// Scenario text: parsed, and when it loads, a host is built over it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/host/Host.h"
#include "sim/scenario/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Sim::Scenario scenario;
    std::string error;
    if (Sim::Scenario::Parse(std::string(reinterpret_cast<const char*>(data), size), scenario, error))
        Sim::Host host(scenario);
    return 0;
}
