// The cache module firmware flash: one command of the image's whole length,
// images the transfer cannot carry refused before sending, the filter's
// refusals in order, and the version the simulated cache module takes.

#include <gtest/gtest.h>

#include "core/Filter.h"
#include "flash/WriteFlashFBWC.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/PublishedNames.h"
#include "tests/flash/FlashFixture.h"
#include "tests/storage/SchemaTrees.h"

namespace {

using namespace FlashTest;
namespace AC = Interface::StorageMod::ArrayController;
namespace FB = Interface::FlashMod::FBWC;
namespace FR = Interface::FlashMod::UnavailableOperationReason;

const char* const kReason = Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

class CacheModule : public Fixture {
protected:
    CacheModule() : Fixture(HostWith(R"("cacheModuleFirmware": "1.00")")) {}

    Core::OperationReturn Flash(const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteFlashFBWC());
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                            Core::DeviceOperation::NamedValue(a.first, a.second)));
        return controller->perform(op);
    }
    static std::vector<unsigned char> ModuleImage(const std::string& version, std::uint32_t size) {
        const std::vector<std::uint8_t> bytes = Sim::BuildFirmwareImage(Sim::FirmwareKind::CacheModule, "", version, size, false);
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }
    const std::string& ModuleVersion() { return sim.Model().controllers[0].cacheModuleFirmware; }
};

TEST_F(CacheModule, AnImageGoesWholeInOneCommandAndTheModuleTakesItsVersion) {
    const std::vector<unsigned char> image = ModuleImage("1.20", 60000);
    const Core::OperationReturn result = Flash(FromMemory(image, "60000"));
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_EQ((std::vector<Frame>{{0x6C, 0, 60000}}), Frames()) << "longer than the registered structure, still one";
    EXPECT_EQ("1.20", ModuleVersion());
}

// The length is read as its digits after leading white space.
TEST_F(CacheModule, ALengthWithLeadingBlanksIsReadAsItsDigits) {
    const std::vector<unsigned char> image = ModuleImage("1.25", 4000);
    const Core::OperationReturn result = Flash(FromMemory(image, "  4000"));
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_EQ((std::vector<Frame>{{0x6C, 0, 4000}}), Frames());
    EXPECT_EQ("1.25", ModuleVersion());
}

// A text address would steer the copy to any memory: only a held image is
// taken. Images beyond what the transfer carries go nowhere either.
TEST_F(CacheModule, TextAddressesThatWouldSteerMemoryAndImagesTheTransferCannotCarryAreRefusedBeforeSending) {
    const std::vector<unsigned char> big = ModuleImage("1.30", 65536);
    struct Case {
        Arguments arguments;
        const char* status;
        const char* named;
    };
    const Case cases[] = {
        {{}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, FB::ATTR_NAME_BUFFER_SIZE},
        {{{FB::ATTR_NAME_BUFFER_SIZE, Text("10")}}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, FB::ATTR_NAME_BUFFER_ADDRESS},
        {FromMemory(big, "65536"), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FB::ATTR_NAME_BUFFER_SIZE},
        {{{FB::ATTR_NAME_BUFFER_ADDRESS, Text("1234")}, {FB::ATTR_NAME_BUFFER_SIZE, Text("10")}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FB::ATTR_NAME_BUFFER_ADDRESS},
    };
    for (const Case& c : cases) {
        const Core::OperationReturn result = Flash(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.named;
        EXPECT_EQ(c.named, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    }
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ("1.00", ModuleVersion());
}

// A length beyond the held image would copy bytes from past its buffer.
TEST_F(CacheModule, ALengthBeyondTheImageIsRefusedInsteadOfReadingPastTheBuffer) {
    const Core::OperationReturn result = Flash(FromMemory(ModuleImage("1.30", 4000), "4001"));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(FB::ATTR_NAME_BUFFER_SIZE, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ("1.00", ModuleVersion());
}

// The length is not checked: a length of 0 goes as one command of length 0.
TEST_F(CacheModule, ALengthOfZeroIsSentAsOneEmptyCommand) {
    Flash(FromMemory(ModuleImage("1.30", 4000), "0"));
    EXPECT_EQ((std::vector<Frame>{{0x6C, 0, 0}}), Frames());
    EXPECT_EQ("1.00", ModuleVersion());
}

TEST_F(CacheModule, ARefusedImageFailsAndKeepsTheVersion) {
    const std::vector<unsigned char> image = Sim::BuildFirmwareImage(Sim::FirmwareKind::Controller, "", "9.99", 4000, false);
    const Core::OperationReturn result = Flash(FromMemory(std::vector<unsigned char>(image.begin(), image.end()), "4000"));
    EXPECT_FALSE(result);
    EXPECT_EQ("1.00", ModuleVersion());
}

TEST(CacheModuleFilter, RefusalsInOrder) {
    struct Case {
        const char* family;
        bool supported;
        bool installed;
        const char* reason;
    };
    const Case cases[] = {
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL, true, true, ""},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL, true, true, ""},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, true, true, FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL, false, true, FR::ATTR_VALUE_UNAVAILABLE_REASON_WRITE_CACHE_NOT_SUPPORTED},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL, true, false, FR::ATTR_VALUE_UNAVAILABLE_REASON_WRITE_CACHE_NOT_INSTALLED},
    };
    for (const Case& c : cases) {
        SchemaTrees::Tree tree;
        DevicePtr controller = tree.controller();
        controller->Receive(Core::Attribute(AC::ATTR_NAME_STATUS, Core::AttributeValue(std::string(AC::ATTR_VALUE_STATUS_OK))));
        controller->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Core::AttributeValue(std::string(c.family))));
        if (c.supported)
            DiscoverySim::Test::SetTrue(controller, AC::ATTR_NAME_OSTREL_CACHE_SUPPORTED);
        if (c.installed)
            DiscoverySim::Test::SetTrue(controller, AC::ATTR_NAME_OSTREL_CACHE_INSTALLED);
        const Core::FilterReturn verdict = Operations::WriteFlashFBWC().pFilter()->apply(controller);
        EXPECT_EQ(std::string(c.reason), verdict ? "" : verdict.getValueFor(kReason)) << c.family;
        // The activation comes before the family.
        controller->Receive(Core::Attribute(AC::ATTR_NAME_OFA_STATUS,
                                            Core::AttributeValue(std::string(AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING))));
        EXPECT_EQ(FilterOFAStatus(1).apply(controller).getValueFor(kReason),
                  Operations::WriteFlashFBWC().pFilter()->apply(controller).getValueFor(kReason));
    }
}

} // namespace
