// The array accelerator page submitted on the simulated host: the offered
// logical drives not submitted are handed on as the ones to switch off.

#include "browsing/handlers/SALManageArrayAcceleratorHandler.h"
#include "tests/browsing/HandlerScenarioFixture.h"

namespace {

using namespace HandlerScenario;
using OperationText::messages;

// Submits the array accelerator page on a simulated host and checks which logical drives end with
// the accelerator on or off. The page offers three drives; the handler compares them with the
// submitted ids and hands on those missing as a second list to be disabled. Two tests follow a
// submission to the drives' attributes after a new enumeration, and the third reads that second
// list from the handler itself.
const char* const kAccelerator = "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR";

// The handler with its left-out drives in view.
class AcceleratorProbe : public VEKSAL::SALManageArrayAcceleratorHandler {
public:
    using VEKSAL::SALManageArrayAcceleratorHandler::SALManageArrayAcceleratorHandler;
    // A reference into the handler, good as long as the probe lives.
    const NameValueList& leftOut() const { return m_extraArgumentList; }
};

class ArrayAcceleratorHandler : public Fixture {
protected:
    std::string accelerator(const std::string& id) { return device(id)->getValueFor("ATTR_NAME_ARRAY_ACCELERATOR"); }

    // The left-out ids after submitting the ids on the controller's page.
    std::string leftOutAfter(std::initializer_list<std::string> ids) {
        // Opened anew for each call, since the handler learns from the page which drives were
        // offered. The submission is really executed, so calls are not free of effects on the
        // host.
        pageOn(controller, kAccelerator);
        NameValueList submitted;
        for (const std::string& id : ids)
            submitted.push_back(NameValue("ATTR_NAME_UNIQUE_ID", id));
        AcceleratorProbe probe(kAccelerator);
        probe.ExecuteOperation(submitted);
        std::string out;
        // Joined into one string, so that a comparison covers number and order as well.
        for (const NameValue& pair : probe.leftOut())
            out += pair.second + ";";
        return out;
    }
};

TEST_F(ArrayAcceleratorHandler, TheDrivesNotSubmittedAreSwitchedOff) {
    DetailsPtr page = pageOn(controller, kAccelerator);
    ASSERT_TRUE(page->HasControl("ATTR_NAME_UNIQUE_ID", false));
    ASSERT_EQ(page->GetControl("ATTR_NAME_UNIQUE_ID", false)->values.size(), 3u);
    NameValueList submitted;
    submitted.push_back(NameValue("ATTR_NAME_UNIQUE_ID", drives[1]));
    DetailsPtr result = submit(submitted);
    EXPECT_EQ(messages(result), "NOTE STR_MANAGE_ARRAY_ACCELERATOR_SUCCESS;");
    // The attributes are read only after a new enumeration, which brings in the state the
    // submission left behind.
    reenumerate();
    EXPECT_EQ(accelerator(drives[0]), "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED");
    EXPECT_EQ(accelerator(drives[1]), "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED");
    EXPECT_EQ(accelerator(drives[2]), "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED");
}

TEST_F(ArrayAcceleratorHandler, ADriveThePageDidNotOfferGoesToTheControllerWithTheOfferedOnesSwitchedOff) {
    pageOn(controller, kAccelerator);
    NameValueList submitted;
    // drives[3] is not among the three offered. It is still switched on, and as none of the
    // offered drives was submitted, they are switched off.
    submitted.push_back(NameValue("ATTR_NAME_UNIQUE_ID", drives[3]));
    EXPECT_EQ(messages(submit(submitted)), "NOTE STR_MANAGE_ARRAY_ACCELERATOR_SUCCESS;");
    reenumerate();
    EXPECT_EQ(accelerator(drives[0]), "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED");
    EXPECT_EQ(accelerator(drives[3]), "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED");
}

TEST_F(ArrayAcceleratorHandler, LeftOutListsInSortedOrder) {
    // Offered are drives 0, 1 and 2; taking out 1 leaves 0 and 2. Submitting nothing leaves all
    // three, and the order of submission has no influence, as the third call shows.
    EXPECT_EQ(leftOutAfter({drives[1]}), drives[0] + ";" + drives[2] + ";");
    EXPECT_EQ(leftOutAfter({}), drives[0] + ";" + drives[1] + ";" + drives[2] + ";");
    EXPECT_EQ(leftOutAfter({drives[2], drives[0], drives[1]}), "");
    // A drive the page did not offer switches nothing off.
    EXPECT_EQ(leftOutAfter({drives[3], drives[0]}), drives[1] + ";" + drives[2] + ";");
}

} // namespace
