// Display names of devices in a report, by kind, and the device an
// association key designates.

#include <gtest/gtest.h>

#include <string>

#include "common/DeviceNames.h"
#include "common/MarketingSize.h"
#include "reports/presenter/CKDXPresenter.h"
#include "reports/presenter/DeviceDisplayNames.h"
#include "storage/registration/KindTypes.h"
#include "storage/schema/PublishedNames.h"
#include "tests/core/TreeFixture.h"

namespace {

namespace Kinds = Registration::Kinds;
namespace PD = Interface::StorageMod::PhysicalDrive;
typedef Common::shared_ptr<Core::Device> DevicePtr;
using VEKSDL_PRIVATE::CKDXPresenter;

// Makes a node of the given type, sets its attributes as texts and then hangs it under the parent.
// The pointer returned lets a caller use the node as a parent in turn.
DevicePtr add(const DevicePtr& parent, const std::string& id, const char* type,
              std::initializer_list<std::pair<const char*, const char*> > values = {}) {
    DevicePtr d(new TreeFixture::Node(id, type));
    for (const auto& v : values)
        d->Receive(Core::Attribute(v.first, Core::AttributeValue(std::string(v.second))));
    parent->receive(d);
    return d;
}

class DeviceDisplayNames : public TreeFixture::TreeTest {
protected:
    DevicePtr root = TreeFixture::Root::make("root");
};

TEST_F(DeviceDisplayNames, NamesPerKind) {
    // The adapter type outranks the marketing name: this node has both and is shown under the
    // common NVMe name, while H1 has the same marketing name without the type and shows it.
    const DevicePtr nvme = add(root, "N", Kinds::HBA,
                               {{"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_NVME"},
                                {"ATTR_NAME_MARKETING_NAME", "Tarn 9 Adapter"}});
    EXPECT_EQ(VEKCOMMON::strCommonNVMeContainerName, CKDXPresenter::marketingName(nvme));
    EXPECT_EQ("Tarn 9 Adapter", CKDXPresenter::marketingName(add(root, "H1", Kinds::HBA, {{"ATTR_NAME_MARKETING_NAME", "Tarn 9 Adapter"}})));
    // A marketing name that is present but empty counts as missing, and the general name for the
    // kind takes its place.
    EXPECT_EQ("Host Bus Adapter", CKDXPresenter::marketingName(add(root, "H2", Kinds::HBA, {{"ATTR_NAME_MARKETING_NAME", ""}})));
    EXPECT_EQ("Drive Cage", CKDXPresenter::marketingName(add(root, "G1", Kinds::CAGE)));
    // The port is added to the name only when the cage has one.
    EXPECT_EQ("Drive Cage on Port 2I", CKDXPresenter::marketingName(add(root, "G2", Kinds::CAGE, {{"ATTR_NAME_PORT", "2I"}})));
    const DevicePtr enclosure = add(root, "E", Kinds::ENCL);
    // The name of an expander depends on what it hangs under: an enclosure adds its word in front,
    // an adapter does not.
    EXPECT_EQ("Enclosure Expander", CKDXPresenter::marketingName(add(enclosure, "X1", Kinds::EXP)));
    EXPECT_EQ("Expander", CKDXPresenter::marketingName(add(nvme, "X2", Kinds::EXP)));
    // A kind without a display name gives an empty text rather than a general word.
    EXPECT_EQ("", CKDXPresenter::marketingName(add(root, "P", Kinds::PORT)));

    // Both drives below that state their blocks come to this size: 1171875000 blocks at the
    // default 512 bytes and 146484375 blocks at 4096 bytes are each 600000000000 bytes.
    const std::string size = VEKCOMMON::ByteToMarketingSize(600000000000ull);
    // Blanks around the serial number are trimmed, while the one inside it stays.
    EXPECT_EQ(size + " SAS HDD (SN: K7 001)",
              CKDXPresenter::marketingName(add(root, "D1", Kinds::NDPD,
                                               {{PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SAS},
                                                {PD::ATTR_NAME_SERIAL_NUMBER, "  K7 001 "},
                                                {PD::ATTR_NAME_TOTAL_BLOCKS, "1171875000"}})));
    // Without a block count the size is empty, but the blank after it remains, so the name begins
    // with a blank. The serial number part is left out altogether when there is none.
    EXPECT_EQ(" SATA 4Kn SSD", CKDXPresenter::marketingName(add(root, "D2", Kinds::NDPD,
                                                                {{PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K}})));
    // An interface that is not known adds no text, which leaves two blanks in a row before the
    // serial number.
    EXPECT_EQ(size + "  (SN: Q)", CKDXPresenter::marketingName(add(root, "D3", Kinds::NDPD,
                                                                   {{PD::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_OTHER"},
                                                                    {PD::ATTR_NAME_SERIAL_NUMBER, "Q"},
                                                                    {PD::ATTR_NAME_TOTAL_BLOCKS, "146484375"},
                                                                    {PD::ATTR_NAME_BLOCK_SIZE, "4096"}})));
}

TEST_F(DeviceDisplayNames, SolidStateInterfaces) {
    // The variants with 4K sectors count as solid state just like the plain ones.
    for (const char* ssd : {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_INTERFACE_SATA_SSD,
                            PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K,
                            PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K})
        EXPECT_TRUE(VEKSDL_PRIVATE::isSolidStateInterface(ssd)) << ssd;
    // The NVMe hard disk shows that the protocol alone does not decide, and an empty interface is
    // not solid state either.
    for (const char* other : {PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_INTERFACE_NVME_HDD, ""})
        EXPECT_FALSE(VEKSDL_PRIVATE::isSolidStateInterface(other)) << other;
}

TEST_F(DeviceDisplayNames, AssociatedDeviceFromTheController) {
    const DevicePtr adapter = add(root, "H", Kinds::HBA, {{"ATTR_NAME_MARKETING_NAME", "Tarn 9 Adapter"}});
    // The cage is both the device asked from and the one to be found: the search goes up to its
    // controller and from there down, so the starting device can be its own answer.
    const DevicePtr cage = add(adapter, "G", Kinds::CAGE, {{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_KEY", "7"}});
    Common::map<std::string, Core::AttributeValue> key;
    key["ATTR_NAME_KEY"] = Core::AttributeValue(std::string("7"));
    EXPECT_EQ("Drive Cage on Port 1I", CKDXPresenter::findAssociatedDevice(key, cage));
    // No device carries this key, and the result is an empty text, not the name of the controller
    // or of the starting device.
    key["ATTR_NAME_KEY"] = Core::AttributeValue(std::string("8"));
    EXPECT_EQ("", CKDXPresenter::findAssociatedDevice(key, cage));
    // An empty key names the controller itself.
    EXPECT_EQ("Tarn 9 Adapter", CKDXPresenter::findAssociatedDevice(Common::map<std::string, Core::AttributeValue>(), cage));

    Common::map<std::string, Core::AttributeValue> association;
    // The same key as above, now wrapped as a meta value whose inner value is a map. It must give
    // the same name as the direct call.
    association["ATTR_NAME_KEY"] = Core::AttributeValue(std::string("7"));
    EXPECT_EQ("Drive Cage on Port 1I",
              CKDXPresenter::zeltMetaValue(Core::AttributeValue(Common::pair<std::string, Core::AttributeValue>(
                                               "ATTR_NAME_ASSOCIATION", Core::AttributeValue(association))),
                                           cage));
    // The unit is added to the bare number.
    EXPECT_EQ("15000 RPM", CKDXPresenter::zeltMetaValue(
                               Core::AttributeValue(Common::pair<std::string, Core::AttributeValue>(
                                   "ATTR_NAME_ROTATIONAL_SPEED", Core::AttributeValue(std::string("15000")))),
                               cage));
    // The part of the value that repeats the attribute name is dropped and the rest is put into
    // sentence case, so ATTR_VALUE_CACHE_STATE_ENABLED is shown as Enabled.
    EXPECT_EQ("Enabled", CKDXPresenter::zeltMetaValue(
                             Core::AttributeValue(Common::pair<std::string, Core::AttributeValue>(
                                 "ATTR_NAME_CACHE_STATE", Core::AttributeValue(std::string("ATTR_VALUE_CACHE_STATE_ENABLED")))),
                             cage));
}

} // namespace
