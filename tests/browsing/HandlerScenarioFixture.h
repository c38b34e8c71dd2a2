#ifndef VEK_TESTS_BROWSING_HANDLERSCENARIOFIXTURE_H
#define VEK_TESTS_BROWSING_HANDLERSCENARIOFIXTURE_H

// The browsing layer on the handlers' scenario: a controller with a RAID 5
// array of four drives (A), an array of two logical drives (B), an array
// with a spare (C), a caching array (E) and unassigned SAS and SATA
// drives, and a second controller with encryption set up. Pages are asked for
// and submitted through the operation API.

#include "browsing/operations/SALOperationAPI.h"
#include "tests/browsing/OperationText.h"
#include "tests/browsing/BrowsingScenarioFixture.h"

namespace HandlerScenario {

using VEKSAL::DetailsPtr;
using VEKSAL::NameValue;
using VEKSAL::NameValueList;

class Fixture : public BrowsingScenarioFixture::Fixture {
protected:
    Fixture() : BrowsingScenarioFixture::Fixture("browsing-handlers.json") {}

    void SetUp() override {
        BrowsingScenarioFixture::Fixture::SetUp();
        const Common::vector<std::string> controllers = listed("TypeDravinController");
        ASSERT_EQ(controllers.size(), 2u);
        // BH-MAIN lists three data arrays, BH-CRYPT two.
        for (const std::string& id : controllers) {
            select(id);
            (listed("TypeLogicalArray").size() == 3u ? controller : encrypting) = id;
        }
        ASSERT_FALSE(controller.empty());
        select(controller);
        arrays = listed("TypeLogicalArray");
        drives = listed("TypeLogicalDrive");
    }

    static DetailsPtr submit(NameValueList pairs) { return VEKSAL::SALExecuteOperation(pairs); }

    Common::shared_ptr<Core::Device> device(const std::string& id) { return manager().GetDevicePtr(id); }

    // The tree enumerated afresh, the controller selected again.
    void reenumerate() {
        manager().Rescan();
        listed("TypeDravinController");
        select(controller);
        arrays = listed("TypeLogicalArray");
        drives = listed("TypeLogicalDrive");
    }

    // The listed logical drive of the number; empty when none is.
    std::string driveNumbered(const std::string& number) {
        for (const std::string& id : drives)
            if (device(id)->getValueFor("ATTR_NAME_DRIVE_NUMBER") == number)
                return id;
        return std::string();
    }

    // The id of the listed logical drive's array.
    std::string arrayOf(const std::string& drive) {
        Common::shared_ptr<Core::Device> found = device(drive);
        Common::shared_ptr<Core::Device> array = found.get() ? found->pParent() : found;
        return array.get() ? array->getValueFor("ATTR_NAME_UNIQUE_ID") : std::string();
    }

    std::string controller;
    std::string encrypting; // BH-CRYPT, with encryption set up
    Common::vector<std::string> arrays;
    Common::vector<std::string> drives;
};

// "label/action/operation" of each button, joined by ";".
inline std::string buttons(const DetailsPtr& details) {
    std::string out;
    for (const VEKSAL::OperationButton& b : details->buttons)
        out += b.label + "/" + b.action + "/" + b.operation + (b.isDefault ? "*" : "") + ";";
    return out;
}

} // namespace HandlerScenario

#endif
