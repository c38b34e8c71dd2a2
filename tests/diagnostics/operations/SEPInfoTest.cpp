// The enclosure processor information read: the NVRAM image parse on
// crafted images (hostile ones among them, under ASan), and the read on
// the simulated host's processors by model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AttributeSource.h"
#include "core/Filter.h"
#include "storage/discovery/DiscoveryNames.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/operations/ReadSEPInfo.h"
#include "storage/schema/Finders.h"
#include "storage/schema/SEPProductIds.h"
#include "storage/schema/SepUtils.h"
#include "storage/schema/StorageModNames.h"
#include "tests/diagnostics/DeviceVisit.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

namespace DS = Interface::DiagnosticMod::SEP;
namespace Status = Interface::ZELTMod::OperationReturn;
using DiscoveryTree::DevicePtr;

// Position decides which field gets which name, so the order has to follow the members of
// NVRAMNames.
const Operations::ReadSEPInfo::NVRAMNames kNames = {"BOARD", "SERIAL", "PART", "SPARE", "SKU",
                                                   "SERVICE", "POST", "RUNTIME", "CODE", "DESCRIPTION"};

// Turns hex text into bytes, two digits at a time: "8E02" gives 8Eh and 02h. A single digit left
// at the end is dropped, and text that is no number makes std::stoul throw.
std::vector<unsigned char> bytesOf(const std::string& hex) {
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The image padded to 256 bytes, or placed so that it ends at the image's end.
std::vector<unsigned char> image(const std::string& hex, bool atEnd = false) {
    std::vector<unsigned char> bytes = bytesOf(hex);
    std::vector<unsigned char> out(Operations::ReadSEPInfo::kImageBytes, 0);
    // The hex text may not be longer than the image, or the copy leaves the bounds of out. With
    // atEnd, "8E05" lands at offsets 254 and 255 behind zeros; otherwise it starts at 0 and the
    // zeros follow.
    std::copy(bytes.begin(), bytes.end(), atEnd ? out.end() - static_cast<long>(bytes.size()) : out.begin());
    return out;
}

// name=value of every attribute, by name.
std::string published(const Core::AttributeSource& source) {
    std::string text;
    // The space goes in front once text holds something, so there is none at either end, and a
    // source without attributes gives "".
    for (Core::AttributeSource::const_iterator a = source.beginAttribute(); a != source.endAttribute(); ++a)
        text += (text.empty() ? "" : " ") + a->first + "=" + a->second.text();
    return text;
}

TEST(SEPNvramSegment, ItemsPublishTheirFieldsAndLinksNameTheNextSegment) {
    // One item of tag 84h with the little-endian length 0020h: service byte A5, POST byte 5A, four
    // runtime bytes, six code bytes, the letters FAIL and 16 zero bytes, 32 in all. The runtime
    // comes out as 04030201 because it is little-endian, while the code keeps its stored order.
    const std::string log = "842000" "A5" "5A" "01020304" "0A0B0C0D0E0F" "4641494C" + std::string(32, '0');
    const struct {
        const char* what;
        std::string hex;
        // The offset where the next segment starts, or 256 when there is none. Link bytes are
        // little-endian: 80 00 gives 0x80, and 00 01 gives 256, which equals the image size and so
        // reads like no link.
        unsigned int result;
        // In the sub-item row, the BOARD expected is the text of the 7Dh sub-item, BN2, not the
        // BN1 of the 3Dh one before it.
        std::string fields;
    } cases[] = {
        {"an end tag only", "78", 256, ""},
        {"a short link then the end", "2280007800", 0x80, ""},
        {"a link of 256", "22000178", 256, ""},
        {"a link of length 3 takes four bytes", "2380000000780000", 0x80, ""},
        {"padding between items", "00008E020041000078", 256, "SERIAL=A"},
        {"trimmed part, untrimmed serial", "8F0500205031202000" "8E03002053317800", 256, "PART=P1 SERIAL= S1"},
        {"a text that starts with NUL, then one that does not", "8E020000418E0200423478", 256, "SERIAL=B4"},
        {"the log record", log + "78", 256,
         "CODE=0A0B0C0D0E0F DESCRIPTION=FAIL POST=5A RUNTIME=04030201 SERVICE=A5"},
        {"sub-items of keys 01h, 3Dh and 7Dh", "8D1200" "010200" "5858" "3D0300" "424E31" "7D0300" "424E3278", 256,
         "BOARD=BN2"},
        {"SKU and spare part", "900300534B55" "910400535031207800", 256, "SKU=SKU SPARE=SP1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> bytes = image(c.hex);
        Core::AttributeSource sep;
        EXPECT_EQ(c.result, Operations::ReadSEPInfo::ReadNVRAMSegment(bytes.data(), 256, 0, sep, kNames));
        EXPECT_EQ(c.fields, published(sep));
    }
}

// Items that would reach past the image end their segment; nothing outside
// the 256 bytes is read (ASan watches the exact-sized buffers).
TEST(SEPNvramSegment, HostileLengthsStayInsideTheImage) {
    // The small item 17h carries its length, 7, in the low three bits, but three bytes follow it.
    // The log record of four bytes ends in the middle of the runtime field, and not even its two
    // complete fields are published. The last row fills the image to its final byte and is
    // accepted.
    const struct {
        const char* what;
        std::string hex;
        std::string fields;
    } cases[] = {
        {"a large item claiming 65535 bytes", "8EFFFF4142", ""},
        {"a large item's tag and one length byte", "8E05", ""},
        {"a small item whose data crosses", "17414243", ""},
        {"a link whose four bytes cross", "238000", ""},
        {"a log record shorter than its fixed bytes", "840400A55A0102", ""},
        {"a sub-item crossing its list", "8D0600" "3D1000424E31", ""},
        {"a text item ending exactly at the end", "8E02004142", "SERIAL=AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> placed = image(c.hex, true);
        // Keeps just the row's own bytes in a buffer of that size: for "8E05" it copies from
        // offset 254 and holds two bytes. A read of one byte too many then leaves the allocation,
        // where ASan reports it.
        std::vector<unsigned char> exact(placed.begin() + (256 - static_cast<long>(bytesOf(c.hex).size())), placed.end());
        Core::AttributeSource sep;
        // The result for "nothing follows" is the size handed in, here 2 for "8E05", not a fixed
        // 256.
        EXPECT_EQ(static_cast<unsigned int>(exact.size()),
                  Operations::ReadSEPInfo::ReadNVRAMSegment(exact.data(), static_cast<unsigned int>(exact.size()), 0, sep,
                                                            kNames));
        EXPECT_EQ(c.fields, published(sep));
    }
    Core::AttributeSource sep;
    const std::vector<unsigned char> bytes = image("78");
    EXPECT_EQ(256u, Operations::ReadSEPInfo::ReadNVRAMSegment(bytes.data(), 256, 256, sep, kNames));
}

class SEPInformation : public DiscoveryTree::ControllerDiscoveryTree {
protected:
    SEPInformation() : DiscoveryTree::ControllerDiscoveryTree("sep-information.json") {}

    void SetUp() override {
        // The base SetUp and the rescan go first because findDown walks the tree under root as it
        // stands. seps is filled once and does not follow a later rescan.
        DiscoveryTree::ControllerDiscoveryTree::SetUp();
        rescan();
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP,
                         seps);
    }
    // Gives the first processor with this product id, or a null pointer when the tree has none, so
    // tests check get() before they use it.
    DevicePtr sepOf(const char* productId) {
        for (const DevicePtr& sep : seps)
            if (SepUtils::getProductId(sep) == productId)
                return sep;
        return DevicePtr();
    }
    Core::OperationReturn read(const DevicePtr& sep) {
        return sep->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadSEPInfo()));
    }

    Core::DeviceList seps;
};

TEST_F(SEPInformation, EachModelReadsItsSubcomponents) {
    namespace SEPN = Interface::StorageMod::SEP;
    // The I/O module's read fails; the backplane is still read.
    DevicePtr first = sepOf(SEPN::ATTR_VALUE_PRODUCT_ID_SEP01);
    ASSERT_TRUE(first.get());
    // The operation succeeds although one of the two images could not be read; the missing I/O
    // module serial number below shows the failed part.
    EXPECT_TRUE(static_cast<bool>(read(first)));
    EXPECT_EQ("SN-01", first->getValueFor(DS::ATTR_NAME_BACKPLANE_1_SERIAL_NUMBER));
    EXPECT_FALSE(first->hasAttribute(DS::ATTR_NAME_IO_MODULE_SERIAL_NUMBER));

    // The expander model: only its ASIC revision, no NVRAM.
    DevicePtr expander = sepOf(SEPN::ATTR_VALUE_PRODUCT_ID_SEP05);
    ASSERT_TRUE(expander.get());
    EXPECT_TRUE(static_cast<bool>(read(expander)));
    EXPECT_EQ("Rev C", expander->getValueFor(DS::ATTR_NAME_ASIC_REVISION));
    EXPECT_FALSE(expander->hasAttribute(DS::ATTR_NAME_BACKPLANE_1_SERIAL_NUMBER));

    // The backplane model: only the backplane's image, though the I/O module's is there.
    DevicePtr backplane = sepOf(SEPN::ATTR_VALUE_PRODUCT_ID_SEP07);
    ASSERT_TRUE(backplane.get());
    EXPECT_TRUE(static_cast<bool>(read(backplane)));
    EXPECT_EQ("P7-1", backplane->getValueFor(DS::ATTR_NAME_BACKPLANE_1_PART_NUMBER));
    EXPECT_FALSE(backplane->hasAttribute(DS::ATTR_NAME_IO_MODULE_SERIAL_NUMBER));

    EXPECT_TRUE(static_cast<bool>(Operations::ReadSEPInfo().pFilter()->apply(backplane)));
}

TEST_F(SEPInformation, AnInquiryOfAnotherDescriptorFailsWithItsReason) {
    std::string error;
    // The edit has an effect only if enclosure 1 of controller 0 is the one behind the SEP05
    // processor in the JSON file. If that order changes, the read keeps returning Rev C and the
    // test fails.
    ASSERT_TRUE(sim.ChangeController(0, [](Sim::Controller& c) {
        c.enclosures[1].asic->descriptor = 0x10;
        return Sim::Touched::Contents;
    }, error)) << error;
    DevicePtr expander = sepOf(Interface::StorageMod::SEP::ATTR_VALUE_PRODUCT_ID_SEP05);
    ASSERT_TRUE(expander.get());
    const Core::OperationReturn result = read(expander);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(DS::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DESCRIPTOR_ID,
              result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_FALSE(expander->hasAttribute(DS::ATTR_NAME_ASIC_REVISION));
}

TEST_F(SEPInformation, TheDiagnosticReadShowsTheRevisionOfASuccessfulInfoReadOnly) {
    DevicePtr expander = sepOf(Interface::StorageMod::SEP::ATTR_VALUE_PRODUCT_ID_SEP05);
    ASSERT_TRUE(expander.get());
    const DiagnosticReads::Lines revisions = {"STRUCTURE NAME=HARDWARE_REVISIONS",
                                              "MEMBER NAME=cASICRevision SIZE=5 TYPE=char [] VALUE=Rev C"};
    const DiagnosticReads::Lines read = DiagnosticReads::visitLines(*expander);
    EXPECT_EQ((DiagnosticReads::Lines{"STRUCTURE NAME=PHYSICAL_DRIVE_STATUS", revisions.front()}),
              DiagnosticReads::outline(read));
    EXPECT_EQ(revisions, DiagnosticReads::childLines(read, revisions.front()));

    // A failed info read leaves no revision node, though the earlier one stays on the device.
    std::string error;
    ASSERT_TRUE(sim.ChangeController(0, [](Sim::Controller& c) {
        c.enclosures[1].asic->descriptor = 0x10;
        return Sim::Touched::Contents;
    }, error)) << error;
    // Puts the revision on the device by hand, as an earlier successful read would have left it. A
    // visit that looked at the attribute alone, and not at the outcome of its own read, would
    // still show HARDWARE_REVISIONS.
    expander->Receive(Core::Attribute(DS::ATTR_NAME_ASIC_REVISION, Core::AttributeValue(std::string("Rev C"))));
    EXPECT_EQ(DiagnosticReads::Lines{"STRUCTURE NAME=PHYSICAL_DRIVE_STATUS"},
              DiagnosticReads::outline(DiagnosticReads::visitLines(*expander)));
}

TEST_F(SEPInformation, AProcessorOfAnUnknownModelIsNotOffered) {
    ASSERT_FALSE(seps.empty());
    DevicePtr sep = seps.front();
    sep->Receive(Core::Attribute(Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID, Core::AttributeValue(std::string("OTHER"))));
    const Core::FilterReturn verdict = Operations::ReadSEPInfo().pFilter()->apply(sep);
    EXPECT_FALSE(static_cast<bool>(verdict));
    EXPECT_EQ(Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
              verdict.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));
    // Empties the history of what was sent before, so that the check below concerns this read
    // alone. With an unknown model the operation has nothing to ask for and still reports success.
    sim.Controllers().ClearHistory();
    EXPECT_TRUE(static_cast<bool>(read(sep)));
    EXPECT_TRUE(sim.Controllers().History().empty());
}

} // namespace
