#ifndef VEK_TESTS_STORAGE_SCHEMASIM_H
#define VEK_TESTS_STORAGE_SCHEMASIM_H

// A simulated host with one controller behind a CISS node, an array with
// logical drives 0 and 1, and the schema tree of root, controller, array
// and logical drives over it, and what the controller keeps of them.

#include <cstdio>
#include <string>

#include "sim/emulator/controller/BlockStore.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/ModRoot.h"
#include "tests/command/CissSimHost.h"

namespace SchemaSim {

inline Sim::Scenario Scenario() {
    return CissSim::ScenarioOf(R"({"controllers": [{"serial": "S1", "productId": "VEK RAID 8i", "firmware": "8.32",
        "transport": "ciss",
        "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "interface": "SAS", "model": "M", "serial": "D1", "firmware": "A1"},
                   {"port": "1I", "box": 1, "bay": 2, "blocks": 2000000, "interface": "SAS", "model": "M", "serial": "D2", "firmware": "A1"}],
        "arrays": [{"id": "A", "drives": ["1I:1:1", "1I:1:2"],
                    "logicalDrives": [{"number": 1, "raid": "1", "blocks": 100000}, {"number": 2, "raid": "1", "blocks": 100000},
                                      {"number": 3, "raid": "1", "blocks": 100000}]}]}]})");
}

// A handle of a device behind the controller.
inline std::string Handle(const std::string& address, const std::string& type) {
    return CissSim::Handle("CTRL-S1", address, type);
}

// The LUN address of logical drive n: its number in the first two bytes, 40h in the fourth.
inline std::string LogicalDriveAddress(unsigned short n) {
    char text[32];
    std::snprintf(text, sizeof(text), "CISS:%02X%02X004000000000", n & 0xFF, n >> 8);
    return text;
}

class Tree : public CissSim::Test {
protected:
    Tree() : CissSim::Test(Scenario()) {}

    void SetUp() override {
        CissSim::Test::SetUp();
        sim.Controllers().ClearHistory();

        root = Schema::ModRoot::Create();
        controller = Schema::DevicePtr(new Schema::ArrayController(Handle("CISS:0000000000000000", "ARRAY_CONTROLLER"),
                                                                   false, 32, 128, "S1"));
        root->receive(controller);
        array = addArray(0, {0, 1});
        for (unsigned short n = 0; n < 2; ++n)
            drives[n] = addDrive(array, n);
    }

    Schema::DevicePtr addArray(unsigned short number, std::initializer_list<unsigned int> lds) {
        const BMICDevice& units = *dynamic_cast<BMICDevice*>(controller.get());
        PhysicalDriveMap data(units);
        data.set(number * 2);
        PhysicalDriveMap none(units);
        LogicalDriveMap l(units);
        for (unsigned int n : lds)
            l.set(n);
        Schema::DevicePtr a(new Schema::Array(number, l, data, none, none, none, none,
                                              Schema::Array::LogicalDriveDetailsList(), Schema::Array::SPARE_TYPE_DEDICATED,
                                              false));
        controller->receive(a);
        return a;
    }
    Schema::DevicePtr addDrive(Schema::DevicePtr parent, unsigned short n) {
        Schema::DevicePtr d(new Schema::LogicalDrive(n, Handle(LogicalDriveAddress(n), "LOGICAL_DRIVE")));
        parent->receive(d);
        return d;
    }
    // What the controller keeps for logical drive n (its number less one), and
    // its payloads, sized as a set command leaves them.
    Sim::LogicalDrive& kept(unsigned short n) { return *sim.Model().controllers[0].FindLogicalDrive(n + 1); }
    std::vector<std::uint8_t> storedBlock(unsigned short n, std::uint64_t lba, std::uint32_t size = 512) {
        return Sim::StoredBlock(kept(n), lba, size);
    }
    void storeBlock(unsigned short n, std::uint64_t lba, const std::vector<std::uint8_t>& bytes) {
        Sim::StoreBlock(kept(n), lba, bytes);
    }
    static std::vector<std::uint8_t>& sized(std::vector<std::uint8_t>& payload, std::size_t size) {
        payload.resize(size, 0);
        return payload;
    }
    std::vector<std::uint8_t>& configuration(unsigned short n) {
        return sized(kept(n).configuration, Sim::kLogicalDriveConfigurationBytes);
    }
    std::vector<std::uint8_t>& parameters() {
        return sized(sim.Model().controllers[0].parameters, Sim::kControllerParameterBytes);
    }
    std::vector<std::uint8_t>& cacheStatus() { return sized(sim.Model().controllers[0].cacheStatus, Sim::kCacheStatusBytes); }
    Schema::LogicalDrive& ld(unsigned short n) { return *dynamic_cast<Schema::LogicalDrive*>(drives[n].get()); }
    BMICDevice& access() { return *dynamic_cast<BMICDevice*>(controller.get()); }

    Schema::DevicePtr root, controller, array;
    Schema::DevicePtr drives[2];
};

} // namespace SchemaSim

#endif
