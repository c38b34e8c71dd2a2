// Enclosure processors named by the product family of their product id.

#include <gtest/gtest.h>

#include <string>

#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/SEPProductIds.h"
#include "storage/schema/SepUtils.h"
#include "tests/storage/SchemaTrees.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SEPN = Interface::StorageMod::SEP;

// A null id leaves the product id attribute off altogether, which is a different case from an
// attribute with empty text.
Schema::DevicePtr processor(SchemaTrees::Tree& tree, Schema::DevicePtr parent, const char* id) {
    Schema::DevicePtr sep = tree.add(SEPN::ATTR_VALUE_TYPE_SEP, "SEP", parent);
    if (id != nullptr)
        sep->Receive(Core::Attribute(SEPN::ATTR_NAME_PRODUCT_ID, Core::AttributeValue(std::string(id))));
    return sep;
}

// Both attributes matter to the lookup. The climb from a processor looks for a device that carries
// a controller name, and the firmware family found there decides whether expander ids are unified.
Schema::DevicePtr controllerOf(SchemaTrees::Tree& tree, const char* family) {
    Schema::DevicePtr c = tree.controller();
    c->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_NAME, Core::AttributeValue(std::string("VEK RAID 8i"))));
    c->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Core::AttributeValue(std::string(family))));
    return c;
}

// Several variants share one family id, for example PN30 and PN29 both give PN31. An id without a
// mapping, such as PN11, is returned unchanged, so callers can compare the result without a
// special case.
TEST(SepProductId, VariantsMapToTheirFamilyAndOthersComeBackAsTheyAre) {
    const struct {
        const char* id;
        std::string family;
    } cases[] = {
        {PRODUCT_ID_PN30, PRODUCT_ID_PN31},
        {PRODUCT_ID_PN29, PRODUCT_ID_PN31},
        {PRODUCT_ID_PN27, PRODUCT_ID_PN28},
        {QR_PRODUCT_ID_PN03, PRODUCT_ID_PN01},
        {PRODUCT_ID_PN07, PRODUCT_ID_PN05},
        {PRODUCT_ID_PN17, PRODUCT_ID_PN12},
        {PRODUCT_ID_PN51, SEPN::ATTR_VALUE_PRODUCT_ID_SEP06},
        {PRODUCT_ID_PN45, PRODUCT_ID_PN41},
        {PRODUCT_ID_PN11, PRODUCT_ID_PN11},
        // Trailing blanks are part of the id: without them nothing matches.
        {"VEX-INT 12G B", "VEX-INT 12G B"},
        {"VEX-INT 12G B    ", "VEX-INT 12G B    "},
    };
    SchemaTrees::Tree tree;
    Schema::DevicePtr controller = controllerOf(tree, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR);
    for (const auto& c : cases)
        EXPECT_EQ(SepUtils::getProductId(processor(tree, controller, c.id)), c.family) << c.id;
    // A processor without a product id gives empty text.
    EXPECT_EQ(SepUtils::getProductId(processor(tree, controller, nullptr)), "");
}

// Ids beginning with "IE" become PN31 and those beginning with "EE" become PN28, but only when the
// controller above belongs to the storage array family.
TEST(SepProductId, ExpanderFamilyIdsAreUnifiedOnlyBelowAStorageArrayController) {
    SchemaTrees::Tree tree;
    Schema::DevicePtr storageArray = controllerOf(tree, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR);
    Schema::DevicePtr other = controllerOf(tree, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS);
    // Two levels down: the climb stops at the device naming its controller.
    Schema::DevicePtr enclosure =
        tree.add(Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, "E", storageArray);
    // The text after the prefix plays no part in the choice, so any ending will do.
    EXPECT_EQ(SepUtils::getProductId(processor(tree, enclosure, "IE anything")), PRODUCT_ID_PN31);
    EXPECT_EQ(SepUtils::getProductId(processor(tree, storageArray, "EE x")), PRODUCT_ID_PN28);
    // An id that already is the family id must pass through unchanged.
    EXPECT_EQ(SepUtils::getProductId(processor(tree, storageArray, PRODUCT_ID_PN31)), PRODUCT_ID_PN31);
    // The same id as above, but below a SAS family controller, keeps its own text.
    EXPECT_EQ(SepUtils::getProductId(processor(tree, other, "IE anything")), "IE anything");
    // Without any controller above: the top of the tree decides, and it is no storage array.
    EXPECT_EQ(SepUtils::getProductId(processor(tree, Schema::DevicePtr(), "EE x")), "EE x");
}

} // namespace
