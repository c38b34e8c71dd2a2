// Enclosures of a CSMI adapter from a tree of expanders: siblings share a
// depth, an expander without a processor still leads to those below it, and
// a topology whose keys loop is walked once.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "storage/discovery/DiscoverHostBusAdapter.h"
#include "storage/discovery/DiscoverStorageEnclosure.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/StorageEnclosure.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace HBA = Interface::StorageMod::HostBusAdapter;
namespace SE = Interface::StorageMod::StorageEnclosure;
using DiscoverySim::DevicePtr;

std::string Enclosure(int box, const std::string& serial) {
    return R"({"port": "1I", "box": )" + std::to_string(box) + R"(, "bays": 4, "vendor": "VEK", "model": "VEK BP 4LFF",
      "serial": ")" + serial + R"(", "firmware": "2.10"})";
}

std::string Drive(int box, int bay) {
    return R"({"port": "1I", "box": )" + std::to_string(box) + R"(, "bay": )" + std::to_string(bay) +
           R"(, "blocks": 1172123568, "interface": "SAS", "model": "VK600SAS", "serial": "TD)" + std::to_string(box) +
           std::to_string(bay) + R"("})";
}

std::string Adapter(const std::string& serial, int node, const std::string& topology) {
    return R"({"serial": ")" + serial + R"(", "productId": "VEK SAS 8i HBA", "firmware": "1.2", "driver": "mpt2sas",
      "transport": "csmi", "csmiNode": )" + std::to_string(node) + R"(, "pci": {"vendor": 65111, "device": 31234,
      "subvendor": 65112, "subdevice": 12289, "address": "0000:0)" + std::to_string(node + 7) + R"(:00.0"}, )" +
           topology + "}";
}

// Two expanders on the adapter; below the first, one with a processor and
// one without, which has one with a processor below it.
const std::string kTree = Adapter("HBTR", 0, R"("enclosures": [)" + Enclosure(1, "BPTR0001") + ", " +
                                                 Enclosure(2, "BPTR0002") + ", " + Enclosure(3, "BPTR0003") + ", " +
                                                 Enclosure(4, "BPTR0004") + R"(],
      "drives": [)" + Drive(1, 1) + ", " + Drive(1, 2) + ", " + Drive(2, 1) + ", " + Drive(3, 1) + ", " +
                                                 Drive(4, 1) + ", " + Drive(4, 2) + R"(],
      "sasExpanders": [
        {"wide": 2, "enclosures": [0], "drives": [0, 1]},
        {"wide": 2, "enclosures": [1], "drives": [2]},
        {"parent": 0, "enclosures": [2], "drives": [3]},
        {"parent": 0, "drives": [4]},
        {"parent": 3, "enclosures": [3], "drives": [5]}])");

// An expander reporting the adapter's own address: its key is its parent's.
const std::string kLoop = Adapter("HBLP", 1, R"("enclosures": [)" + Enclosure(1, "BPLP0001") + R"(],
      "drives": [)" + Drive(1, 1) + ", " + Drive(1, 2) + R"(],
      "sasExpanders": [
        {"sasAddress": "0000000000000000", "wide": 1},
        {"parent": 0, "enclosures": [0], "drives": [0, 1]}])");

class SasTopologyEnclosures : public DiscoverySim::Test {
protected:
    SasTopologyEnclosures() : DiscoverySim::Test("{\"controllers\": [" + kTree + ", " + kLoop + "]}") {}

    // The enclosures found below the adapter of a serial number, by serial number.
    struct Found {
        std::vector<std::string> order;
        std::map<std::string, std::string> box;
        std::map<std::string, std::size_t> drives;
    };
    Found EnclosuresOf(const std::string& serial) {
        Found found;
        DevicePtr root = Schema::ModRoot::Create();
        EXPECT_TRUE(Run<Operations::DiscoverHostBusAdapter>(root));
        DevicePtr adapter;
        for (const DevicePtr& h : Below(root, HBA::ATTR_VALUE_TYPE_HBA))
            if (h->getValueFor(HBA::ATTR_NAME_SERIAL_NUMBER) == serial)
                adapter = h;
        EXPECT_TRUE(adapter.get() != nullptr) << serial;
        if (!adapter.get())
            return found;
        EXPECT_TRUE(Run<Operations::DiscoverStorageEnclosure>(adapter));
        for (const DevicePtr& child : Children(adapter)) {
            const Schema::StorageEnclosure* e = dynamic_cast<const Schema::StorageEnclosure*>(child.get());
            if (e == nullptr)
                continue;
            const std::string s = e->getValueFor(SE::ATTR_NAME_SERIAL_NUMBER);
            found.order.push_back(s);
            found.box[s] = e->getValueFor(SE::ATTR_NAME_BOX);
            found.drives[s] = e->driveHandleList.size();
        }
        return found;
    }
};

TEST_F(SasTopologyEnclosures, SiblingsShareADepthAndAnExpanderWithoutProcessorLeadsOn) {
    const Found found = EnclosuresOf("HBTR");
    // Depth first, each enclosure before those below it.
    EXPECT_EQ((std::vector<std::string>{"BPTR0001", "BPTR0003", "BPTR0004", "BPTR0002"}), found.order);
    const std::map<std::string, std::string> boxes = {
        {"BPTR0001", "1"}, {"BPTR0002", "1"}, {"BPTR0003", "2"}, {"BPTR0004", "3"}};
    EXPECT_EQ(boxes, found.box);
    // The drive of the expander without a processor belongs to no enclosure.
    const std::map<std::string, std::size_t> drives = {
        {"BPTR0001", 2u}, {"BPTR0002", 1u}, {"BPTR0003", 1u}, {"BPTR0004", 1u}};
    EXPECT_EQ(drives, found.drives);
}

TEST_F(SasTopologyEnclosures, AKeyAlreadyWalkedIsNotWalkedAgain) {
    // Unguarded, the expander at the adapter's address walks itself for ever,
    // and the one below it is reached a second time as a root, at depth 1.
    Found found = EnclosuresOf("HBLP");
    EXPECT_EQ(std::vector<std::string>{"BPLP0001"}, found.order);
    EXPECT_EQ("2", found.box["BPLP0001"]);
    EXPECT_EQ(2u, found.drives["BPLP0001"]);
}

} // namespace
